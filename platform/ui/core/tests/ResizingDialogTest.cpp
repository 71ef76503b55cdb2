// The resizing dialog's rules for anchored controls, and the dialog moving its controls
// when its window changes size (with the rectangles a window would give).
#include <gtest/gtest.h>

#include <map>

#include "platform/ui/ControlKitDialog.h"
#include "platform/ui/ResizingDialog.h"
#include "platform/ui/ScriptedUiService.h"

namespace {

std::string textOf(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," + std::to_string(r.bottom);
}

// Puts the window at 50,40 and not at the origin, so a rule that used screen positions where it
// needs widths and heights would give wrong numbers.
RECT windowOf(LONG width, LONG height) { return RECT{50, 40, 50 + width, 40 + height}; }

}  // namespace

TEST(ResizingDialog, AnchoredControlsFollowTheirModes) {
  // Control rectangles are relative to the dialog. In mode 5 the left edge goes from 100 of 300 to
  // 200 of 600, while the right edge adds the growth of 300 to 150 and ends at 450. In vertical
  // mode 3 the top is 50 * 350 / 200 = 87.5, cut to 87, and the height of 20 is kept.
  struct Case {
    const char* name;
    int horz, vert;
    RECT control;
    LONG fromWidth, fromHeight, toWidth, toHeight;
    RECT expected;
  } cases[] = {
      {"mode 3 keeps the left edge's proportion", 3, 0, {100, 10, 150, 30}, 300, 200, 600, 200, {200, 10, 250, 30}},
      {"mode 3 truncates: 199, not 200", 3, 0, {100, 10, 150, 30}, 400, 200, 800, 200, {199, 10, 249, 30}},
      {"mode 4 keeps the right edge's proportion", 4, 0, {100, 10, 300, 30}, 400, 200, 600, 200, {100, 10, 450, 30}},
      {"mode 1 stretches with the right edge", 1, 1, {10, 10, 110, 60}, 300, 200, 350, 260, {10, 10, 160, 120}},
      {"mode 2 moves with the right and bottom edges", 2, 2, {250, 170, 290, 190}, 300, 200, 340, 230,
       {290, 200, 330, 220}},
      {"mode 5: proportional left, right edge follows", 5, 0, {100, 10, 150, 30}, 300, 200, 600, 200,
       {200, 10, 450, 30}},
      {"vertical mode 3 keeps the top's proportion", 0, 3, {10, 50, 60, 70}, 300, 200, 300, 350, {10, 87, 60, 107}},
      {"other modes change nothing", 7, 9, {10, 10, 20, 20}, 300, 200, 900, 900, {10, 10, 20, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RECT from = windowOf(c.fromWidth, c.fromHeight), to = windowOf(c.toWidth, c.toHeight);
    // The anchor is taken at the old size and must be made with the same window rectangle that the
    // move starts from.
    ResizeAnchor anchor = MakeResizeAnchor(1, c.horz, c.vert, TRUE, c.control, from);
    EXPECT_EQ(textOf(MovedAnchorRect(anchor, from, to)), textOf(c.expected));
  }
}

namespace {

constexpr UINT kList = controlkit::kSymbols;

// A resizing dialog whose window and controls have the rectangles a layout gave them.
class CSizedDialog : public CResizingDialog {
 public:
  CSizedDialog() : CResizingDialog(controlkit::kDialogId) {}
  // Positions inside a 300 by 200 dialog; the grip fills its bottom right corner exactly.
  std::map<UINT, RECT> rects = {{kList, {10, 10, 210, 110}}, {IDOK, {150, 120, 210, 140}}, {IDC_SIZE_GRIP, {288, 188, 300, 200}}};
  std::vector<UINT> moved;
  BOOL OnInitDialog() override {
    // The base class goes first and adds the grip's own anchor, which is why the grip is at index
    // 0 and is moved before the others.
    CResizingDialog::OnInitDialog();
    AddControl(kList, 1, 1, TRUE);
    AddControl(IDOK, 2, 2, TRUE);
    // GetControlRect returns FALSE for this id, so no anchor is added and the count stays at
    // three.
    AddControl(99, 2, 2, TRUE);  // no such control
    return TRUE;
  }

 protected:
  // The opening size. It is the base for the anchors and becomes the smallest size the user can
  // drag to.
  BOOL GetDialogRect(RECT* rect) const override {
    *rect = windowOf(300, 200);
    return TRUE;
  }
  BOOL GetControlRect(UINT id, RECT* rect) const override {
    auto it = rects.find(id);
    if (it == rects.end()) return FALSE;
    *rect = it->second;
    return TRUE;
  }
  // Keeps the order of the moves and stores the new rectangle, so later lookups see where the
  // control went.
  void MoveControlWindow(UINT id, const RECT& rect) override {
    moved.push_back(id);
    rects[id] = rect;
  }
};

}  // namespace

TEST(ResizingDialog, ASizeChangeMovesWhatChangedAndTheOpeningSizeIsTheLeast) {
  controlkit::CKitResources resources;
  CScriptedUiService ui;
  CSizedDialog dialog;
  EXPECT_EQ(dialog.GetMinTrackSize().cx, 0) << "no limit before the initialisation";
  ASSERT_TRUE(dialog.Create(controlkit::kDialogId));
  EXPECT_EQ(dialog.GetMinTrackSize().cx, 300);
  EXPECT_EQ(dialog.GetMinTrackSize().cy, 200);
  ASSERT_EQ(dialog.m_Anchors.size(), 3u) << "the grip, the list and OK";
  EXPECT_EQ(dialog.m_Anchors[0].nID, IDC_SIZE_GRIP);

  // The window grows by 100 and 50. The list stretches, its right edge going from 210 to 310 and
  // its bottom from 110 to 160; OK keeps its size and shifts from 150,120 to 250,170.
  dialog.OnWindowResized(windowOf(400, 250));
  EXPECT_EQ(dialog.moved, (std::vector<UINT>{IDC_SIZE_GRIP, kList, IDOK}));
  EXPECT_EQ(textOf(dialog.rects[kList]), "10,10,310,160");
  EXPECT_EQ(textOf(dialog.rects[IDOK]), "250,170,310,190");
  EXPECT_EQ(textOf(dialog.rects[IDC_SIZE_GRIP]), "388,238,400,250");
  // Only the height changes: a control anchored to the right edge alone stays put.
  dialog.moved.clear();
  // Added by hand, with the dialog's present window rectangle as its base. Its mode is 1 across
  // and 0 down, so a change of height leaves its rectangle as it was and its id must not appear
  // among the moved ones.
  dialog.m_Anchors.push_back(MakeResizeAnchor(IDOK + 1, 1, 0, FALSE, RECT{0, 0, 10, 10}, dialog.m_rcWindow));
  dialog.OnWindowResized(windowOf(400, 300));
  EXPECT_EQ(dialog.moved, (std::vector<UINT>{IDC_SIZE_GRIP, kList, IDOK}));
}
