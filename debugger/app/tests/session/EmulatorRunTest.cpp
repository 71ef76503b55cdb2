// Run control and polling on the scripted in-circuit emulator (kind 2), through the
// routing a menu click takes, the timer ticks delivered by the test on the scripted clock:
// the go the breakpoints choose, one poll per tick, the breakpoints set before and
// cleared after a run, the refusals before a run, a run that a broken link ends and the
// reset after a load.
#include <gtest/gtest.h>

#include <algorithm>

#include "CountingWindow.h"
#include "EmulatorSession.h"
#include "FakeIceMemory.h"
#include "frame/EmulationDialog.h"
#include "target/CodeMemoryAccess.h"
#include "target/TargetResources.h"

namespace {

constexpr UINT kLoadProgram = 32773, kExecute = 32802, kForceBreak = 32803, kStepOver = 32806, kStepIn = 32807;

}  // namespace

TEST(EmulatorRun, ABreakpointAtTheProgramCounterChoosesTheGo) {
  struct Case {
    const char* name;
    DWORD enable;
    bool valid;
    uint16_t start;
  } cases[] = {
      {"enabled, breakpoints valid", 1, true, kFakeGoBrk},
      {"disabled", 0, true, kFakeGo},
      {"valid bit clear", 1, false, kFakeGo},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EmulatorSession s;
    CExecutionCommand::GetPermBrkPoint()->SetAt(CPermBrkPointNode(CCodeAddress(s.pc()), nullptr, 2, c.enable, 0));
    s.setBreakpointsValid(c.valid);
    s.run().script.push_back(FakeRun{2, FakeBreakReport{}});
    // A data change made while stopped waits for the start.
    g_pChangeDataMem->AddTail(CChangeDataMemoryNode(CDataAddress(0xE000), 0x78));
    s.ice.clearCounts();
    ASSERT_TRUE(s.frame().RunCommand(kExecute));
    // The breakpoints, then the waiting changes and the break conditions, then the go;
    // a go with break names the breakpoint at the program counter by its number.
    const bool set = c.valid && c.enable;
    std::vector<std::string> trail = s.commandNames();
    trail.erase(std::remove(trail.begin(), trail.end(), "brkcond_get"), trail.end());
    std::vector<std::string> expected = {"mem_wr", "brkcond_set", set ? "go_brk" : "go"};
    if (set) expected.insert(expected.begin(), "brk_set");
    EXPECT_EQ(trail, expected);
    if (set) {
      const FakeBytes go = s.ice.lastRequest(kFakeGoBrk);
      ASSERT_GE(go.size(), 2u);
      EXPECT_EQ(go[0] << 8 | go[1], CExecutionCommand::GetPermBrkPoint()->GetHead().GetTargetNumber());
      EXPECT_EQ(CExecutionCommand::GetPermBrkPoint()->GetHead().GetTargetNumber(), 0x100) << "the number brk_set gave";
    }
    EXPECT_EQ(s.ice.count(c.start), 1);
    EXPECT_EQ(s.ice.count(kFakeGoBrkchk), 0);
    for (int poll = 1; poll <= 3; ++poll) {
      s.tick();
      EXPECT_EQ(s.ice.count(kFakeGoBrkchk), poll) << "one poll per tick";
    }
    EXPECT_FALSE(s.app->m_bRunning) << "the third poll finds the break";
    EXPECT_EQ(s.ice.count(kFakeBrkClr), set ? 1 : 0) << "cleared after it";
    s.tick();
    EXPECT_EQ(s.ice.count(kFakeGoBrkchk), 3) << "no poll once stopped";
  }
}

