// DCC, CCC, DCV and SCV in a session on the simulator: the counter written and read back,
// the coverage range's checks, and the percentage over code marked as loaded after steps.
#include <gtest/gtest.h>

#include "CountingWindow.h"
#include "MacroSession.h"

namespace {

constexpr int kSimulator = 4;

std::string quiet(MacroSession& s, const std::string& script) { return s.run("CLRLOG\nECHO OFF\n" + script + "\n"); }

}  // namespace

TEST(CycleCoverageSession, CycleCounterAndCoverageRange) {
  MacroSession s(kSimulator);
  ASSERT_TRUE(s.started);
  CountingWindow status(*s.app, g_pStatusSimTemplate);
  // Start-up sets the range to the chip's code; here it starts unset.
  s.app->m_nCoverageStart = s.app->m_nCoverageEnd = 0;
  struct Case {
    const char* script;
    const char* log;
    int statusUpdates;
  } cases[] = {
      {"CCC 1234\nDCC", "\n Cycle Counter : 1234", 1},
      {"CCC 0\nDCC", "\n Cycle Counter : 0", 1},
      {"SCV", "\nSetting of Coverage : -", 0},
      {"DCV", "\nCoverage     : -\nProgram File : -", 0},
      {"SCV [1001H 2000H]\nSCV", "\nSetting of Coverage : 1000H - 2001H", 1},
      {"SCV [2000H 1000H]\nSCV", "\nInvalid address range specified\nStarting address greater than end\n"
                                "Setting of Coverage : 1000H - 2001H", 0},
      {"SCV [8000H 8100H]", "\nCannot specify this region", 0},
      {"SCV [1000H 20000H]", "\nSpecified address out of valid range", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const int before = status.updates();
    EXPECT_EQ(quiet(s, c.script), std::string("\n> ") + c.log);
    EXPECT_EQ(status.updates() - before, c.statusUpdates);
  }
}

TEST(CycleCoverageSession, CoverageCountsExecutedBytesOfLoadedCode) {
  MacroSession s(kSimulator);
  ASSERT_TRUE(s.started);
  // Three NOPs marked as loaded, executed one by one.
  s.writeCode(0x1000, {0x8F, 0xFE, 0x8F, 0xFE, 0x8F, 0xFE});
  s.app->MarkLoadedCode(0x1000, 6);
  s.app->CommitLoadedCode();
  struct Case {
    const char* steps;  // run before the display
    DWORD start, end;
    const char* percent;
  } cases[] = {
      {"STP 1000H, 1", 0x1000, 0x1005, "33.33"},
      {"", 0x1000, 0x1003, "50.00"},
      {"", 0x1002, 0x1005, "0.00"},
      {"", 0x2000, 0x2001, "0.00"},  // no loaded code
      {"STP", 0x1000, 0x1005, "66.66"},
  };
  for (const Case& c : cases) {
    if (*c.steps) quiet(s, c.steps);
    s.app->m_nCoverageStart = c.start;
    s.app->m_nCoverageEnd = c.end;
    SCOPED_TRACE(c.percent);
    EXPECT_EQ(quiet(s, "DCV"), platform::format("\n> \nCoverage     : %s%% (%XH - %XH)\nProgram File : -", c.percent,
                                                static_cast<unsigned>(c.start), static_cast<unsigned>(c.end)));
  }
}
