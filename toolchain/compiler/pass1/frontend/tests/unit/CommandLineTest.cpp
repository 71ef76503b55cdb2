/*
 * Runs the pass on whole command lines through the fixture and checks the exit status, the console
 * text and the settings the options leave behind. Each test first writes the source and response
 * files it names, calls run with an argument list, and then reads the returned result or the state
 * in pass_. That state has to be read before the next run, because the expectations describe the
 * run just made. Refused command lines are recognised by their fatal error and status 3, accepted
 * ones by status 0.
 */
#include <string>
#include <vector>

#include "YeltaFixture.h"

namespace {

using yelta_test::YeltaTest;
using Args = std::vector<std::string>;

// The in-force optimisation rows, as "Om Ol ..." in row order.
std::string optimisationRows(const yelta::Pass1& p) {
  // The order of this table is the order of the names in the result, whatever the order on the
  // command line: /Oa with the defaults reads "Ol Oa Og", since the Ol row comes before Oa.
  static const std::pair<int, const char*> rows[] = {{yelta::O_Om, "Om"}, {yelta::O_Ot, "Ot"}, {yelta::O_Od, "Od"},
                                                     {yelta::O_Ol, "Ol"}, {yelta::O_Oa, "Oa"}, {yelta::O_Og, "Og"},
                                                     {yelta::O_Orp, "Orp"}, {yelta::O_Orpn, "Orpn"}};
  std::string out;
  // The separator is added only once out holds a name, so there is no leading blank, and no row in
  // force gives an empty string.
  for (auto [row, name] : rows)
    if (yelta::option_given(p, row)) out += (out.empty() ? "" : " ") + std::string(name);
  return out;
}

// Each command line with the console's last line and the exit status; for a run that
// goes through, the optimisation rows the defaults settled on.
TEST_F(YeltaTest, CommandLinesAndTheirFatalErrors) {
  write("x.c", "int x;\n");
  // The same text under another extension: it is refused with F0001 in a normal run but accepted
  // with /LP.
  write("x.txt", "int x;\n");
  // An empty optimisation means the rows are not compared, so a successful case that leaves it out
  // checks only the last line and the status.
  struct Case {
    Args args;
    std::string last_line;
    int status;
    std::string optimisation = "";
  };
  // The warning total is the last console line of a successful compilation, so matching it also
  // shows that the source gave no warnings.
  const std::string ok = "Warning(s)   :  0";
  // Limits are tested from both sides where it matters: /SL refuses 30 and 255 but takes 254, and
  // /SS tells an odd size (7, F0011) from one out of range (0 and 65536, F0010). After the source
  // name /LE and /SS are refused, while /W2, /D, /U, /Wa and /Fi still pass. Among the defaults,
  // /Orp alone leaves Ol and Og off, whereas /Orpn alone keeps both, and /Od brings Oa with it.
  const Case cases[] = {
      {{"/T", "M610", "/Wc9999", "x.c"}, "Fatal error : F0030 : Invalid warning number for /Wc ", 3},
      {{"/T", "M610", "/WcW", "x.c"}, "Fatal error : F0030 : Invalid warning number for /Wc ", 3},
      {{"/T", "M610", "/WcW9999", "x.c"}, "Fatal error : F0030 : Invalid warning number for /Wc ", 3},
      {{"/T", "M610", "/WcW4024x", "x.c"}, "Fatal error : F0030 : Invalid warning number for /Wc ", 3},
      {{"/T", "M610", "/Wc"}, "Fatal error : F0000 : Source file not given", 3},
      {{"/T", "M610", "/Wc", "W4024,"}, "Fatal error : F0000 : Source file not given", 3},
      {{"/T", "M610", "/W", "2", "x.c"}, ok, 0, "Ol Og"},
      {{"/T", "M610", "/W4", "x.c"}, "Fatal error : F0028 : Invalid warning level", 3},
      {{"/T", "M610", "/Wx", "x.c"}, "Fatal error : F0027 : Invalid constant for /W option", 3},
      {{"/T", "M610", "/W"}, "Fatal error : F0029 : Warning level is not specified with /W option", 3},
      {{"/T", "M610", "/Wa", "x.c"}, ok, 0, "Ol Og"},
      {{"/T", "M610", "/Wall", "x.c"}, "Fatal error : F0002 : Invalid command line option '/Wall'", 3},
      {{"/T", "M610", "/SS", "7", "x.c"}, "Fatal error : F0011 : Stack size should be even", 3},
      {{"/T", "M610", "/SS", "0", "x.c"}, "Fatal error : F0010 : Invalid stack size", 3},
      {{"/T", "M610", "/SS65536", "x.c"}, "Fatal error : F0010 : Invalid stack size", 3},
      {{"/T", "M610", "/SS1x", "x.c"}, "Fatal error : F0009 : Invalid constant for /SS option", 3},
      {{"/T", "M610", "/SS"}, "Fatal error : F0006 : Constant not specified with /SS option", 3},
      {{"/T", "M610", "/SL", "30", "x.c"}, "Fatal error : F0013 : Invalid identifier length", 3},
      {{"/T", "M610", "/SL255", "x.c"}, "Fatal error : F0013 : Invalid identifier length", 3},
      {{"/T", "M610", "/SL254", "x.c"}, ok, 0, "Ol Og"},
      {{"/T", "M610", "/MS", "/MS", "x.c"}, "Fatal error : F0014 : Duplicate command line option '/MS'", 3},
      {{"/T", "M610", "/MS", "/ML", "x.c"}, "Fatal error : F0016 : Duplicate memory model option", 3},
      {{"/T", "M610", "/near", "/far", "x.c"}, "Fatal error : F0017 : Duplicate data access specifier option", 3},
      {{"/T", "M610", "/far", "/nofar", "x.c"}, "Fatal error : F0056 : Illegal combination of /nofar and /far", 3},
      {{"/T", "M610", "/nofar", "/far", "x.c"}, "Fatal error : F0056 : Illegal combination of /nofar and /far", 3},
      {{"/T", "M610", "/Od", "/Om", "x.c"}, "Fatal error : F0020 : Illegal combination of optimization options", 3},
      {{"/T", "M610", "/Om", "/Od", "x.c"}, "Fatal error : F0020 : Illegal combination of optimization options", 3},
      {{"/T", "M610", "/Om", "/Ot", "x.c"}, "Fatal error : F0020 : Illegal combination of optimization options", 3},
      {{"/T", "M610", "/Orp", "/Orpn", "x.c"}, "Fatal error : F0020 : Illegal combination of optimization options", 3},
      {{"/T", "M610", "/Orpn", "/Orp", "x.c"}, "Fatal error : F0020 : Illegal combination of optimization options", 3},
      {{"/T", "M610", "/Od", "/Orp", "x.c"}, "Fatal error : F0020 : Illegal combination of optimization options", 3},
      {{"/T", "M610", "x.c", "/LE"}, "Fatal error : F0033 : '/LE' option cannot be specified after source file name", 3},
      {{"/T", "M610", "x.c", "/SS20"}, "Fatal error : F0033 : '/SS' option cannot be specified after source file name", 3},
      {{"/T", "M610", "x.c", "/W2", "/DY", "/UY", "/Wa", "/Fi", "x.c"}, ok, 0, "Ol Og"},
      {{"/T", "M610", "/D9X", "x.c"}, "Fatal error : F0024 : Invalid identifier for /D option", 3},
      {{"/T", "M610", "/DX-Y=1", "x.c"}, "Fatal error : F0024 : Invalid identifier for /D option", 3},
      {{"/T", "M610", "/D", "_X9=a b", "x.c"}, ok, 0, "Ol Og"},
      {{"/T", "M610", "/D"}, "Fatal error : F0008 : Macro is not specified with /D option", 3},
      {{"/T", "M610", "/U9", "x.c"}, "Fatal error : F0025 : Invalid identifier for /U option", 3},
      {{"/T", "M610", "/U"}, "Fatal error : F0026 : Macro is not specified with /U option", 3},
      {{"/T", "M610", "x.txt"}, "Fatal error : F0001 : Invalid filename, '.C ' or '.H' extension expected", 3},
      {{"/LP", "x.txt"}, "x.txt", 0},
      {{"x.c"}, "Fatal error : F0021 : Type is not specified", 3},
      {{"/T", "M610"}, "Fatal error : F0000 : Source file not given", 3},
      {{"/T"}, "Fatal error : F0005 : Type is not specified with /T option", 3},
      {{"/T", "M610", "/I"}, "Fatal error : F0003 : Directory not specified with /I option", 3},
      {{"/T", "M610", "/CT"}, "Fatal error : F0004 : Filename not specified with /CT option", 3},
      {{"/T", "M610", "/SL"}, "Fatal error : F0007 : Constant not specified with /SL option", 3},
      {{"/T", "M610", "/LP", "/PC", "x.c"}, "Fatal error : F0015 : Duplicate preprocessor option", 3},
      {{"/T", "M610", "/LE", "/LP", "x.c"}, "Fatal error : F0019 : /LE and preprocessor options are mutually exclusive", 3},
      {{"/LP", "/LE", "x.c"}, "Fatal error : F0019 : /LE and preprocessor options are mutually exclusive", 3},
      {{"/Fi", "/LP", "x.c"}, "Fatal error : F0055 : /Fi and preprocessor options are mutually exclusive", 3},
      {{"/CTt", "/PC", "x.c"}, "Fatal error : F0018 : /CT and preprocessor options are mutually exclusive", 3},
      {{"/PC", "/CTt", "x.c"}, "Fatal error : F0018 : /CT and preprocessor options are mutually exclusive", 3},
      {{"/Zg", "/LP", "x.c"}, "Fatal error : F0032 : /Zg and preprocessor options are mutually exclusive", 3},
      {{"/T", "M610", "/Xyz", "x.c"}, "Fatal error : F0002 : Invalid command line option '/Xyz'", 3},
      {{"/T", "M610", "-MS", "-MS", "x.c"}, "Fatal error : F0014 : Duplicate command line option '-MS'", 3},
      {{"/T", "M610", "missing.c"}, "Fatal error : F0050 : Unable to open input file 'missing.c'", 3},
      // The optimisation defaults.
      {{"/T", "M610", "x.c"}, ok, 0, "Ol Og"},
      {{"/T", "M610", "/Om", "x.c"}, ok, 0, "Om Ol Og Orp"},
      {{"/T", "M610", "/Om", "/Orpn", "x.c"}, ok, 0, "Om Ol Og Orpn"},
      {{"/T", "M610", "/Ot", "x.c"}, ok, 0, "Ot Ol Og"},
      {{"/T", "M610", "/Oa", "x.c"}, ok, 0, "Ol Oa Og"},
      {{"/T", "M610", "/Od", "x.c"}, ok, 0, "Od Oa"},
      {{"/T", "M610", "/Og", "x.c"}, ok, 0, "Og"},
      {{"/T", "M610", "/Orpn", "x.c"}, ok, 0, "Ol Og Orpn"},
      {{"/T", "M610", "/Orp", "x.c"}, ok, 0, "Orp"},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& a : c.args) line += a + " ";
    // Names the command line in a failure message, as all cases share the same expectations below.
    SCOPED_TRACE(line);
    yelta_test::RunResult r = run(c.args);
    EXPECT_EQ(r.last_line(), c.last_line);
    EXPECT_EQ(r.status, c.status);
    // A run stopped by a fatal error has no settled defaults to compare, and the successful /LP
    // case names none.
    if (c.status == 0 && !c.optimisation.empty()) {
      EXPECT_EQ(optimisationRows(*pass_), c.optimisation);
    }
  }
}

