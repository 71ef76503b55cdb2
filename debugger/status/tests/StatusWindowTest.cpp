// The status windows without a display: the form of each target kind with its lines, the
// refreshes the other windows call, the timer of a run, the lines' actions, the context
// menu, the W27 emulator's "Calc.", and the project records.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "SourceFixture.h"
#include "StatusWindowFixture.h"
#include "platform/ui/Menu.h"
#include "status/StatusValueDialogs.h"
#include "target/AnlyExpVexo.h"

namespace {

using L = StatusLine;
using K = StatusKind;

constexpr COLORREF kRed = 0x0000FF, kBlue = 0xFF0000;

// A break in weigh at 00:0234H for a breakpoint, 77 cycles, 1.5 ms.
void breakInWeigh(StatusWindows& w) {
  RecordedTarget& t = w.target;
  t.pc = CPcAddress(0x0234, 0);
  t.symbols[0x0234] = "_weigh";
  t.causes = {10};
  t.breakAddress = CCodeAddress(0x0234);
  t.cycles.m_dwCount = 77;
  t.executionTime = 15;
  t.coverage = {1, 3};
  w.f.app->m_nCoverageStart = 0x100;
  w.f.app->m_nCoverageEnd = 0x201;
}

std::map<L, std::string> shownLines(CStatusFormView& view) {
  std::map<L, std::string> lines;
  for (L line : StatusFormOf(view.Kind()).lines) lines[line] = view.LineText(line).str();
  return lines;
}

// Fires the timers due after the period.
int tick(StatusWindows& w, int ms = 100) {
  w.f.ui.WaitMs(ms);
  return AfxRunDueTimers();
}

}  // namespace

