// The simulator's status window in a session with call.c: View > Status, a run to a
// breakpoint in weigh, the lines as the target and the debug information give them, the
// time line ticking through a run, and a new cycle count from the Cycle Counter line.
#include <gtest/gtest.h>

#include <regex>

#include "CallSession.h"
#include "platform/Text.h"
#include "status/StatusValueDialogs.h"
#include "status/StatusViews.h"
#include "target/BreakCollections.h"
#include "target/CycleCounterCommand.h"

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
