// The simulator's status window in a session with call.c: View > Status, a run to a
// breakpoint in weigh, the lines as the target and the debug information give them, the
// time line ticking through a run, a new cycle count from the Cycle Counter line, and the
// refreshes that a line step, a new program counter and a register write make.
#include <gtest/gtest.h>

#include <regex>

#include "CallSession.h"
#include "memory/RegisterChangeDialog.h"
#include "memory/RegisterViews.h"
#include "platform/Text.h"
#include "shell/ManagedView.h"
#include "source/SourceView.h"
#include "status/StatusValueDialogs.h"
#include "status/StatusViews.h"
#include "target/BreakCollections.h"
#include "target/CycleCounterCommand.h"
#include "target/RegMap.h"

namespace {

DWORD cycleCount(CNqBaseApp& app) {
  CCycleCount count;
  CycleCounterRead(*app.m_pCycleCounterCmd, &count);
  return count.m_dwCount;
}

}  // namespace

TEST(StatusSession, TheSimulatorsWindowAtABreakpointInWeigh) {
  CallSession s;
  ASSERT_TRUE(s.frame().RunCommand(32791));  // View > Status
  CStatusFormView* view = FirstStatusView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->Kind(), StatusKind::Sim);
  EXPECT_EQ(view->LineText(StatusLine::BreakStatus).str(), "Not yet executed");

  const DWORD weigh = s.mapped("_weigh");
  CExecutionCommand::GetPermBrkPoint()->AddTail(CPermBrkPointNode(CCodeAddress(weigh), nullptr, 2, 1, 0));
  s.command(32802);  // Execute, to the breakpoint
  ASSERT_EQ(s.pc(), weigh);
  const std::string at = platform::format("00:%04XH", static_cast<unsigned>(weigh));
  EXPECT_EQ(view->LineText(StatusLine::Pc).str(), "_weigh (" + at + ")");
  const DWORD cycles = cycleCount(*s.app);
  EXPECT_GT(cycles, 0u);
  EXPECT_EQ(view->LineText(StatusLine::CycleCounter).str(), std::to_string(cycles));
  EXPECT_EQ(view->LineText(StatusLine::Time).str(),
            StatusTimeText(static_cast<double>(cycles) / s.app->m_dwSimFrequency).str());
  EXPECT_EQ(view->LineText(StatusLine::Frequency).str(), std::to_string(s.app->m_dwSimFrequency) + " Hz");
  EXPECT_EQ(view->LineText(StatusLine::TraceCounter).str(), "---") << "the chip has no trace";
  EXPECT_EQ(view->LineText(StatusLine::BreakStatus).str(), at + " : Breakpoint");
  // The load set the range to the program's code, of which main's start has run.
  const std::string range = platform::format(" (%XH - %XH)", static_cast<unsigned>(s.app->m_nCoverageStart),
                                             static_cast<unsigned>(s.app->m_nCoverageEnd));
  const std::string coverage = view->LineText(StatusLine::Coverage).str();
  EXPECT_TRUE(std::regex_match(coverage, std::regex("[1-9][0-9]?\\.[0-9][0-9]% \\(.*"))) << coverage;
  EXPECT_EQ(coverage.substr(coverage.find(" (")), range);

  // A double click on the Cycle Counter line: the dialog proposes the count, the new one
  // shows at once.
  CString proposed;
  const StatusWindowHooks kept = GetStatusWindowHooks();
  static CString* s_proposed = nullptr;
  s_proposed = &proposed;
  GetStatusWindowHooks().runModal = [](CDialog& dialog) {
    auto& change = dynamic_cast<CCcChangeDialog&>(dialog);
    *s_proposed = change.m_strValue;
    change.m_strValue = "100";
    return change.DoModal();
  };
  view->OnControlCode(StatusListBoxId(StatusLine::CycleCounter), LBN_DBLCLK);
  GetStatusWindowHooks() = kept;
  EXPECT_EQ(proposed.str(), std::to_string(cycles));
  EXPECT_EQ(cycleCount(*s.app), 100u);
  EXPECT_EQ(view->LineText(StatusLine::CycleCounter).str(), "100");

  // Reset, the executed marks cleared with it: every line anew.
  s.app->m_wResetOptions = 0x2;
  s.command(32799);
  EXPECT_EQ(view->LineText(StatusLine::BreakStatus).str(), "Not yet executed");
  EXPECT_EQ(view->LineText(StatusLine::CycleCounter).str(), "0");
  EXPECT_EQ(view->LineText(StatusLine::Time).str(), "0 sec");
  EXPECT_EQ(view->LineText(StatusLine::Coverage).str(), "0.00%" + range);
}

