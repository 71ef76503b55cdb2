// The counts and the verdict of a step from its tool's output as it arrived in blocks and
// from its exit: summaries split between reads, both passes of the compiler driver,
// fatal errors, no summary at all, and the linker's message lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ostra/build/StepCounter.h"

namespace {

using ostra::build::StepCounter;
using ostra::build::ToolKind;

// An ordinary exit: the last field is the signal number, which the signal case sets to 9 with
// status -1 instead.
platform::ProcessExit ended(int status) { return {true, status, 0}; }

// The output's counts and the exit status both feed the verdict. Status 1 on its own gives one
// warning and no failure, status 3 on its own gives one error and a failure, and a fatal error
// line fails the step even with status 0.
TEST(StepCounterTest, CountsAndVerdicts) {
  struct Case {
    const char* name;
    ToolKind tool;
    // One element is one read, and a boundary may fall anywhere. With "Error(s)     :  1" followed
    // by "2\nWarn" the count must be 12, so a number is complete when its line ends, not when the
    // block does.
    std::vector<std::string> blocks;
    platform::ProcessExit exit;
    // Totals over the whole step: the two driver passes give 0 + 0 errors and 1 + 2 = 3 warnings.
    int errors, warnings;
    bool failed;
  } cases[] = {
      {"both passes of the driver add up", ToolKind::Compiler,
       {"main.c(3) : Warning : W5031 : x\n\nError(s)     :  0\nWarning(s)   :  1\n",
        "\nError(s)     :  0\nWarning(s)   :  2\n"},
       ended(1), 0, 3, false},
      {"a summary split between two reads", ToolKind::Compiler,
       {"\nError(s)     :  1", "2\nWarn", "ing(s)   :  0\n"}, ended(2), 12, 0, true},
      {"a summary line without its line end", ToolKind::AssemblerOnSource,
       {"  Errors   : 0\n  Warnings : 4  (/Wrpeast)"}, ended(1), 0, 4, false},
      {"the assembler's summary", ToolKind::AssemblerOnCompile, {"  Errors   : 2\r\n  Warnings : 1  (/W)\r\n"},
       ended(2), 2, 1, true},
      {"a fatal error fails the step whatever the summary says", ToolKind::AssemblerOnSource,
       {"Fatal Error 01: file not found : M610.dcl\n"}, ended(0), 1, 0, true},
      {"Fatal error of the driver", ToolKind::Compiler, {"Fatal error F2007: too long\n"}, ended(2), 1, 0, true},
      {"no summary and status 0 counts nothing", ToolKind::Compiler, {"something\n"}, ended(0), 0, 0, false},
      {"no summary and an error status fails", ToolKind::AssemblerOnSource, {}, ended(3), 1, 0, true},
      {"a signal fails the step", ToolKind::Compiler, {"\nError(s)     :  0\n"}, {true, -1, 9}, 1, 0, true},
      {"status 1 without a counted warning still tells of one", ToolKind::AssemblerOnSource, {}, ended(1), 0, 1,
       false},
      {"words that only look like a summary", ToolKind::Compiler, {"Error(s) were: 5\nmy Warning(s)   :  2\n"},
       ended(0), 0, 0, false},
      {"linker warnings are its message lines", ToolKind::Linker,
       {"\nWarning W025: Cannot find segment 'A'\nWarning W0", "25: Cannot find segment 'B'\n Linkage completed.\n"},
       ended(1), 0, 2, false},
      {"a linker error", ToolKind::Linker, {"\nError E012: Unresolved\n"}, ended(2), 1, 0, true},
      {"a linker summary word is no count", ToolKind::Linker, {"  Errors   : 7\n"}, ended(0), 0, 0, false},
      {"a converter error", ToolKind::Converter, {"Error 002 : Unable to open x.abs\n"}, ended(2), 1, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Counts and an unfinished line carry over from one block to the next, so a case needs its own
    // counter.
    StepCounter counter(c.tool);
    for (const std::string& block : c.blocks) counter.Feed(block);
    // Finish comes after the last block: the summary ending in "Warnings : 4  (/Wrpeast)" has no
    // line end, and its 4 still has to be counted.
    const ostra::build::StepVerdict v = counter.Finish(c.exit);
    EXPECT_EQ(v.errors, c.errors);
    EXPECT_EQ(v.warnings, c.warnings);
    EXPECT_EQ(v.failed, c.failed);
  }
}

}  // namespace
