#include <string>
#include <vector>

#include "YorvaFixture.h"

namespace {

using yorva_test::YorvaTest;
using Args = std::vector<std::string>;

const char kEmptyUnit[] = "type\t\"J5TEST\"\n";

// The in-force optimisation rows, as "Og Orp ..." in row order.
std::string optimisationRows(const yorva::Pass2& p) {
  static const std::pair<int, const char*> rows[] = {{yorva::O_Om, "Om"}, {yorva::O_Ot, "Ot"}, {yorva::O_Od, "Od"},
                                                     {yorva::O_Oa, "Oa"}, {yorva::O_Og, "Og"}, {yorva::O_Ol, "Ol"},
                                                     {yorva::O_Zs, "Zs"}, {yorva::O_Orp, "Orp"}, {yorva::O_Orpn, "Orpn"}};
  std::string out;
  for (auto [row, name] : rows)
    if (yorva::option_given(p, row)) out += (out.empty() ? "" : " ") + std::string(name);
  return out;
}

// Each command line (in marker mode) with the console's last line and the exit status;
// for a run that goes through, the optimisation rows in force.
TEST_F(YorvaTest, CommandLinesAndTheirFatalErrors) {
  write("x.int", kEmptyUnit);
  write("y.int", kEmptyUnit);
  struct Case {
    Args args;
    std::string last_line;
    int status;
    std::string optimisation = "";
  };
  const std::string ok = "Warning(s)   :  0";
  const std::string f12 = "Fatal error : F0012 : Illegal combination of optimization options";
  const std::string f26 = "Fatal error : F0026 : Illegal combination of /nofar and /far";
  const Case cases[] = {
      {{"x.int"}, ok, 0, "Og"},
      {{"/Om", "x.int"}, ok, 0, "Om Og Orp"},
      {{"/Od", "x.int"}, ok, 0, "Od Oa Zs"},
      {{"/Oa", "x.int"}, ok, 0, "Oa Og"},
      {{"/Om", "/Orpn", "x.int"}, ok, 0, "Om Og Orpn"},
      {{"/Om", "/Ot", "x.int"}, f12, 3},
      {{"/Od", "/Og", "x.int"}, f12, 3},
      {{"/Og", "/Od", "x.int"}, f12, 3},
      {{"/Orp", "/Orpn", "x.int"}, f12, 3},
      {{"/Orpn", "/Orp", "x.int"}, f12, 3},
      {{"/far", "/nofar", "x.int"}, f26, 3},
      {{"/nofar", "/far", "x.int"}, f26, 3},
      {{"/MS", "/MS", "x.int"}, "Fatal error : F0009 : Duplicate command line option '/MS'", 3},
      {{"/MS", "/ML", "x.int"}, "Fatal error : F0025 : More than one memory model option '/ML' ", 3},
      {{"/near", "/far", "x.int"}, "Fatal error : F0024 : More than one data access specifier '/far' ", 3},
      {{"/SS0", "x.int"}, "Fatal error : F0006 : Invalid stack size", 3},
      {{"/SS65536", "x.int"}, "Fatal error : F0006 : Invalid stack size", 3},
      {{"/SS12x", "x.int"}, "Fatal error : F0005 : Invalid constant for /SS option", 3},
      {{"x.int", "/SS"}, "Fatal error : F0020 : '/SS' option cannot be specified after source file name", 3},
      {{"/SS"}, "Fatal error : F0003 : Constant not specified with /SS option", 3},
      {{"/SS", "512", "x.int"}, ok, 0, "Og"},
      {{"/SL30", "x.int"}, "Fatal error : F0008 : Invalid identifier length", 3},
      {{"/SL255", "x.int"}, "Fatal error : F0008 : Invalid identifier length", 3},
      {{"/SL31", "x.int"}, ok, 0, "Og"},
      {{"/SL254", "x.int"}, ok, 0, "Og"},
      {{"/SL"}, "Fatal error : F0004 : Constant not specified with /SL option", 3},
      {{"/W3", "x.int"}, ok, 0, "Og"},
      {{"/W4", "x.int"}, "Fatal error : F0018 : Invalid warning level", 3},
      {{"/W", "x.int"}, "Fatal error : F0017 : Invalid constant for /W option", 3},
      {{"/W"}, "Fatal error : F0019 : Warning level is not specified with /W option", 3},
      {{"/om", "x.int"}, "Fatal error : F0002 : Invalid command line option '/om'", 3},
      {{"/zs", "x.int"}, "Fatal error : F0002 : Invalid command line option '/zs'", 3},
      {{"/Za", "/ZA2", "x.int"}, ok, 0, "Og"},
      {{"/Za", "/Za", "x.int"}, "Fatal error : F0009 : Duplicate command line option '/Za'", 3},
      {{"-Zs", "x.int"}, ok, 0, "Og Zs"},
      {{"x.int", "/W2", "y.int"}, ok, 0, "Og"},
      {{"x.int", "/Fa", "y.int"}, ok, 0, "Og"},
      {{"x.int", "/MS", "y.int"}, "Fatal error : F0020 : '/MS' option cannot be specified after source file name", 3},
      {{"/MS"}, "Fatal error : F0000 : Source file not given", 3},
      {{"missing.int"}, "Fatal error : F0014 : Unable to open input file 'missing.int'", 3},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    yorva_test::RunResult r = run(c.args);
    EXPECT_EQ(r.last_line(), c.last_line);
    EXPECT_EQ(r.status, c.status);
    if (c.status == 0) {
      EXPECT_EQ(optimisationRows(*pass_), c.optimisation);
    }
  }
}

// Only argument 0 "TARN" or the marker "/TARN" (in any case, also from a response file)
// lets the pass run; the marker is no file name.
TEST_F(YorvaTest, RunsOnlyUnderTheDriverOrWithTheMarker) {
  write("x.int", kEmptyUnit);
  write("marker.rsp", "/tArN ; the marker\nx.int\n");
  const std::string refusal = "Fatal error : F0000 : YORVA can be excuted only through TARN";
  struct Case {
    std::string program;
    Args args;
    std::string last_line;
    int status;
  };
  const Case cases[] = {
      {"Yorva", {"x.int"}, refusal, 3},
      {"tarn", {"x.int"}, "J5 tool set, Copyright (C) Vorne", 0},
      {"Yorva", {"x.int", "/tarn"}, "Warning(s)   :  0", 0},
      {"Yorva", {"@marker.rsp"}, "Warning(s)   :  0", 0},
      {"Yorva", {"@absent.rsp"}, "Fatal error : F0021 : Response file not found 'absent.rsp'", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program + " " + c.args[0]);
    yorva_test::RunResult r = run_as(c.program, c.args);
    EXPECT_EQ(r.last_line(), c.last_line);
    EXPECT_EQ(r.status, c.status);
  }
}

// Under the driver an option error is the internal-error line, and the message it stands
// for goes to the trace.
TEST_F(YorvaTest, DriverModeHidesCommandLineErrors) {
  yorva_test::RunResult r = run_as("TARN", {"/W9", "x.int"});
  EXPECT_EQ(r.console, "Fatal Error : F1002 : Internal compiler error\n");
  EXPECT_EQ(r.trace, "Fatal error : F0018 : Invalid warning level\n");
  EXPECT_EQ(r.status, 3);
}

// The driver's "~$" name in a folder of its own gives the source's name to what the pass
// writes; its messages, which count the lines of the intermediate file, name that file.
TEST_F(YorvaTest, DriverNamesTheSourceWithoutItsMarks) {
  write("work/~$x.c", "type\t\"J5TEST\"\n\tmovi a, b\n");
  yorva_test::RunResult r = run_as("TARN", {"work/~$x.c"});
  EXPECT_EQ(r.trace, "~$x.c(2) : Error : E4010 : Unexpected 'movi'\n");
  EXPECT_EQ(pass_->source.header, "x.c");
  EXPECT_EQ(pass_->source.folder, "");
  EXPECT_EQ(pass_->source.base, "x");
}

// A capacity limit under the driver is shown as itself, with its place, and no internal
// error goes with it.
TEST_F(YorvaTest, DriverShowsACapacityLimitAsItself) {
  write("work/~$x.c", "type\t\"J5TEST\"\n;;" + std::string(65600, 'x') + "\n");
  yorva_test::RunResult r = run_as("TARN", {"work/~$x.c"});
  EXPECT_EQ(r.console, "~$x.c(2) : Fatal Error : F1003 : Insufficient memory\n");
  EXPECT_EQ(r.trace, "");
  EXPECT_EQ(r.status, 3);
}

}  // namespace