TEST(StatusSession, TheTimeLineTicksThroughARunAndStopsAtTheBreak) {
  CallSession s;
  ASSERT_TRUE(s.frame().RunCommand(32791));
  CStatusFormView* view = FirstStatusView();
  ASSERT_NE(view, nullptr);
  // No breakpoint: the program ends in its closing loop and runs on.
  ASSERT_TRUE(s.frame().RunCommand(32802));
  ASSERT_TRUE(s.app->m_bRunning);
  std::string before = view->LineText(StatusLine::Time).str(), after = before;
  for (int tick = 0; tick < 100000 && after == before; ++tick) {
    s.f.ui.WaitMs(100);
    AfxRunDueTimers();
    std::this_thread::yield();
    after = view->LineText(StatusLine::Time).str();
  }
  EXPECT_NE(after, before) << "the time line follows the run";
  ASSERT_TRUE(s.frame().RunCommand(32803));  // Force break
  s.tickWhile(&CNqBaseApp::m_bRunning);
  EXPECT_EQ(view->LineText(StatusLine::BreakStatus).str().substr(8), " : Force break");
  const std::string stopped = view->LineText(StatusLine::Time).str();
  EXPECT_EQ(stopped, StatusTimeText(static_cast<double>(cycleCount(*s.app)) / s.app->m_dwSimFrequency).str());
  s.f.ui.WaitMs(1000);
  EXPECT_EQ(AfxRunDueTimers(), 0) << "no timer once the run ended";
}

namespace {

// The program counter line names the address, with the symbol there if there is one.
void expectPcLine(CStatusFormView& view, DWORD pc) {
  const std::string at = platform::format("00:%04XH", static_cast<unsigned>(pc));
  const std::string line = view.LineText(StatusLine::Pc).str();
  EXPECT_TRUE(line == at || line.ends_with(" (" + at + ")")) << line << " for " << at;
}

CSourceView* firstSourceView() {
  POSITION pos = g_pSourceTemplate->GetFirstDocPosition();
  CDocument* doc = pos ? g_pSourceTemplate->GetNextDoc(pos) : nullptr;
  POSITION v = doc ? doc->GetFirstViewPosition() : nullptr;
  return v ? dynamic_cast<CSourceView*>(doc->GetNextView(v)) : nullptr;
}

}  // namespace

// Each change of the target's state from another window reaches the status window: the
// source window's line step, a new program counter, and a register written from the
// register window (the simulator's window then shows every line anew).
TEST(StatusSession, TheLinesFollowALineStepAProgramCounterChangeAndARegisterWrite) {
  CallSession s;
  CSourceView* source = firstSourceView();
  ASSERT_NE(source, nullptr) << "the load opens the program's source";
  ASSERT_TRUE(s.frame().RunCommand(32791));
  CStatusFormView* view = FirstStatusView();
  ASSERT_NE(view, nullptr);
  const DWORD main = s.mapped("_main");
  s.runTo(main);

  source->OnStepOver();
  ASSERT_FALSE(s.app->m_bStepping);
  ASSERT_NE(s.pc(), main);
  expectPcLine(*view, s.pc());
  EXPECT_EQ(view->LineText(StatusLine::CycleCounter).str(), std::to_string(cycleCount(*s.app)));

  s.frame().ApplyProgramCounter(CPcAddress(main & 0xFFFF, static_cast<BYTE>(main >> 16)));
  EXPECT_EQ(view->LineText(StatusLine::Pc).str(), platform::format("_main (00:%04XH)", static_cast<unsigned>(main)));

  // The cycle count changed behind the window's back shows once a register is written.
  CycleCounterWrite(*s.app->m_pCycleCounterCmd, CCycleCount{1234});
  s.app->OnViewRegister();
  auto* registers = dynamic_cast<CRegisterFormView*>(ActivateFirstViewOf(g_pRegisterTemplate));
  ASSERT_NE(registers, nullptr);
  const RegisterWindowDialogs kept = GetRegisterWindowDialogs();
  GetRegisterWindowDialogs().runChange = [](CRegisterChangeDialog& dialog) -> INT_PTR {
    dialog.m_NewValue = 0x12;
    return IDOK;
  };
  const BOOL changed = registers->ChangeRegister(REGID_R0);
  GetRegisterWindowDialogs() = kept;
  ASSERT_TRUE(changed);
  EXPECT_EQ(view->LineText(StatusLine::CycleCounter).str(), "1234");
}