TEST(StatusWindow, ViewStatusOpensTheFormOfTheTargetKindWithItsLines) {
  const std::string pc = "_weigh (00:0234H)";
  struct Case {
    int iceType;
    K kind;
    std::map<L, std::string> lines;
  } cases[] = {
      {2, K::Plain,
       {{L::Pc, pc}, {L::Timer, "1.500000 msec"}, {L::TraceCounter, "---"}, {L::BreakStatus, "00:0234H : Breakpoint"}}},
      {5, K::Plain, {{L::Pc, pc}, {L::Timer, "1.500000 msec"}, {L::TraceCounter, "---"}, {L::BreakStatus, "Breakpoint"}}},
      {7, K::Ashling,
       {{L::Pc, pc}, {L::Timer, "1.500000 msec"}, {L::CycleCounter, "77"}, {L::TraceCounter, "---"},
        {L::BreakStatus, "Breakpoint"}}},
      {8, K::PvW27Ice,
       {{L::Pc, pc}, {L::Timer, "1.500000 msec"}, {L::CycleCounter, "77"}, {L::TraceCounter, "---"},
        {L::Coverage, "0.00% (100H - 201H)"}, {L::BreakStatus, "Breakpoint"}}},
      {4, K::Sim,
       {{L::Pc, pc}, {L::Frequency, "32768 Hz"}, {L::Time, "2.349854 msec"}, {L::CycleCounter, "77"},
        {L::TraceCounter, "---"}, {L::Coverage, "33.33% (100H - 201H)"}, {L::BreakStatus, "00:0234H : Breakpoint"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.iceType);
    StatusWindows w;
    breakInWeigh(w);
    CStatusFormView* view = w.open(c.iceType);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Kind(), c.kind);
    EXPECT_EQ(g_nStatusWindows, 1);
    EXPECT_EQ(view->GetParentFrame()->GetWindowText().str(), "Status");
    EXPECT_EQ(shownLines(*view), c.lines);
    EXPECT_EQ(tick(w), 0) << "no timer while the target is stopped";
    w.f.app->OnViewStatus();
    EXPECT_EQ(g_nStatusWindows, 0);
    EXPECT_EQ(w.view(), nullptr);
  }
}

// Each refresh rebuilds its own lines; only the view's own update and the simulator's
// refresh with coverage ask the target for the break causes again.
TEST(StatusWindow, RefreshesRebuildTheirLines) {
  StatusWindows w;
  breakInWeigh(w);
  CStatusFormView* view = w.open(4);
  ASSERT_NE(view, nullptr);
  w.f.app->m_bHasTrace = 1;
  RecordedTarget& t = w.target;
  t.pc = CPcAddress(0x0300, 0);
  t.cycles.m_dwCount = 99;
  t.tracePointer = 5;
  t.causes = {6};
  const int reads = t.causeReads, counts = t.coverageCounts;

  UpdateStatusPc();
  EXPECT_EQ(view->LineText(L::Pc).str(), "00:0300H");
  EXPECT_EQ(view->LineText(L::CycleCounter).str(), "77");
  UpdateStatusTraceCounter();
  EXPECT_EQ(view->LineText(L::TraceCounter).str(), "5");
  EXPECT_EQ(view->LineText(L::BreakStatus).str(), "00:0234H : Breakpoint");
  UpdateStatusCoverage();
  EXPECT_EQ(t.coverageCounts, counts + 1);

  UpdateStatusAll();
  EXPECT_EQ(view->LineText(L::CycleCounter).str(), "99");
  EXPECT_EQ(view->LineText(L::BreakStatus).str(), "00:0234H : Step");
  EXPECT_EQ(t.causeReads, reads);
  view->OnUpdate(nullptr, 0, nullptr);
  EXPECT_EQ(t.causeReads, reads + 1);
  view->UpdateAllWithCoverage();
  EXPECT_EQ(t.causeReads, reads + 2);
  EXPECT_EQ(t.coverageCounts, counts + 4);

  // While the target runs the lines of its state stay as they are.
  w.f.app->m_bRunning = 1;
  t.pc = CPcAddress(0x0400, 0);
  UpdateStatusAll();
  EXPECT_EQ(view->LineText(L::Pc).str(), "00:0300H");
  w.f.app->m_bRunning = 0;
}

TEST(StatusWindow, TheTimeLineTicksOnlyWhileTheTargetRuns) {
  {
    StatusWindows w;
    CStatusFormView* view = w.open(4);
    ASSERT_NE(view, nullptr);
    w.f.app->m_bRunning = 1;
    StartStatusTimers();
    w.target.cycles.m_dwCount = 65536;
    EXPECT_EQ(tick(w), 1);
    EXPECT_EQ(view->LineText(L::Time).str(), "2.000000 sec");
    EXPECT_EQ(view->LineText(L::CycleCounter).str(), "0") << "only the time line on a tick";
    w.target.cycles.m_dwCount = 98304;
    EXPECT_EQ(tick(w), 1);
    EXPECT_EQ(view->LineText(L::Time).str(), "3.000000 sec");
    w.f.app->m_bRunning = 0;
    StopStatusTimers();
    EXPECT_EQ(tick(w), 0);
  }
  {
    // Opened during a run, the window polls at once.
    StatusWindows w;
    w.f.app->m_bRunning = 1;
    ASSERT_NE(w.open(2), nullptr);
    EXPECT_EQ(tick(w), 1);
    w.f.app->m_bRunning = 0;
  }
  {
    // A reduced debug mode: no timer of its own and no timer line, the boxes disabled;
    // a run's timer still writes the time.
    StatusWindows w;
    w.f.app->m_nDebugMode = 1;
    w.f.app->m_bRunning = 1;
    w.target.executionTime = 15;
    CStatusFormView* view = w.open(2);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(tick(w), 0);
    EXPECT_EQ(view->LineText(L::Timer).str(), "");
    EXPECT_FALSE(view->Box(L::Timer)->IsWindowEnabled());
    EXPECT_FALSE(view->Box(L::TraceCounter)->IsWindowEnabled());
    EXPECT_TRUE(view->Box(L::Pc)->IsWindowEnabled());
    StartStatusTimers();
    EXPECT_EQ(tick(w), 1);
    EXPECT_EQ(view->LineText(L::Timer).str(), "1.500000 msec");
    w.f.app->m_bRunning = 0;
  }
}

// Enter on a line and a double click on it run the line's action: each opens its dialog
// (cancelled here), the trace counter asks to clear the trace memory. While the target
// runs only the cycle counter may be changed.
TEST(StatusWindow, EnterAndDoubleClickRunEachLinesAction) {
  struct Case {
    L line;
    UINT dialog;  // 0: the trace question
    bool whileRunning;
  } cases[] = {{L::Pc, 189, false},          {L::BreakStatus, 202, false}, {L::CycleCounter, 25860, true},
               {L::Coverage, 25862, false},   {L::Frequency, 25861, false}, {L::TraceCounter, 0, false},
               {L::Time, 0, false}};
  for (bool running : {false, true})
    for (bool enter : {false, true})
      for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.line) * 4 + enter * 2 + running);
        StatusWindows w;
        w.f.app->m_bHasTrace = 1;
        w.target.tracePointer = 5;
        CStatusFormView* view = w.open(4);
        ASSERT_NE(view, nullptr);
        w.f.app->m_bRunning = running;
        const bool acts = c.line != L::Time && (!running || c.whileRunning);
        if (acts && c.dialog) w.f.ui.QueueDialogAnswer(IDCANCEL);
        if (acts && !c.dialog) w.f.ui.QueueAnswer(IDCANCEL);
        if (enter) {
          view->Box(c.line)->SetFocus();
          view->OnCmdMsg(IDOK, CN_COMMAND, nullptr);
        } else {
          view->OnControlCode(StatusListBoxId(c.line), LBN_DBLCLK);
        }
        w.f.app->m_bRunning = 0;
        EXPECT_EQ(w.dialogs(), acts && c.dialog ? std::vector<UINT>{c.dialog} : std::vector<UINT>{});
        EXPECT_EQ(w.boxes(), acts && !c.dialog ? std::vector<std::string>{"OK to clear trace memory?"}
                                               : std::vector<std::string>{});
        EXPECT_EQ(w.target.traceClears, 0) << "cancelled";
      }
}