// Six spellings of one list: the comma may end a word, begin one, stand alone or be missing, the W
// is optional, and the first number may be attached to /Wc. All must mark the same two warnings,
// and the list must end before x.c.
TEST_F(YeltaTest, WarningListSpansArguments) {
  write("x.c", "int x;\n");
  for (const Args& args : {Args{"/Wc", "W4024,", "W5016", "x.c"}, Args{"/Wc", "W4024", ",W5016", "x.c"},
                           Args{"/WcW4024,W5016", "x.c"}, Args{"/Wc", "W4024", ",", "W5016", "x.c"},
                           Args{"/Wc", "4024", "5016", "x.c"}, Args{"/Wc4024,W5016", "x.c"}}) {
    Args full{"/T", "M610"};
    // The type goes in front because a run without /T stops with F0021, and the warning list would
    // then not be what decides the status.
    full.insert(full.end(), args.begin(), args.end());
    // Indexing args[1] is valid because even the shortest spelling has two words, the option with
    // its list and x.c.
    SCOPED_TRACE(args[0] + " " + args[1]);
    EXPECT_EQ(run(full).status, 0);
    EXPECT_TRUE(pass_->diag.as_error[yelta::W4024]);
    EXPECT_TRUE(pass_->diag.as_error[yelta::W5016]);
    // A warning that is not in the list must stay a warning; without this check, turning every
    // warning into an error, as /Wa does, would pass too.
    EXPECT_FALSE(pass_->diag.as_error[yelta::W4000]);
  }
}

