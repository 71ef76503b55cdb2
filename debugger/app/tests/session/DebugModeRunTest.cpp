// The run commands of debug mode 1 on the scripted in-circuit emulator: with a hardware
// break limit the breakpoint-model go and the breakpoints sent, without one the on-chip
// go (to the address when one is given); a run to an address without a breakpoint there
// adds one for that run only.
#include <gtest/gtest.h>

#include <algorithm>

#include "EmulatorSession.h"

namespace {

constexpr UINT kExecuteDebugMode = 33022, kResetAndRunDebugMode = 33024;

// The start commands and breakpoint transfers of the trail.
std::vector<std::string> starts(const EmulatorSession& s) {
  std::vector<std::string> out;
  for (const std::string& name : s.commandNames())
    if (name.rfind("go", 0) == 0 && name != "go_brkchk") out.push_back(name);
    else if (name == "brk_set" || name == "reset") out.push_back(name);
  return out;
}

struct DebugModeSession : EmulatorSession {
  explicit DebugModeSession(int hwBreakLimit) {
    app->m_nDebugMode = 1;
    app->m_nHwBreakLimit = hwBreakLimit;
  }
  void breakAfter(int polls) { run().script.push_back(FakeRun{polls, FakeBreakReport{}}); }
  void runToBreak() {
    for (int i = 0; i < 10 && app->m_bRunning; ++i) tick();
    EXPECT_FALSE(app->m_bRunning);
  }
};

DWORD bigEndian32(const FakeBytes& bytes) {
  return bytes.size() < 4 ? 0 : DWORD{bytes[0]} << 24 | DWORD{bytes[1]} << 16 | DWORD{bytes[2]} << 8 | bytes[3];
}

}  // namespace

TEST(DebugModeRun, TheHardwareBreakLimitChoosesTheGo) {
  struct Case {
    int limit;
    std::vector<std::string> execute, resetAndRun;
  } cases[] = {
      {2, {"brk_set", "go"}, {"reset", "brk_set", "go"}},
      {0, {"go_qov"}, {"reset", "go_qov"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    DebugModeSession s(c.limit);
    CExecutionCommand::GetPermBrkPoint()->SetAt(CPermBrkPointNode(CCodeAddress(0x300), nullptr, 2, 1, 0));
    s.breakAfter(1);
    ASSERT_TRUE(s.frame().RunCommand(kExecuteDebugMode));
    EXPECT_TRUE(s.app->m_bRunning);
    EXPECT_EQ(starts(s), c.execute);
    s.runToBreak();
    s.ice.clearCounts();
    s.breakAfter(1);
    ASSERT_TRUE(s.frame().RunCommand(kResetAndRunDebugMode));
    EXPECT_EQ(starts(s), c.resetAndRun);
    s.runToBreak();
  }
}

TEST(DebugModeRun, ARunToAnAddressAddsABreakpointForThatRunOnly) {
  DebugModeSession s(2);
  CPermBrkPointCollection& list = *CExecutionCommand::GetPermBrkPoint();
  list.SetAt(CPermBrkPointNode(CCodeAddress(0x300), nullptr, 2, 1, 0));
  s.breakAfter(1);
  s.frame().ExecuteTo(TRUE, 0x120);
  EXPECT_TRUE(s.frame().m_bOneRunBreakAdded);
  ASSERT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.GetTail().m_Address.GetLinear(), 0x120u);
  const std::vector<std::string> sent = s.commandNames();
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "brk_set"), 1);
  EXPECT_NE(list.GetHead().GetTargetNumber(), 0);
  EXPECT_NE(list.GetTail().GetTargetNumber(), 0) << "both were set";
  s.runToBreak();
  EXPECT_FALSE(s.frame().m_bOneRunBreakAdded);
  ASSERT_EQ(list.GetCount(), 1);
  EXPECT_EQ(list.GetHead().m_Address.GetLinear(), 0x300u);

  // An address that holds a breakpoint leaves the list as it was, also after the break.
  s.breakAfter(1);
  s.frame().ExecuteTo(TRUE, 0x300);
  EXPECT_FALSE(s.frame().m_bOneRunBreakAdded);
  EXPECT_EQ(list.GetCount(), 1);
  s.runToBreak();
  ASSERT_EQ(list.GetCount(), 1);
  EXPECT_EQ(list.GetHead().m_Address.GetLinear(), 0x300u);
}

TEST(DebugModeRun, WithoutBreakpointsTheOnChipGoRunsToTheAddress) {
  DebugModeSession s(0);
  CPermBrkPointCollection& list = *CExecutionCommand::GetPermBrkPoint();
  s.breakAfter(1);
  s.frame().ExecuteTo(TRUE, 0x0124);
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_FALSE(s.frame().m_bOneRunBreakAdded);
  EXPECT_EQ(starts(s), std::vector<std::string>{"go_qov_brkadr"});
  EXPECT_EQ(bigEndian32(s.ice.lastRequest(kFakeGoQovBrkadr)), 0x124u);
  s.runToBreak();
}