TEST(StatusWindow, ANewCycleCountShowsAtOnce) {
  StatusWindows w;
  CAnlyExpVexo evaluator(&w.f.app->m_DbgInfo);
  g_pAnlyExp = &evaluator;
  w.target.cycles.m_dwCount = 123;
  CStatusFormView* view = w.open(3);
  ASSERT_NE(view, nullptr);
  CString proposed;
  w.answer = [&](CDialog& dialog) {
    auto& change = dynamic_cast<CCcChangeDialog&>(dialog);
    proposed = change.m_strValue;
    change.m_strValue = "1000H";  // what the user types over it
    return change.DoModal();
  };
  view->OnCmdMsg(CStatusFormView::ID_CHANGE_CYCLE_COUNTER, CN_COMMAND, nullptr);
  g_pAnlyExp = nullptr;
  EXPECT_EQ(proposed.str(), "123");
  EXPECT_EQ(w.target.cycleWrites, std::vector<DWORD>{0x1000});
  EXPECT_EQ(view->LineText(L::CycleCounter).str(), "4096");
}

TEST(StatusWindow, ClearTraceAsksOnlyForATraceThatHoldsRecords) {
  struct Case {
    BOOL hasTrace;
    int debugMode;
    DWORD pointer;
    int answer;  // 0: no question
    int clears;
  } cases[] = {{1, 0, 0, 0, 0}, {1, 0, 7, IDCANCEL, 0}, {1, 0, 7, IDOK, 1}, {0, 0, 7, 0, 0}, {1, 1, 7, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pointer * 10 + c.answer);
    StatusWindows w;
    w.f.app->m_bHasTrace = c.hasTrace;
    w.f.app->m_nDebugMode = c.debugMode;
    w.target.tracePointer = c.pointer;
    CStatusFormView* view = w.open(2);
    ASSERT_NE(view, nullptr);
    if (c.answer) w.f.ui.QueueAnswer(c.answer);
    view->ClearTrace();
    EXPECT_EQ(w.boxes().size(), c.answer ? 1u : 0u);
    EXPECT_EQ(w.target.traceClears, c.clears);
    if (c.clears) EXPECT_EQ(view->LineText(L::TraceCounter).str(), "0");
  }
}