TEST_F(YeltaTest, SettledModelsAndSizes) {
  write("x.c", "int x;\n");
  // No model or access option is given, so the values below are the defaults, with data pointers
  // of 2 bytes, the near size.
  run({"/T", "M610", "x.c"});
  EXPECT_EQ(pass_->options.memory_model, 1);
  EXPECT_EQ(pass_->options.data_access, 1);
  EXPECT_EQ(pass_->options.data_pointer_size, 2);
  // /ML governs the function pointers and /far the data pointers; both grow to the far size of 3
  // bytes.
  run({"/T", "M610", "/ML", "/far", "x.c"});
  EXPECT_EQ(pass_->options.function_pointer_size, 3);
  EXPECT_EQ(pass_->options.data_pointer_size, 3);
  EXPECT_TRUE(pass_->options.far_code && pass_->options.far_data);
}

// Only "/tarn", exactly so spelled, or argument 0 "TARN" let the pass run.
TEST_F(YeltaTest, RunsOnlyUnderTheDriver) {
  write("x.c", "int x;\n");
  // The # comment ends with its line, so /tarn on the second line is still read as a word.
  write("t.rsp", "/T M610 # the chip\n/tarn\n");
  const std::string refused = "Fatal error : F0054 : YELTA can be executed only through TARN";
  struct Case {
    Args args;
    int status;
  };
  // /TARN is refused because the spelling is case-sensitive, and so is a lower-case "tarn" as
  // argument 0. The accepted cases show that /tarn may come after the source name or out of a
  // response file.
  const Case cases[] = {
      {{"Yelta", "x.c"}, 3},
      {{"Yelta", "/TARN", "x.c"}, 3},
      {{"Yelta", "/T", "M610", "x.c", "/tarn"}, 0},
      {{"Yelta", "@t.rsp", "x.c"}, 0},
      {{"tarn", "/T", "M610", "x.c"}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[1]);
    // These lists begin with argument 0 and hold or lack /tarn themselves, so they are run with
    // false, unlike the lists of the other command-line tests.
    yelta_test::RunResult r = run(c.args, false);
    EXPECT_EQ(r.status, c.status);
    if (c.status == 3) {
      // The whole console is compared, not just its last line: a refused run prints the refusal
      // and nothing before it, not even the banner.
      EXPECT_EQ(r.console, refused + "\n");
    } else {
      // rfind from position 0 can match only at the start, so 0 means that the banner opens the
      // output.
      EXPECT_EQ(r.console.rfind("YELTA C Compiler, Ver.3.41.8\n", 0), 0u);
    }
  }
}