// A load with "Reset system" resets the target and asks for its break status once; one
// without it, or one whose file is damaged, does neither.
TEST(EmulatorRun, ALoadWithResetSystemResetsAndPollsOnce) {
  struct Case {
    const char* name;
    bool reset, damaged;
  } cases[] = {
      {"Reset system", true, false},
      {"without Reset system", false, false},
      {"a damaged file", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EmulatorSession s;
    if (!c.reset) s.app->m_wLoadOptions &= static_cast<WORD>(~LOAD_RESET);
    s.f.ui.QueueFileAnswer(s.folder.layProgram(c.damaged ? "damaged.abs" : "prog.abs", c.damaged));
    ASSERT_TRUE(s.frame().RunCommand(kLoadProgram));
    EXPECT_EQ(s.frame().m_nLoadResult, c.damaged ? 0 : 1);
    EXPECT_EQ(s.f.ui.Boxes().size(), c.damaged ? 1u : 0u);
    const int resets = c.reset && !c.damaged ? 1 : 0;
    EXPECT_EQ(s.ice.count(kFakeReset), resets) << testing::PrintToString(s.ice.trail());
    EXPECT_EQ(s.ice.count(kFakeGoBrkchk), resets) << "one poll";
  }
}

TEST(EmulatorRun, BreakAddressesOutsideTheMapsStartNothing) {
  struct Case {
    const char* name;
    bool passCount;
    const char* message;
  } cases[] = {
      {"pass-count break outside the code map", true, "Invalid address pass count break address."},
      {"data match outside the data map", false, "Invalid RAM data match address."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EmulatorSession s;
    if (c.passCount) {
      CExecutionCommand::GetTmpBrkPoint2()->AddTail(CTmpBrkPointNode(CCodeAddress(0x9000), 1, 1, 1));
    } else {
      CExecutionCommand::GetDataMatchStatus()->AddTail(CDataMatchStatusNode(0, 1, 0, 1, 1, 0, 0, 0));
      CRamDataMatchBrkNode node;
      node.m_Address = CDataAddress(0x1000);
      CExecutionCommand::GetRamDataMatchBrk1()->AddTail(node);
    }
    s.ice.clearCounts();
    ASSERT_TRUE(s.frame().RunCommand(kExecute));
    EXPECT_FALSE(s.app->m_bRunning);
    EXPECT_EQ(s.ice.count(kFakeGo) + s.ice.count(kFakeGoBrk) + s.ice.count(kFakeBrkSet), 0);
    ASSERT_EQ(s.f.ui.Boxes().size(), 1u);
    EXPECT_EQ(s.f.ui.Boxes()[0].text, c.message);
  }
}

TEST(EmulatorRun, ALinkErrorAtAPollEndsTheRunWithoutALogLine) {
  EmulatorSession s;
  s.app->m_bLogEmulationTime = 1;
  CountingWindow data(*s.app, g_pDataTemplate);
  s.run().script.push_back(FakeRun{10, FakeBreakReport{}});
  ASSERT_TRUE(s.frame().RunCommand(kExecute));
  const std::string started = FirstLogView()->GetText();
  const int updates = data.updates();
  s.ice.fail(kFakeGoBrkchk, FakeFault::of(FakeFault::NoReply), 3);
  s.tick();
  EXPECT_FALSE(s.app->m_bRunning);
  EXPECT_FALSE(s.app->m_bBusy);
  EXPECT_EQ(FirstLogView()->GetText(), started) << "no break line";
  EXPECT_EQ(data.updates(), updates) << "no refresh";
  const int polls = s.ice.count(kFakeGoBrkchk);
  s.tick();
  EXPECT_EQ(s.ice.count(kFakeGoBrkchk), polls) << "the timer is gone";
  EXPECT_FALSE(s.f.ui.Boxes().empty()) << "the link's own message";
}

TEST(EmulatorRun, ATickWhileBusyPollsNothingAndARefusedStopStaysForced) {
  EmulatorSession s;
  s.run().script.push_back(FakeRun{10, FakeBreakReport{}});
  ASSERT_TRUE(s.frame().RunCommand(kExecute));
  s.app->m_bBusy = 1;
  s.tick();
  EXPECT_EQ(s.ice.count(kFakeGoBrkchk), 0);
  s.app->m_bBusy = 0;

  s.ice.fail(kFakeTerm, FakeFault::statusWord(0x6001));
  ASSERT_TRUE(s.frame().RunCommand(kForceBreak));
  EXPECT_FALSE(s.app->m_bForceBreakDone);
  EXPECT_TRUE(s.app->m_bForcedBreak);
  EXPECT_TRUE(s.app->m_bRunning);
}

TEST(EmulatorRun, AfterABreakTheConditionListsKeepOneNode) {
  EmulatorSession s;
  for (DWORD a : {0x0100u, 0x0200u}) CExecutionCommand::GetTmpBrkPoint2()->AddTail(CTmpBrkPointNode(CCodeAddress(a), 5, 5, 1));
  for (int i = 0; i < 2; ++i) CExecutionCommand::GetDataMatchStatus()->AddTail(CDataMatchStatusNode(i, 0, 0, 3, 3, 0, 0, 0));
  s.run().script.push_back(FakeRun{0, FakeBreakReport{0, 0, 0, 0, 2, 0, 0}});
  ASSERT_TRUE(s.frame().RunCommand(kExecute));
  s.tick();
  ASSERT_FALSE(s.app->m_bRunning);
  EXPECT_TRUE(s.f.ui.Boxes().empty());
  EXPECT_EQ(CExecutionCommand::GetTmpBrkPoint2()->GetCount(), 1);
  EXPECT_EQ(CExecutionCommand::GetDataMatchStatus()->GetCount(), 1);
  EXPECT_EQ(CExecutionCommand::GetTmpBrkPoint2()->GetHead().m_dwCountValue, 2u) << "the reported count";

  // A step polls with its own command.
  ASSERT_TRUE(s.frame().RunCommand(kStepIn));
  s.tick();
  EXPECT_EQ(s.ice.count(kFakeStpBrkchk), 1);
}

// The on-chip emulator's step that did not start ends at once, with no timer; the
// reduced debug mode's step over leaves that to the timer's first poll.
TEST(EmulatorRun, AStepThatDoesNotStartEndsAtOnceButForAReducedModeStepOver) {
  struct Case {
    const char* name;
    int debugMode;
    UINT command;
    uint16_t request;
    bool stepping;
  } cases[] = {
      {"step in", 0, kStepIn, kFakeStpin, false},
      {"step over", 0, kStepOver, kFakeStpover, false},
      {"step over in the reduced mode", 1, kStepOver, kFakeStpover, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EmulatorSession s;
    s.app->m_nIceType = 5;  // the step's start check of the on-chip emulator
    s.app->m_nDebugMode = c.debugMode;
    s.ice.fail(c.request, FakeFault::of(FakeFault::NoReply));
    ASSERT_TRUE(s.frame().RunCommand(c.command));
    EXPECT_EQ(s.ice.count(c.request), 1);
    EXPECT_EQ(bool(s.app->m_bStepping), c.stepping);
    s.tick();
    EXPECT_EQ(s.ice.count(kFakeStpBrkchk), c.stepping ? 1 : 0);
  }
}

// With the option on, a run puts up the "Emulating" box; its Stop stops the program and
// the break or a run that a broken link ends takes the box away.
TEST(EmulatorRun, TheEmulatingBoxStandsWhileTheProgramRuns) {
  for (bool linkBreaks : {false, true}) {
    SCOPED_TRACE(linkBreaks ? "the link breaks" : "stopped");
    EmulatorSession s;
    s.app->m_bShowEmulationDialog = 1;
    s.run().script.push_back(FakeRun{10, FakeBreakReport{}});
    ASSERT_TRUE(s.frame().RunCommand(kExecute));
    CEmulationDialog* box = s.app->m_pEmulationDialog;
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->IsWindow());
    EXPECT_EQ(box->GetWindowText(), "Emulating");
    if (linkBreaks) {
      s.ice.fail(kFakeGoBrkchk, FakeFault::of(FakeFault::NoReply), 3);
    } else {
      box->OnControlClicked(CEmulationDialog::IDC_STOP);
      EXPECT_EQ(s.ice.count(kFakeTerm), 1);
    }
    s.tick();
    EXPECT_FALSE(s.app->m_bRunning);
    EXPECT_EQ(s.app->m_pEmulationDialog, nullptr);
  }

  // Between the steps of a macro its Stop ends the macro.
  EmulatorSession s;
  s.app->m_bShowEmulationDialog = 1;
  OpenEmulationDialog(*s.app);
  s.app->m_bMacroRunning = 1;
  s.app->m_pEmulationDialog->OnControlClicked(CEmulationDialog::IDC_STOP);
  EXPECT_FALSE(s.app->m_bMacroRunning);
  EXPECT_EQ(s.ice.count(kFakeTerm), 0);
  CloseEmulationDialog(*s.app);
  EXPECT_EQ(s.app->m_pEmulationDialog, nullptr);
}

// Step over on the emulator: over a call the enabled breakpoints go to the emulator for
// that step (the one at the program counter left out, which the step starts on) and are
// cleared by their numbers once it has ended; over another instruction none are sent.
TEST(EmulatorRun, AStepOverACallSetsTheBreakpointsForThatStepOnly) {
  struct Case {
    const char* name;
    std::vector<uint8_t> code;  // at the program counter, low byte first
    bool call;
  } cases[] = {
      {"BL 0:0300H", {0x01, 0xF0, 0x00, 0x03}, true},
      {"BL ER2", {0x23, 0xF0}, true},
      {"an instruction that calls nothing (word 0000H)", {0x00, 0x00}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EmulatorSession s;
    const DWORD pc = 0x200;
    s.app->m_pRegisterCmd->SetPC(CPcAddress(pc, 0));
    for (std::size_t i = 0; i < c.code.size(); ++i)
      s.ice.model<FakeMemoryModel>().set(0x3001, pc + static_cast<DWORD>(i), c.code[i]);
    s.app->m_pCodeMem->InvalidateCache();  // the start-up read the code before it was put there
    CPermBrkPointCollection& list = *CExecutionCommand::GetPermBrkPoint();
    list.SetAt(CPermBrkPointNode(CCodeAddress(0x300), nullptr, 2, 1, 0));
    list.SetAt(CPermBrkPointNode(CCodeAddress(pc), nullptr, 2, 1, 0));
    s.setBreakpointsValid(true);
    s.run().script.push_back(FakeRun{1, FakeBreakReport{0x300}});
    s.ice.clearCounts();
    ASSERT_TRUE(s.frame().RunCommand(kStepOver));
    for (int tick = 0; tick < 5 && s.app->m_bStepping; ++tick) s.tick();
    EXPECT_FALSE(s.app->m_bStepping);
    std::vector<std::string> sent;
    for (const std::string& name : s.commandNames())
      if (name == "brk_set" || name == "stpover" || name == "brk_clr") sent.push_back(name);
    const std::vector<std::string> expected =
        c.call ? std::vector<std::string>{"brk_set", "stpover", "brk_clr"} : std::vector<std::string>{"stpover"};
    EXPECT_EQ(sent, expected);
    if (c.call) {
      const FakeBytes set = s.ice.lastRequest(kFakeBrkSet);
      ASSERT_GE(set.size(), 6u);
      EXPECT_EQ(set[0] << 8 | set[1], 1) << "one breakpoint: not the one at the program counter";
      EXPECT_EQ(static_cast<DWORD>(set[2] << 24 | set[3] << 16 | set[4] << 8 | set[5]), 0x300u);
    }
    EXPECT_TRUE(s.ice.model<FakeTargetListModel>().breaks.empty()) << "none left set";
    EXPECT_EQ(list.GetCount(), 2);
  }
}
