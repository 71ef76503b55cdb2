#include "DriverFixture.h"

namespace tarn_test {

namespace {

using OptionCheck = DriverRun;

// Each command line against a.c (and b.c, main.c in sub folders): the fatal line it ends
// with and status 3, or "" for a command line that is accepted.
TEST_F(OptionCheck, RefusesContradictoryAndMalformedOptions) {
  // Some files matter only for their folder or name: inc serves as an /I operand and as a folder
  // that /CT cannot open as a file, and the two main.c files share a base name. missing.rsp and
  // the folder nowhere are left out on purpose, since their cases need them absent.
  write("a.c", "");
  write("b.c", "");
  write("a.txt", "");
  write("inc/x.h", "");
  write("one/main.c", "");
  write("two/main.c", "");
  write("empty.rsp", "");
  struct Case {
    // Split at white space by the fixture, so no argument in the table can contain a blank.
    const char* command;
    // Compared with the whole last line behind "Fatal error : ". Only line ends are stripped from
    // the output, so the blank that ends the F0031 text counts.
    const char* fatal;
  };
  // Number cases sit at the limits: for /SS, 0 and 65536 are out of range, 255 is in range but
  // odd, and 256 passes; for /SL, 30 fails while 31 and 254 pass. The F0051 cases reach the output
  // checks by different ways. one/main.c and two/main.c both give main.asm in the current folder,
  // so the second meets an earlier output; /Faa.c names the source itself; /Fanowhere/x lies in a
  // folder that does not exist.
  const Case cases[] = {
      {"/T M610 /Om /Ot a.c", "F0020 : Illegal combination of optimization options"},
      {"/T M610 /Ol /Og /Oa /Om a.c", ""},
      {"/T M610 /Od /Ol a.c", "F0020 : Illegal combination of optimization options"},
      {"/T M610 /Ol /Od a.c", "F0020 : Illegal combination of optimization options"},
      {"/T M610 /Orp /Od a.c", "F0020 : Illegal combination of optimization options"},
      {"/T M610 /Orpn /Od a.c", ""},
      {"/T M610 /Orp /Orpn a.c", "F0020 : Illegal combination of optimization options"},
      {"/T M610 /MS /ML a.c", "F0016 : Duplicate memory model option"},
      {"/T M610 /near /far a.c", "F0017 : Duplicate data access specifier option"},
      {"/T M610 /nofar /far a.c", "F0047 : Illegal combination of /nofar and /far"},
      {"/T M610 /far /nofar a.c", "F0047 : Illegal combination of /nofar and /far"},
      {"/T M610 /near /nofar a.c", ""},
      {"/T M610 /Om /Om a.c", "F0014 : Duplicate command line option '/Om'"},
      {"/T M610 a.c /Om b.c", "F0033 : '/Om' option cannot be specified after source file name"},
      {"/T M610 a.c /I inc b.c", "F0033 : '/I' option cannot be specified after source file name"},
      {"/T M610 /SS 256 a.c", ""},
      {"/T M610 /SS 0 a.c", "F0010 : Invalid stack size"},
      {"/T M610 /SS65536 a.c", "F0010 : Invalid stack size"},
      {"/T M610 /SS 255 a.c", "F0011 : Stack size should be even"},
      {"/T M610 /SS 25x a.c", "F0009 : Invalid constant for /SS option"},
      {"/T M610 /SS", "F0006 : Constant not specified with /SS option"},
      {"/T M610 /SL 30 a.c", "F0013 : Invalid identifier length"},
      {"/T M610 /SL31 a.c", ""},
      {"/T M610 /SL 254 a.c", ""},
      {"/T M610 /W 4 a.c", "F0028 : Invalid warning level"},
      {"/T M610 /W3 a.c", ""},
      {"/T M610 /W", "F0029 : Warning level is not specified with /W option"},
      {"/T M610 /Wc 5031 5032 a.c", ""},
      {"/T M610 /Wc 5031", "F0000 : Source file not given"},
      {"/T M610 /Wc/Om a.c", "F0031 : Warning number is not specified with /Wc option "},
      {"/T M610 /D 1X a.c", "F0024 : Invalid identifier for /D option"},
      {"/T M610 /DX=1+2 a.c", ""},
      {"/T M610 /U X= a.c", "F0025 : Invalid identifier for /U option"},
      {"/T M610 /CT /Om a.c", "F0004 : Filename not specified with /CT option"},
      {"/T M610 /CT/Om a.c", "F0004 : Filename not specified with /CT option"},
      {"/T M610 /LP /CT x.ct a.c", "F0018 : /CT and preprocessor options are mutually exclusive"},
      {"/T M610 /CT x.ct /LP a.c", "F0018 : /CT and preprocessor options are mutually exclusive"},
      {"/T M610 /LP /PC a.c", "F0015 : Duplicate preprocessor option"},
      {"/T M610 /Fa /LP a.c", "F0045 : /Fa and preprocessor options are mutually exclusive"},
      {"/T M610 a.txt", "F0001 : Invalid filename, '.C ' or '.H' extension expected"},
      {"/T M610 /LP a.txt", ""},
      {"a.c", "F0021 : Type is not specified"},
      {"/T", "F0005 : Type is not specified with /T option"},
      {"/T M610", "F0000 : Source file not given"},
      {"/T M610 /om a.c", "F0002 : Invalid command line option '/om'"},
      {"/T M610 /Xyz a.c", "F0002 : Invalid command line option '/Xyz'"},
      {"/T M610 @empty.rsp a.c", "F0044 : Unexpected end of file"},
      {"/T M610 @missing.rsp a.c", "F0035 : Response file not found 'missing.rsp'"},
      {"/T M610 one/main.c two/main.c", "F0051 : Unable to open output file"},
      {"/T M610 /Faa.c a.c", "F0051 : Unable to open output file"},
      {"/T M610 /Fanowhere/x a.c", "F0051 : Unable to open output file"},
      {"/T M610 -Om a.c", ""},
      {"/T M610 /CT nowhere/x.ct a.c", "F0053 : Unable to open calltree file"},
      {"/T M610 /CT inc a.c", "F0053 : Unable to open calltree file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const int status = tarn(c.command);
    // Tests the first character, so "" selects the branch for accepted lines.
    if (*c.fatal) {
      EXPECT_EQ(status, 3);
      EXPECT_EQ(lastLine(), std::string("Fatal error : ") + c.fatal);
      // The whole command line is checked before any pass runs.
      EXPECT_EQ(log(), "");
    } else {
      EXPECT_EQ(status, 0) << output_;
    }
  }
}

// What each pass receives, in the order given; the private folder is "<p>".
TEST_F(OptionCheck, RoutesOptionsToThePasses) {
  write("a.c", "");
  write("b.c", "");
  write("a.txt", "");
  // Written only so that the folder asm exists: /Faasm then means a folder, whereas /Faout, with
  // nothing of that name, means a file.
  write("asm/.keep", "");
  struct Case {
    const char* command;
    // One line per pass started: the program's file name, then its arguments, of which the first
    // is the "TARN" that heads both pass lists.
    const char* log;
  };
  // Each source takes a copy of the pass lists as they stand when it is met. In "a.c /D X b.c" the
  // first source therefore runs without /D X and the second with it, and a trailing /W2 reaches no
  // pass. A /Fa file is dropped after one source, so with /Faout b.c gets no /Fa entry, but the
  // folder in /Faasm stays in force and gains a "/" for both. Some options go to one pass only,
  // such as /SS to Yelta and /Lv to Yorva, while /SYS goes to both.
  const Case cases[] = {
      {"/T M610 /Om a.c b.c",
       "Yelta TARN /T M610 /Om /Fi<p>/~$a.c a.c\nYorva TARN /Om <p>/~$a.c\n"
       "Yelta TARN /T M610 /Om /Fi<p>/~$b.c b.c\nYorva TARN /Om <p>/~$b.c\n"},
      {"/T M610 /SS 256 /SYS /SD /Lv /Zs /ZA2 /$nsout /ST a.c",
       "Yelta TARN /T M610 /SS 256 /SYS /SD /ST /Fi<p>/~$a.c a.c\n"
       "Yorva TARN /SYS /SD /Lv /Zs /ZA2 /$nsout <p>/~$a.c\n"},
      {"/TM620 /SL40 /W 2 /Wc 5031 5032 a.c",
       "Yelta TARN /TM620 /SL40 /W 2 /Wc 5031 5032 /Fi<p>/~$a.c a.c\nYorva TARN /SL40 /W 2 <p>/~$a.c\n"},
      {"/T M610 /V a.c", "Yelta TARN /T M610 /Fi<p>/~$a.c a.c\nYorva TARN <p>/~$a.c\n"},
      {"/T M610 a.c /V", "Yelta TARN /T M610 /Fi<p>/~$a.c a.c\nYorva TARN <p>/~$a.c\n"},
      {"/T M610 a.c /W2", "Yelta TARN /T M610 /Fi<p>/~$a.c a.c\nYorva TARN <p>/~$a.c\n"},
      {"/T M610 a.c /D X b.c",
       "Yelta TARN /T M610 /Fi<p>/~$a.c a.c\nYorva TARN <p>/~$a.c\n"
       "Yelta TARN /T M610 /D X /Fi<p>/~$b.c b.c\nYorva TARN <p>/~$b.c\n"},
      {"/T M610 /LP a.txt", "Yelta TARN /T M610 /LP a.txt\n"},
      {"/T M610 /Faout a.c b.c",
       "Yelta TARN /T M610 /Fi<p>/~$a.c a.c\nYorva TARN /Faout <p>/~$a.c\n"
       "Yelta TARN /T M610 /Fi<p>/~$b.c b.c\nYorva TARN <p>/~$b.c\n"},
      {"/T M610 /Faasm a.c b.c",
       "Yelta TARN /T M610 /Fi<p>/~$a.c a.c\nYorva TARN /Faasm/ <p>/~$a.c\n"
       "Yelta TARN /T M610 /Fi<p>/~$b.c b.c\nYorva TARN /Faasm/ <p>/~$b.c\n"},
      {"/T M610 /Fa a.c", "Yelta TARN /T M610 /Fi<p>/~$a.c a.c\nYorva TARN /Fa <p>/~$a.c\n"},
      {"/T %PATH% a.c", "Yelta TARN /T %PATH% /Fi<p>/~$a.c a.c\nYorva TARN <p>/~$a.c\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // Has to come before log(), which reads what the latest run left behind.
    EXPECT_EQ(tarn(c.command), 0) << output_;
    EXPECT_EQ(log(), c.log);
  }
}

// More arguments than a signed byte can count are all taken.
TEST_F(OptionCheck, TakesEveryArgument) {
  write("a.c", "");
  // Entry 0 stands for the driver's own path; with the 200 macros and the source the vector holds
  // 204 entries, beyond the 127 of a signed byte.
  std::vector<std::string> args{"Tarn", "/T", "M610"};
  for (int i = 0; i < 200; ++i) args.push_back("/DM" + std::to_string(i));
  args.push_back("a.c");
  EXPECT_EQ(tarnWith(args), 0);
  // Checks the tail only: the last two macros must stand directly before the /Fi entry and the
  // source, so a count that wrapped or stopped early would fail here.
  EXPECT_NE(log().find("/DM198 /DM199 /Fi<p>/~$a.c a.c\n"), std::string::npos);
}

}  // namespace

}  // namespace tarn_test