TEST_F(YeltaTest, ResponseFileWordsJoinTheCommandLine) {
  write("x.c", "int x;\n");
  // Covers the word rules of a response file: ; starts a comment, quotes keep the blank inside one
  // word and are dropped, and %NAME% is replaced from the environment. The variable is unset next,
  // so /DY=%J5_NOT_SET_ANYWHERE%z leaves just "z".
  write("opts.rsp", "/T M610 ; chip\n/D\"X=1 2\" ;comment\n/DY=%J5_NOT_SET_ANYWHERE%z\n");
  ::unsetenv("J5_NOT_SET_ANYWHERE");
  EXPECT_EQ(run({"@opts.rsp", "x.c"}).status, 0);
  // ASSERT rather than EXPECT, since the lines below index both macros and must not run with
  // fewer.
  ASSERT_EQ(pass_->options.macros.size(), 2u);
  EXPECT_EQ(pass_->options.macros[0].name, "X");
  EXPECT_EQ(pass_->options.macros[0].replacement, "1 2");
  EXPECT_EQ(pass_->options.macros[1].replacement, "z");
  EXPECT_EQ(run({"@missing.rsp"}).last_line(), "Fatal error : F0035 : Response file not found 'missing.rsp'");
  write("empty.rsp", "");
  // An empty response file adds no words and is no error; the arguments after it count as usual.
  EXPECT_EQ(run({"@empty.rsp", "/T", "M610", "x.c"}).status, 0);
}

// The redirection of stdin to /dev/null lasts for the rest of the test process, and keeps this
// test from blocking when it is started at a terminal.
TEST_F(YeltaTest, UsageWithoutArguments) {
  // The wait between the halves happens only at a terminal.
  ASSERT_TRUE(std::freopen("/dev/null", "r", stdin));
  yelta_test::RunResult r = run({"Yelta"}, false);
  EXPECT_EQ(r.status, 0);
  // Finding the prompt, one newline and the STACK heading in a row shows that the second half
  // follows without any input.
  EXPECT_NE(r.console.find("(Press <return> to continue)\n\t\t\t\t   -STACK-\n"), std::string::npos);
  // /tarn on its own also ends with status 0, unlike /T M610 without a source, which is F0000.
  EXPECT_EQ(run({"/tarn"}).status, 0);
}

}  // namespace
