// The files of a compilation: the intermediate file's name, the scratch files, and what a
// failed or stopped run leaves behind.
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "CompileMode.h"
#include "CrashGuard.h"
#include "YeltaFixture.h"
#include "platform/Interrupt.h"

namespace {

using yelta_test::YeltaTest;
using Args = std::vector<std::string>;
using Names = std::vector<std::string>;

// Each test writes small sources into the fixture's folder, runs a whole compilation on them and
// compares the exit status, the console text and the names left in the folder. The expected names
// are listed in byte order, so a name starting with "~" follows those starting with letters.
// Statuses run from 0 for a clean end through 1 for warnings and 2 for errors to 3 for a fatal
// stop. The last test uses no fixture, because it needs a process that really crashes.
std::string lines(int n, const std::string& text = "int x;") {
  std::string out;
  for (int i = 0; i < n; ++i) out += text + "\n";
  return out;
}

TEST_F(YeltaTest, IntermediateFileNames) {
  write("main.c", "int x;\n");
  std::filesystem::create_directory("sub");
  struct Case {
    Args options;
    std::string name;
  };
  // No option and a bare /Fi are different cases: the first gives "~$main.c", the second
  // "main.int". A name without an extension gets ".int", and a trailing slash makes the name a
  // folder.
  const Case cases[] = {
      {{}, "~$main.c"},
      {{"/Fiout"}, "out.int"},
      {{"/Fiout.x"}, "out.x"},
      {{"/Fisub/"}, "sub/main.int"},
      {{"/Fi"}, "main.int"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Args args{"/T", "M610"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back("main.c");
    EXPECT_EQ(run(args).status, 0);
    EXPECT_TRUE(exists(c.name));
    // Removing the output keeps a leftover of one case from satisfying a later one, and lets the
    // listing after the loop show files under unexpected names.
    std::filesystem::remove(c.name);
  }
  EXPECT_EQ(files(), (Names{"main.c", "sub"}));
}

TEST_F(YeltaTest, FiWithANameServesOneSource) {
  for (const char* n : {"a.c", "b.c", "c.c"}) write(n, "int x;\n");
  // The option's place matters: /Fiout stands after a.c, so b.c takes the name, while a.c and c.c
  // get their default names.
  EXPECT_EQ(run({"/T", "M610", "a.c", "/Fiout", "b.c", "c.c"}).status, 0);
  EXPECT_EQ(files(), (Names{"a.c", "b.c", "c.c", "out.int", "~$a.c", "~$c.c"}));
}

TEST_F(YeltaTest, ScratchFilesGoAwayOnEveryEnd) {
  std::filesystem::create_directory("tmp");
  ::setenv("TMP", "tmp", 1);
  struct Case {
    const char* name;
    std::string source;
    Args options;
    int status;
    bool intermediate;
  };
  // The third case repeats the source of the second. /Wa alone turns its status from 1 to 2, and
  // with that the intermediate file goes away.
  const Case cases[] = {
      {"clean", lines(3), {}, 0, true},
      {"warning", "// a \\\nb\n", {}, 1, true},
      {"error", "// a \\\nb\n", {"/Wa"}, 2, false},
      {"fatal", lines(65536), {}, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write("x.c", c.source);
    // With an older file already in place, a failed run has to remove it and not merely write
    // none, and a good run has to replace its text.
    write("~$x.c", "an older intermediate file");
    Args args{"/T", "M610"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back("x.c");
    EXPECT_EQ(run(args).status, c.status);
    EXPECT_EQ(exists("~$x.c"), c.intermediate);
    if (c.intermediate) {
      // A search with rfind from position 0 can match only at the start, so this is a prefix test
      // that the older text would fail.
      EXPECT_EQ(read("~$x.c").rfind(";; Compile Options : ", 0), 0u);
    }
    EXPECT_TRUE(std::filesystem::is_empty("tmp"));
    EXPECT_EQ(files(), c.intermediate ? (Names{"tmp", "x.c", "~$x.c"}) : (Names{"tmp", "x.c"}));
  }
}

TEST_F(YeltaTest, NoScratchFolderIsAnOpenFailure) {
  write("x.c", "int x;\n");
  ::setenv("TMP", "no-such-folder", 1);
  yelta_test::RunResult r = run({"/T", "M610", "x.c"});
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.last_line(), "Fatal error : F0051 : Unable to open output file");
  EXPECT_EQ(files(), (Names{"x.c"}));
}

TEST_F(YeltaTest, ReaderLimits) {
  struct Case {
    const char* name;
    std::string source;
    std::string last_line;
    int status;
  };
  // The splice case has 65534 lines plus two physical lines joined by a backslash, 65536 in all,
  // so it stops where 65536 plain lines stop. An empty file is fatal, but a lone Ctrl-Z compiles
  // without a warning.
  const Case cases[] = {
      {"zero bytes", "", "x.c(0) : Fatal Error : F2002 : Unexpected end of file", 3},
      {"only a Ctrl-Z", "\x1A", "Warning(s)   :  0", 0},
      {"65535 lines", lines(65535), "Warning(s)   :  0", 0},
      {"65536 lines", lines(65536), "x.c(65535) : Fatal Error : F2003 : Line number exceeds maximum value", 3},
      {"a spliced line counts two", lines(65534) + "a\\\nb\n", "x.c(65535) : Fatal Error : F2003 : Line number exceeds maximum value", 3},
      {"splice in a comment line", "int a;\n// b \\\nc\n", "x.c(3) : Warning : W4026 : Line splice character encountered in comment line", 0},
      {"a line too long", std::string(70000, 'x') + "\n", "x.c(1) : Fatal Error : F1003 : Insufficient memory", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write("x.c", c.source);
    yelta_test::RunResult r = run({"/T", "M610", "x.c"});
    std::string text = r.console;
    // The splice warning is followed by the closing summary, so it is looked for in the whole
    // console text and not in the last line.
    if (c.status == 0 && c.last_line.find("W4026") != std::string::npos) {
      EXPECT_NE(text.find(c.last_line + "\n"), std::string::npos) << text;
    } else {
      EXPECT_EQ(r.last_line(), c.last_line);
    }
    // The splice case ends with status 1 for its warning. Mapping 1 to 0 lets the table use 0 for
    // a run that was not stopped.
    EXPECT_EQ(r.status == 1 ? 0 : r.status, c.status);
  }
}

// The items of one function's trees are handed out again for the next: a source of many
// functions is limited by no pool's item count.
TEST_F(YeltaTest, ManyFunctionsFitThePools) {
  std::string source = "int g;\n";
  for (int i = 0; i < 1000; ++i)
    source += "int f" + std::to_string(i) +
              "(int a, int b) { int i, s = 0, t = a * b; if (a > 3) s = a * b + 1; else s = a * b - 1;"
              " for (i = 0; i < 10; i++) s = s + t + i; g = s + a * b; return s; }\n";
  write("x.c", source);
  yelta_test::RunResult r = run({"/T", "M610", "/Od", "x.c"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.last_line(), "Warning(s)   :  0");
}

// An output that would replace an input is that output's open failure; nothing is cut.
TEST_F(YeltaTest, OutputsNeverReplaceInputs) {
  write("main.c", "int x;\n");
  write("x.i", "int y;\n");
  struct Case {
    Args args;
    std::string last_line;
  };
  // "./main.c" spells the input differently, so comparing names as text would miss it. In the last
  // case the output would replace x.i, an input that comes after the source being compiled.
  const Case cases[] = {
      {{"/T", "M610", "/Fimain.c", "main.c"}, "Fatal error : F0051 : Unable to open output file"},
      {{"/T", "M610", "/Fi./main.c", "main.c"}, "Fatal error : F0051 : Unable to open output file"},
      {{"/T", "M610", "/CTmain.c", "main.c"}, "Fatal error : F0053 : Unable to open calltree file"},
      {{"/LP", "x.i"}, "Fatal error : F0051 : Unable to open output file"},
      {{"/T", "M610", "/Fix.i", "main.c", "x.i"}, "Fatal error : F0051 : Unable to open output file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[c.args.size() - 2]);
    yelta_test::RunResult r = run(c.args);
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.last_line(), c.last_line);
    // The inputs are written once, before the loop, and both are read after every case, so a
    // truncated file shows at the case that cut it.
    EXPECT_EQ(read("main.c"), "int x;\n");
    EXPECT_EQ(read("x.i"), "int y;\n");
  }
}

TEST_F(YeltaTest, TemporaryFilesAreCreatedExclusively) {
  write("$CC0", "taken");
  // The link points to nothing, so an ordinary create through it would make the file "nowhere".
  // Both taken names must be skipped, which leaves 2 and 3 for the new files.
  ASSERT_EQ(::symlink("nowhere", "$CC1"), 0);
  auto a = yelta::create_temporary_file("$CC");
  auto b = yelta::create_temporary_file("$CC");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->path, "./$CC2");
  EXPECT_EQ(b->path, "./$CC3");
  struct stat st;
  ASSERT_EQ(::stat(a->path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(read("$CC0"), "taken");
  EXPECT_FALSE(exists("nowhere"));
  std::fclose(a->stream);
  std::fclose(b->stream);
  // Numbering starts again at 0 in another folder. TMPDIR still names this existing folder when
  // TMP is set to a missing one below, so the failure there shows that TMP wins and that there is
  // no falling back.
  std::filesystem::create_directory("t");
  ::setenv("TMPDIR", "t", 1);
  auto c = yelta::create_temporary_file("$CC");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->path, "t/$CC0");
  std::fclose(c->stream);
  ::setenv("TMP", "missing-folder", 1);
  EXPECT_FALSE(yelta::create_temporary_file("$CC"));
}

TEST_F(YeltaTest, CallTreeUnderTheDriverKeepsEarlierSources) {
  write("a.c", "int a;\n");
  write("tree", "earlier source\n");
  EXPECT_EQ(run({"/T", "M610", "/CTtree", "a.c"}).status, 0);
  EXPECT_EQ(read("tree"), "earlier source\nSource File : a.c\n\n\n");
  // An empty source is a fatal error. With the first form of the command line the tree file keeps
  // its earlier text; with the second form it is removed, and the next good run starts it afresh
  // with a title.
  write("b.c", "");
  EXPECT_EQ(run({"/T", "M610", "/CTtree", "b.c"}).status, 3);
  EXPECT_EQ(read("tree"), "earlier source\nSource File : a.c\n\n\n");
  EXPECT_EQ(run({"Yelta", "/tarn", "/T", "M610", "/CTtree", "b.c"}, false).status, 3);
  EXPECT_FALSE(exists("tree"));
  EXPECT_EQ(run({"Yelta", "/tarn", "/T", "M610", "/CTtree", "a.c"}, false).status, 0);
  EXPECT_EQ(read("tree"), "YELTA C Compiler, Ver.3.41.8, Calltree Listing\n\nSource File : a.c\n\n\n");
}

TEST_F(YeltaTest, InterruptStopsLikeAFatalError) {
  write("x.c", lines(10));
  ::setenv("TMP", ".", 1);
  // TMP is the current folder here, so a scratch file left by the stop would appear in the
  // listing.
  for (int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal);
    // The handler must be in place before the raise, or the default action would end the test
    // process. Installing it again also clears the flag that the previous signal left set.
    platform::installInterruptFlag();
    std::raise(signal);
    EXPECT_EQ(run({"/T", "M610", "/LE", "x.c"}).status, 3);
    EXPECT_EQ(files(), (Names{"x.c", "x.ler"}));
  }
  // The flag stays set after a stop; the tests that follow must not see it.
  platform::installInterruptFlag();
  // Signal handlers belong to the whole process. Without the default action back in place, an
  // interrupt during later tests would only set the flag.
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
}

TEST(CrashGuard, ACrashRemovesThePreparedOutputs) {
  std::string prepared = (std::filesystem::temp_directory_path() / "yelta-crash-XXXXXX").string();
  // mkstemp writes the final name over the X characters in place, so it needs a modifiable string.
  // It also creates the file, which therefore exists before the crash.
  int fd = ::mkstemp(prepared.data());
  ASSERT_GE(fd, 0);
  ::close(fd);
  // The block runs in a child process, so its handlers and its crash do not touch the test
  // program. The removal happens on disk, where the parent can check it afterwards.
  EXPECT_EXIT(
      {
        yelta::install_crash_handlers();
        yelta::guard_file(yelta::CS_Scratch0, prepared);
        std::raise(SIGSEGV);
      },
      ::testing::ExitedWithCode(3), "");
  EXPECT_FALSE(std::filesystem::exists(prepared));
}

}  // namespace