// The break address in the source window when the debug information has its line, else
// in the disassembly window; each opened when none is, a source window opened for it the
// only one.
TEST(StatusWindow, JumpShowsTheBreakAddressInTheSourceOrTheDisassemblyWindow) {
  StatusWindows w;
  w.f.app->m_DbgInfo.m_maxAddress = 0xFFFFFF;
  LoadSourceUnits(w.f.app->m_DbgInfo, {{"main", {{"main.c", 20}}, {{1, 3, 0x200}, {1, 4, 0x208}}, 0x200, 0x20F}});
  w.f.app->AddSourceWinPlacement({});
  w.f.app->AddSourceWinPlacement({});
  w.target.causes = {10};
  CStatusFormView* view = w.open(2);
  ASSERT_NE(view, nullptr);
  w.target.breakAddress = CCodeAddress(0x0204);
  view->OnCmdMsg(CStatusFormView::ID_JUMP_TO_BREAK, CN_COMMAND, nullptr);
  EXPECT_EQ(g_nSourceWindows, 1);
  EXPECT_EQ(g_nDasmWindows, 0);
  EXPECT_EQ(CShowingView::shown, std::vector<DWORD>{0x0204});
  w.target.breakAddress = CCodeAddress(0x0300);
  view->JumpToBreakAddress();
  EXPECT_EQ(g_nDasmWindows, 1);
  view->JumpToBreakAddress();
  EXPECT_EQ(g_nDasmWindows, 1) << "the open one is used";
  EXPECT_EQ(CShowingView::shown, (std::vector<DWORD>{0x0204, 0x0300, 0x0300}));
}

TEST(StatusWindow, TheContextMenuGreysWhatHasNoBreakAddress) {
  struct Case {
    int iceType;
    int debugMode;
    int hardwareBreaks;
    bool causes;
    bool detailsGreyed, jumpGreyed;
  } cases[] = {{2, 0, 0, false, true, true}, {2, 0, 0, true, false, false}, {5, 0, 0, true, false, true},
               {2, 1, 2, true, false, true}, {2, 1, 0, true, false, false}, {3, 1, 2, true, false, false},
               {4, 0, 0, false, true, true}, {8, 0, 0, true, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.iceType * 100 + c.debugMode * 10 + c.hardwareBreaks);
    StatusWindows w;
    w.f.app->m_nDebugMode = c.debugMode;
    w.f.app->m_nHwBreakLimit = c.hardwareBreaks;
    if (c.causes) w.target.causes = {10};
    CStatusFormView* view = w.open(c.iceType);
    ASSERT_NE(view, nullptr);
    CMenu menu;
    ASSERT_TRUE(view->BuildContextMenu(&menu));
    auto greyed = [&](UINT id) { return (menu.GetMenuState(id, MF_BYCOMMAND) & MF_GRAYED) != 0; };
    EXPECT_EQ(greyed(CStatusFormView::ID_BREAK_DETAILS), c.detailsGreyed);
    EXPECT_EQ(greyed(CStatusFormView::ID_JUMP_TO_BREAK), c.jumpGreyed);
    EXPECT_FALSE(greyed(CStatusFormView::ID_CHANGE_PC));
  }
}

// The W27 emulator's coverage: out of date (red) until "Calc." counts it (blue), out of
// date again once the executed marks were cleared, as a reset does, and once a run
// starts; "Calc." is disabled while the target runs.
TEST(StatusWindow, TheW27CoverageIsRedUntilCalcAndAfterAReset) {
  StatusWindows w;
  w.f.app->m_nCoverageStart = 0x100;
  w.f.app->m_nCoverageEnd = 0x201;
  w.target.coverage = {2, 3};
  auto* view = dynamic_cast<CStatusDialogViewPvW27ICE*>(w.open(8));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->CalcButton().GetTextColor(), kRed);
  EXPECT_EQ(view->CalcButton().GetFaceColor(), GetSysColor(COLOR_3DLIGHT));
  EXPECT_EQ(view->LineText(L::Coverage).str(), "0.00% (100H - 201H)");
  EXPECT_EQ(w.target.coverageCounts, 0) << "nothing counted before Calc.";

  view->OnControlCode(CStatusFormView::IDC_CALC, BN_CLICKED);
  EXPECT_EQ(view->CalcButton().GetTextColor(), kBlue);
  EXPECT_EQ(view->LineText(L::Coverage).str(), "66.66% (100H - 201H)");
  EXPECT_EQ(w.target.coverageCounts, 1);
  UpdateStatusAll();
  EXPECT_EQ(view->LineText(L::Coverage).str(), "66.66% (100H - 201H)") << "kept, not counted again";
  EXPECT_EQ(w.target.coverageCounts, 1);

  MarkStatusCoverageStale();
  EXPECT_EQ(view->CalcButton().GetTextColor(), kRed);
  view->SetCoverageColor(7);
  EXPECT_EQ(view->CalcButton().GetTextColor(), kRed) << "an unknown state changes nothing";

  view->CalculateCoverage();
  w.f.app->m_bRunning = 1;
  StartStatusTimers();
  EXPECT_FALSE(view->CalcButton().IsWindowEnabled());
  EXPECT_EQ(view->CalcButton().GetTextColor(), kRed) << "a run makes the figure out of date";
  w.f.app->m_bRunning = 0;
  StopStatusTimers();
  EXPECT_TRUE(view->CalcButton().IsWindowEnabled());
}

