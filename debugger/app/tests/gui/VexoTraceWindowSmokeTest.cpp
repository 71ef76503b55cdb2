// The trace window on the simulator with call.c: run from main to a breakpoint on square,
// View > Trace from the real menu lists the executed instructions with the last selected;
// Edit > Find searches for weigh's first instruction through the real dialog, a double
// click on its program counter shows its line in the source window, and Save trace data
// writes the trace text file.
#include <gtest/gtest.h>

#include <fstream>

#include "SimulatorOnScreen.h"
#include "breaktrace/TraceDialogs.h"
#include "breaktrace/TraceView.h"
#include "platform/Text.h"
#include "platform/ui/ControlTesting.h"
#include "platform/ui/ViewTesting.h"
#include "quarn/QuarnJ5.h"
#include "source/SourceMapping.h"
#include "source/SourceView.h"

namespace {

constexpr UINT kExecute = 32802;
constexpr UINT kViewTrace = 32794;
constexpr const char* kHeading = " Loc    PC     PSW(CZSOMHE) RAM Adr Data Probe  Source";

// A painted row's source column without the blanks that fill the window's width.
std::string sourceOf(const TraceRowPaint& row) {
  for (const TraceRun& run : row.runs)
    if (run.colour == TraceColour::Source) return run.text.substr(0, run.text.find_last_not_of(' ') + 1);
  return std::string();
}

bool marksAChange(const std::vector<TraceRowPaint>& rows) {
  for (const TraceRowPaint& row : rows)
    for (const TraceRun& run : row.runs)
      if (run.colour == TraceColour::Change) return true;
  return false;
}

std::vector<std::string> linesOf(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

TEST(VexoTraceWindowSmoke, ListsTheRunSearchesLinksAndSaves) {
  SimulatorOnScreen s(true);
  ASSERT_TRUE(s.ready);
  ASSERT_TRUE(s.app->m_bHasTrace);
  std::filesystem::copy_file(std::string(J5_SOURCE_DIR) + "/examples/c/call.c", s.folder.folder / "call.c");
  // From main (the start-up code clears memory for thousands of cycles) to square.
  DWORD mainAddress = 0;
  ASSERT_TRUE(FindMainAddress(s.app->m_DbgInfo, &mainAddress));
  s.app->m_pRegisterCmd->SetPC(CPcAddress(mainAddress & 0xFFFF, static_cast<BYTE>(mainAddress >> 16)));
  const funcBlkInfo* square = s.app->m_DbgInfo.getFuncInfo("square");
  const funcBlkInfo* weigh = s.app->m_DbgInfo.getFuncInfo("weigh");
  ASSERT_NE(square, nullptr);
  ASSERT_NE(weigh, nullptr);
  const DWORD weighStart = weigh->startAdr;
  CExecutionCommand::GetTmpBrkPointCollection()->AddTail(CTmpBrkPointNode(CCodeAddress(square->startAdr), 1, 1, 1));
  ASSERT_TRUE(s.frame().RunCommand(kExecute));
  ASSERT_TRUE(RunUntil([&] { return !s.app->m_bRunning; }));
  ASSERT_TRUE(RunUntilIdle(&s.frame()));

  ChooseNativeMenuItem(s.frame(), kViewTrace);
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  ASSERT_EQ(g_nTraceWindows, 1);
  auto* child = dynamic_cast<CMDIChildWnd*>(s.frame().MDIGetActive());
  ASSERT_NE(child, nullptr);
  auto* view = dynamic_cast<CTraceView*>(child->GetActiveView());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(ReadNativeChildHeading(*child), std::vector<std::string>{kHeading});
  const DWORD count = view->RecordCount();
  ASSERT_GT(count, 10u);
  EXPECT_EQ(view->SelectedRecord(), count - 1);
  EXPECT_TRUE(view->CursorShown());
  RepaintNativeView(*view);
  const std::vector<TraceRowPaint> lastRows = view->PaintedRows();
  ASSERT_FALSE(lastRows.empty());
  EXPECT_EQ(lastRows.back().runs[0].text, platform::format(" %06lu ", static_cast<unsigned long>(count - 1)));
  EXPECT_TRUE(marksAChange(lastRows)) << "changed columns in their colour";

  // Edit > Find, Old -> New: the first cycle of weigh's first instruction, brought into
  // view.
  std::string searchTitle;
  CallSoon([&] {
    CDialog* shown = nullptr;
    if (!RunUntil([&] { return (shown = FindShownDialog("Search trace data")) != nullptr; }, 10000)) return;
    auto* search = static_cast<CTraceSearchDialog*>(shown);
    searchTitle = ReadNativeDialogTitle(*search);
    TypeIntoNative(search->m_comboValue, platform::format("0%lXH", static_cast<unsigned long>(weighStart)));
    ClickNativeCheck(*search->GetDlgItem(CTraceSearchDialog::IDC_OLD_TO_NEW));
    ClickNativeButton(*search->GetDlgItem(IDOK));
  });
  EXPECT_TRUE(s.frame().RunCommand(CTraceView::ID_EDIT_FIND_TRACE));
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  EXPECT_EQ(searchTitle, "Search trace data");
  const DWORD found = view->SelectedRecord();
  ASSERT_LT(found, count - 1);
  EXPECT_EQ(view->GetDocument()->GetRecordAddress(found).GetLinear(), weighStart);
  RepaintNativeView(*view);
  const std::vector<TraceRowPaint> foundRows = view->PaintedRows();
  ASSERT_LT(static_cast<std::size_t>(view->CursorLine()), foundRows.size());
  const std::size_t first = static_cast<std::size_t>(view->CursorLine());
  const std::string pcText = platform::format("0:%04lX", static_cast<unsigned long>(weighStart));
  EXPECT_EQ(foundRows[first].runs[1].text.substr(0, 6), pcText);
  ASSERT_TRUE(s.app->m_DbgInfo.findLine(weighStart));
  const int weighLine = static_cast<int>(s.app->m_DbgInfo.getLine().lineNo) - 1;
  const std::vector<std::string> callLines = linesOf(s.folder.folder / "call.c");
  ASSERT_LT(static_cast<std::size_t>(weighLine), callLines.size());
  const std::string& lineText = callLines[static_cast<std::size_t>(weighLine)];
  EXPECT_EQ(sourceOf(foundRows[first]), lineText.substr(lineText.find_first_not_of(" \t")))
      << "the line at its first address";

  // A double click on its program counter: the line in a source window opened for it.
  const CPoint onPc(10 * view->CharWidth(), static_cast<int>(first) * view->LineHeight() + view->LineHeight() / 2);
  view->OnLButtonDblClk(0, onPc);
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  ASSERT_EQ(g_nSourceWindows, 1);
  auto* source = dynamic_cast<CSourceView*>(SimulatorOnScreen::FirstViewOf(g_pSourceTemplate));
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->GetCursorLine(), weighLine);
  static_cast<CMDIChildWnd*>(source->GetParentFrame())->MoveWindow(RECT{520, 0, 1000, 400});

  // Save trace data, the whole trace: the text file and the titles that name it.
  child->MDIActivate();
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  const std::filesystem::path saved = s.folder.folder / "run.log";
  s.f.ui.QueueFileAnswer((s.folder.folder / "run").string(), "", "");
  EXPECT_TRUE(s.frame().RunCommand(CTraceView::ID_TRACE_SAVE));
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  const std::vector<std::string> lines = linesOf(saved);
  const std::size_t headers = (count + 31) / 32;
  ASSERT_EQ(lines.size(), count + 3 * headers);
  EXPECT_EQ(lines[0], std::string(72, '-') + "\r");
  EXPECT_EQ(lines[1], "Loc     PC     PSW(CZSOMHE) RAM Adr Data Probe  Source\r");
  EXPECT_EQ(lines.back().substr(0, 6), platform::format("%06lu", static_cast<unsigned long>(count - 1)));
  // The probe column: the simulator has no probe, "**" in the file as in the window.
  ASSERT_GE(lastRows.back().runs.size(), 6u);
  EXPECT_EQ(lastRows.back().runs[5].text, "**     ");
  EXPECT_EQ(lines.back().substr(42, 4), "**  ") << lines.back();
  EXPECT_EQ(view->GetDocument()->GetTitle().str(), "Trace : run.log");
  EXPECT_EQ(child->GetWindowText().str(), "Trace : run.log");
  view->Invalidate();
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  EXPECT_FALSE(SaveScreenshot(s.frame(), "VexoTraceWindowSmoke").empty());

  // Replicate window: Trace2, 10 pixels right and down, at the same rows.
  WINDOWPLACEMENT before;
  ASSERT_TRUE(child->GetWindowPlacement(&before));
  EXPECT_TRUE(s.frame().RunCommand(CTraceView::ID_WINDOW_REPLICATE));
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  EXPECT_EQ(g_nTraceWindows, 2);
  auto* copyFrame = dynamic_cast<CMDIChildWnd*>(s.frame().MDIGetActive());
  ASSERT_NE(copyFrame, nullptr);
  auto* copy = dynamic_cast<CTraceView*>(copyFrame->GetActiveView());
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, view);
  WINDOWPLACEMENT after;
  ASSERT_TRUE(copyFrame->GetWindowPlacement(&after));
  EXPECT_EQ(after.rcNormalPosition.left, before.rcNormalPosition.left + 10);
  EXPECT_EQ(after.rcNormalPosition.top, before.rcNormalPosition.top + 10);
  EXPECT_EQ(copy->FirstRecord(), view->FirstRecord());
  EXPECT_EQ(copyFrame->GetWindowText().str(), "Trace2 : run.log");
}
