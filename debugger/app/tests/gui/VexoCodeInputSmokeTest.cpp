// The code windows' mouse, keys, menus and find on the simulator with call.c, through the
// toolkit's events: a double click on result highlights it, a drag selects part of a line
// and Ctrl+C copies exactly that; the right-click menu greys what the cursor line rules
// out; Ctrl+F finds the first call of square, F3 the next, Shift+F3 goes back; a missing
// word says so; a disassembly search shows "Finding matches" until Stop.
#include <gtest/gtest.h>

#include <algorithm>

#include "SimulatorOnScreen.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/ViewTesting.h"
#include "source/CodeFind.h"
#include "source/DasmView.h"
#include "source/SourceDoc.h"
#include "source/SourceView.h"

namespace {

// The client point of a cell of the line, which must be in view.
CPoint cellOf(CSourceView& view, int line, int column, int dx = 1) {
  return CPoint(view.TextStart() + column * view.CharWidth() + dx,
                (line - view.GetTopLine()) * view.GetLineHeight() + view.GetLineHeight() / 2);
}

// The scripted service, with the toolkit's events handled at each pump of a long
// operation and an action of the test at a pump.
struct TurningUi : CScriptedUiService {
  std::function<void(int)> onPump;
  void PumpPending() override {
    CScriptedUiService::PumpPending();
    RunUntil([] { return true; }, 1000);
    if (onPump) onPump(Pumps());
  }
};

}  // namespace