// Every kind's record: its type, the 45 bytes of the frame's placement and the check byte;
// the window keeps its size when a placement is applied. A record of one kind opens the
// window of the current target kind.
TEST(StatusWindow, ProjectRecordsOfEachKindAndTheirRestore) {
  struct Case {
    int iceType;
    BYTE type;
    LONG height;  // of the frame that fits the form
  } cases[] = {{2, 18, 160}, {3, 29, 190}, {8, 35, 258}, {4, 30, 250}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.iceType);
    StatusWindows w(true);
    CStatusFormView* view = w.open(c.iceType);
    ASSERT_NE(view, nullptr);
    WINDOWPLACEMENT placed{44, 2, SW_SHOWNORMAL, {-1, -2}, {-8, -30}, {120, 40, 900, 700}};
    view->RestorePlacement(placed);
    std::ostringstream out;
    EXPECT_EQ(view->WriteProjectRecord(out), 1);
    std::vector<BYTE> golden{c.type, 45, 0};
    // length, flags, show, maximised x, y, minimised x, y, left, right, top, bottom
    for (LONG v : {44L, 2L, 1L, -8L, -30L, -1L, -2L, 120L, 120L + 360L, 40L, 40L + c.height})
      for (int i = 0; i < 4; ++i) golden.push_back(static_cast<BYTE>(static_cast<DWORD>(v) >> (8 * i)));
    BYTE sum = 0;
    for (std::size_t i = 3; i < golden.size(); ++i) sum = static_cast<BYTE>(sum + golden[i]);
    golden.push_back(static_cast<BYTE>(-sum));
    const std::string bytes = out.str();
    EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.end()), golden);

    // Read while the target is the standard emulator: that window, at the place, its size.
    std::vector<BYTE> body(golden.begin() + 3, golden.end());
    w.f.app->m_nIceType = 2;
    ASSERT_TRUE(OpenStatusWindowFromRecord(*w.f.app, body));
    CStatusFormView* restored = w.view();
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->Kind(), K::Plain);
    EXPECT_EQ(g_nStatusWindows, 1);
    WINDOWPLACEMENT now;
    ASSERT_TRUE(restored->GetParentFrame()->GetWindowPlacement(&now));
    const RECT& r = now.rcNormalPosition;
    EXPECT_EQ(std::vector<LONG>({r.left, r.top, r.right, r.bottom}), std::vector<LONG>({120, 40, 480, 200}));
    body.back() = static_cast<BYTE>(body.back() + 1);
    EXPECT_FALSE(OpenStatusWindowFromRecord(*w.f.app, body)) << "a wrong check byte";
    body.pop_back();
    EXPECT_FALSE(OpenStatusWindowFromRecord(*w.f.app, body)) << "a short record";
  }
}

// The placement a closed window leaves is where the next one opens, with its own size.
TEST(StatusWindow, TheNextWindowOpensWhereTheLastClosed) {
  StatusWindows w(true);
  CStatusFormView* view = w.open(4);
  ASSERT_NE(view, nullptr);
  view->RestorePlacement({44, 0, SW_SHOWNORMAL, {-1, -1}, {-1, -1}, {300, 200, 310, 210}});
  w.f.app->OnViewStatus();
  EXPECT_TRUE(w.f.app->m_bSavedStatusPlacement);
  view = w.open(4);
  ASSERT_NE(view, nullptr);
  WINDOWPLACEMENT now;
  ASSERT_TRUE(view->GetParentFrame()->GetWindowPlacement(&now));
  EXPECT_EQ(now.rcNormalPosition.left, 300);
  EXPECT_EQ(now.rcNormalPosition.top, 200);
  EXPECT_EQ(now.rcNormalPosition.right - now.rcNormalPosition.left, 360);
}
