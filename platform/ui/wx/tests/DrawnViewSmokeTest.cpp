// A view that draws itself standing up on the desktop: 200 numbered lines in a child frame
// with a heading bar, read back from what the real device context drew, moved by the
// scroll bar, the keys and the wheel, with its pop-up menu, the clipboard and a tool tip.
#include <gtest/gtest.h>

#include "platform/ui/Clipboard.h"
#include "platform/ui/Dc.h"
#include "platform/ui/NumberedLinesView.h"
#include "platform/ui/ViewTesting.h"
#include "SmokeDesktop.h"

TEST(DrawnViewSmoke, NumberedLinesStandUpScrollAndAnswerTheUser) {
  SmokeDesktop desktop;
  ASSERT_TRUE(desktop.ready);
  CMDIFrameWnd& main = desktop.main;
  CWinApp& app = desktop.app;
  CMultiDocTemplate docTemplate{kTestFrameId, RUNTIME_CLASS(CNumberedLinesDoc), RUNTIME_CLASS(CMDIChildWnd),
                                RUNTIME_CLASS(CNumberedLinesView)};
  CMDIChildWnd* child = desktop.open(docTemplate);
  ASSERT_NE(child, nullptr);
  child->SetWindowText("Numbered lines");
  child->MoveWindow(RECT{10, 10, 610, 410});
  auto* view = static_cast<CNumberedLinesView*>(child->GetActiveView());
  ASSERT_TRUE(RunUntilIdle(&main));
  app.OnIdle(0);  // the heading bar takes its font
  ASSERT_TRUE(RunUntilIdle(&main));

  EXPECT_EQ(ReadNativeChildHeading(*child), std::vector<std::string>{"No. Text"});
  CDrawRecord record;
  view->SetPaintRecord(&record);
  auto painted = [&] {
    record.Clear();
    RepaintNativeView(*view);
    return record.TextAtRow(0);
  };
  ASSERT_EQ(painted(), CNumberedLinesView::LineText(0));
  const int h = view->LineHeight();
  ASSERT_GT(view->RowsPerPage(), 3);
  EXPECT_EQ(record.TextAtRow(3 * h), CNumberedLinesView::LineText(3));
  std::string shot = SaveScreenshot(main, "DrawnViewSmoke");
  EXPECT_FALSE(shot.empty());

  // Each move as the model says, and the bar and the painted rows follow.
  const int page = view->RowsPerPage();
  ScrollNativeBar(*view, SB_LINEDOWN);
  EXPECT_EQ(view->TopLine(), 1);
  ScrollNativeBar(*view, SB_THUMBTRACK, 100);
  EXPECT_EQ(view->TopLine(), 100);
  PressKeyInView(*view, VK_NEXT, 0);
  EXPECT_EQ(view->TopLine(), 100 + page);
  TurnNativeWheel(*view, 2);
  EXPECT_EQ(view->TopLine(), 100 + page - 2 * CNumberedLinesView::kWheelLines);
  EXPECT_EQ(NativeScrollPos(*view), view->TopLine());
  EXPECT_EQ(painted(), CNumberedLinesView::LineText(view->TopLine()));

  // The pop-up menu: Copy greyed until a line is selected.
  std::vector<NativeMenuItem> shown;
  AnswerPopupMenus([&](const std::vector<NativeMenuItem>& items) {
    shown = items;
    return 0u;
  });
  ClickInView(*view, CPoint(20, h / 2), true);
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].label, "&Copy");
  EXPECT_FALSE(shown[0].enabled);
  EXPECT_TRUE(shown[2].enabled);
  ClickInView(*view, CPoint(20, h + h / 2));
  EXPECT_EQ(view->Selected(), view->TopLine() + 1);
  shown.clear();
  AnswerPopupMenus([&](const std::vector<NativeMenuItem>& items) {
    shown = items;
    return static_cast<UINT>(CNumberedLinesView::kMarkId);
  });
  ClickInView(*view, CPoint(20, h + h / 2), true);
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_TRUE(shown[0].enabled);
  EXPECT_EQ(view->Marked(), view->Selected()) << "the chosen command ran";
  AnswerPopupMenus(nullptr);

  // Ctrl+C puts the selected line on the clipboard.
  PressKeyInView(*view, 'C', FCONTROL);
  CString copied;
  ASSERT_TRUE(RunUntil([&] { return ReadClipboardText(&copied) && copied.str() == CNumberedLinesView::LineText(view->Selected()); }, 10000));

  // A tool tip over a hovered word.
  const int w = view->CharWidth();
  HoverInView(*view, CPoint(4 * w + w / 2, h / 2));
  ASSERT_TRUE(RunUntil([&] { return NativeToolTip(*view) == "alpha"; }, 10000));

  // While the target runs the frame can be neither sized nor maximised.
  bool sizing = false, maximising = false;
  child->ModifyStyle(WS_THICKFRAME | WS_MAXIMIZEBOX, 0);
  ASSERT_TRUE(NativeChildAllows(*child, &sizing, &maximising));
  EXPECT_FALSE(sizing);
  EXPECT_FALSE(maximising);
  WINDOWPLACEMENT before, after;
  child->GetWindowPlacement(&before);
  DragChildCorner(*child, 60, 40);
  DoubleClickChildCaption(*child);
  EXPECT_FALSE(child->IsZoomed());
  child->GetWindowPlacement(&after);
  EXPECT_EQ(after.rcNormalPosition.right, before.rcNormalPosition.right) << "no sizing while the border is off";
  child->ModifyStyle(0, WS_THICKFRAME | WS_MAXIMIZEBOX);
  NativeChildAllows(*child, &sizing, &maximising);
  EXPECT_TRUE(sizing && maximising);
  DragChildCorner(*child, 60, 40);
  child->GetWindowPlacement(&after);
  EXPECT_EQ(after.rcNormalPosition.right, before.rcNormalPosition.right + 60);
  DoubleClickChildCaption(*child);
  EXPECT_TRUE(child->IsZoomed());

  view->SetPaintRecord(nullptr);
  docTemplate.CloseAllDocuments(TRUE);
}