TEST(VexoCodeInputSmoke, SelectionCopyMenusAndFindInTheCodeWindows) {
  SimulatorOnScreen s;
  ASSERT_TRUE(s.ready);
  auto* view = dynamic_cast<CSourceView*>(s.OpenCallSource());
  ASSERT_NE(view, nullptr);
  CSourceView::FindState() = FindRequest{};
  CDasmView::FindState() = FindRequest{};
  int resultColumn = 0;
  const int weighLine = SimulatorOnScreen::LineOf(*view, "result = weigh(10, 4, 2);", &resultColumn);
  ASSERT_GT(weighLine, 0);
  view->ScrollToLine(weighLine + 1, TRUE, TRUE);
  ASSERT_TRUE(RunUntilIdle(&s.frame()));

  // A double click on result highlights the word.
  view->CanvasMouse(WM_LBUTTONDOWN, MK_LBUTTON, cellOf(*view, weighLine, resultColumn + 2));
  view->CanvasMouse(WM_LBUTTONUP, 0, cellOf(*view, weighLine, resultColumn + 2));
  view->CanvasMouse(WM_LBUTTONDBLCLK, MK_LBUTTON, cellOf(*view, weighLine, resultColumn + 2));
  view->CanvasMouse(WM_LBUTTONUP, 0, cellOf(*view, weighLine, resultColumn + 2));
  EXPECT_TRUE(view->m_bHighlight);
  EXPECT_EQ(view->m_strHighlight, "result");

  // A drag over "weigh(10" and Ctrl+C: exactly that text on the clipboard.
  const int weigh = resultColumn + 9;
  view->CanvasMouse(WM_LBUTTONDOWN, MK_LBUTTON, cellOf(*view, weighLine, weigh, 0));
  view->CanvasMouse(WM_MOUSEMOVE, MK_LBUTTON, cellOf(*view, weighLine, weigh + 8, 0));
  view->CanvasMouse(WM_LBUTTONUP, 0, cellOf(*view, weighLine, weigh + 8));
  EXPECT_EQ(view->m_strHighlight, "weigh(10");
  PressKeyInView(*view, 'C', FCONTROL);
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  CString copied;
  ASSERT_TRUE(ReadClipboardText(&copied));
  EXPECT_EQ(copied, "weigh(10");

  // The right-click menu on a line without code: what needs code is greyed.
  std::vector<NativeMenuItem> shown;
  AnswerPopupMenus([&](const std::vector<NativeMenuItem>& items) {
    shown = items;
    return 0u;
  });
  const int braceLine = weighLine - 1;  // "{" of main
  ClickInView(*view, cellOf(*view, braceLine, 0), true);
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  AnswerPopupMenus(nullptr);
  auto enabled = [&](int id) {
    for (const NativeMenuItem& i : shown)
      if (i.id == id) return i.enabled;
    ADD_FAILURE() << "no item " << id;
    return false;
  };
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(view->GetCursorLine(), braceLine);
  EXPECT_FALSE(enabled(32831)) << "Execute to cursor without code";
  EXPECT_FALSE(enabled(32836));
  EXPECT_FALSE(enabled(33011));
  EXPECT_TRUE(enabled(33008));
  EXPECT_TRUE(enabled(32834));

  // Ctrl+F for square (the last search of the history stands in the field), F3, Shift+F3.
  s.app->WriteProfileString(kSourceSearchSection, "SearchText0", "square");
  view->ScrollToLine(1, FALSE, TRUE);
  bool clicked = false;
  CallSoon([&] {
    if (!RunUntil([] { return ReadNativeBox("Find String").shown; })) return;
    clicked = ClickNativeBoxButton("Find String", "Find Next");
  });
  // Ctrl+F's command, run as the accelerator runs it (the dialog is modal at once).
  ASSERT_TRUE(s.frame().RunCommand(kEditFindCommand));
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  EXPECT_TRUE(clicked);
  const int squareHead = SimulatorOnScreen::LineOf(*view, "int square(int x)");
  EXPECT_EQ(view->GetCursorLine(), squareHead);
  EXPECT_EQ(view->m_strHighlight, "square");
  PressKeyInView(*view, VK_F3, 0);
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  const int twiceLine = SimulatorOnScreen::LineOf(*view, "twice = square(result) + square(3);");
  EXPECT_EQ(view->GetCursorLine(), twiceLine);
  const int firstCall = view->m_nFindColumn;
  PressKeyInView(*view, VK_F3, 0);
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  EXPECT_EQ(view->GetCursorLine(), twiceLine);
  EXPECT_GT(view->m_nFindColumn, firstCall) << "the second call in the same line";
  PressKeyInView(*view, VK_F3, FSHIFT);
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  EXPECT_EQ(view->GetCursorLine(), twiceLine);
  EXPECT_EQ(view->m_nFindColumn, firstCall);
  view->StartFind(FindRequest{"nowhere_in_call", 0, 1, 1});
  ASSERT_FALSE(s.f.ui.Boxes().empty());
  EXPECT_EQ(s.f.ui.Boxes().back().text, "String not found");

  // A search of all code memory for a missing word: "Finding matches" until Stop.
  ChooseNativeMenuItem(s.frame(), 32787);  // View > Disassembly
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  auto* dasm = dynamic_cast<CDasmView*>(SimulatorOnScreen::FirstViewOf(g_pDasmTemplate));
  ASSERT_NE(dasm, nullptr);
  const DWORD cursor = dasm->LineAddress(dasm->CursorLine()).GetLinear();
  TurningUi ui;
  NativeBox finding;
  ui.onPump = [&](int pumps) {
    if (pumps != 20) return;
    finding = ReadNativeBox("Finding matches");
    ClickNativeBoxButton("Finding matches", "Stop");
  };
  dasm->StartFind(FindRequest{"nowhere_in_call", 0, 1, 1});
  EXPECT_TRUE(finding.shown);
  EXPECT_NE(std::find(finding.labels.begin(), finding.labels.end(), "Finding matches..."), finding.labels.end());
  EXPECT_LE(ui.Pumps(), 22) << "the click on Stop ended the search at the next pump";
  EXPECT_TRUE(ui.Boxes().empty()) << "a stopped search says nothing";
  EXPECT_EQ(dasm->LineAddress(dasm->CursorLine()).GetLinear(), cursor);
  EXPECT_EQ(s.app->m_pFindingDialog, nullptr);

  static_cast<CMDIChildWnd*>(view->GetParentFrame())->MDIActivate();
  view->ScrollToLine(twiceLine + 1, FALSE, TRUE);
  view->StartFind(FindRequest{"square", 1, 1, 1});
  view->Invalidate();
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  EXPECT_FALSE(SaveScreenshot(s.frame(), "VexoCodeInputSmoke").empty());
}
