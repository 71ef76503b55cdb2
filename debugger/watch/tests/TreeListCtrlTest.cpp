// The tree-list control and its host frame without a window: column texts, the order
// of the header's sorts, deleting subtrees, clicks by column count, the keys the watch
// takes while the target runs, and the horizontal scroll's bounds.
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Scroll.h"
#include "watch/TLFrame.h"

namespace {

// Writes one word per call, so a test can compare the order and number of commands in one go.
// OnKeyDown is recorded as "apps" because that is the key the watch key test expects to arrive
// there.
struct RecordingOwner : CTreeListOwner {
  std::vector<std::string> calls;
  void OnLButtonDblClk(UINT, CPoint) override { calls.push_back("dblclk"); }
  void OnKeyDown(UINT, UINT, UINT) override { calls.push_back("apps"); }
  void OnTreeSysKeyDown(UINT, UINT, UINT) override { calls.push_back("syskey"); }
  void OnWatchAddItem() override { calls.push_back("add"); }
  void OnWatchDeleteItem() override { calls.push_back("delete"); }
  void OnWatchItemUp() override { calls.push_back("up"); }
  void OnWatchItemDown() override { calls.push_back("down"); }
};

// The member order matters: the application exists before the frame, the owner outlives the frame
// that holds its pointer, and the tree reference is bound after the frame it refers to.
struct Control {
  AppFixture f;
  RecordingOwner owner;
  CTLFrame frame;
  CNewTreeListCtrl& tree = frame.Tree();

  explicit Control(int columns = 5) {
    frame.CreateChildren(400, 300, LOGFONT{}, &owner);
    for (int i = 0; i < columns; ++i) tree.InsertColumn(i, "C", 0, 100);
    // Comes after the columns are inserted, because the bar's range follows from their total
    // width.
    frame.ResetScrollBar();
  }
  std::vector<std::string> labels(CWatchRow* parent = nullptr) {
    std::vector<std::string> texts;
    for (const auto& row : tree.Rows().Siblings(parent)) texts.push_back(row->texts[0].str());
    return texts;
  }
};

}  // namespace

TEST(TreeListCtrl, FieldsKeepTheOtherColumns) {
  Control c;
  CWatchRow* row = c.tree.InsertItem("count");
  EXPECT_EQ(c.tree.GetItemText(row, 2), "") << "a column never set reads empty";
  ASSERT_TRUE(c.tree.SetItemText(row, 3, "RAM"));
  EXPECT_EQ(c.tree.GetItemText(row, 0), "count");
  EXPECT_EQ(c.tree.GetItemText(row, 1), "");
  EXPECT_EQ(c.tree.GetItemText(row, 2), "");
  EXPECT_EQ(c.tree.GetItemText(row, 3), "RAM");

  CWatchRow* empty = c.tree.InsertItem("");
  ASSERT_TRUE(c.tree.SetItemText(empty, 1, "0x20"));
  EXPECT_EQ(c.tree.GetItemText(empty, 0), "");
  EXPECT_EQ(c.tree.GetItemText(empty, 1), "0x20");
  EXPECT_FALSE(c.tree.SetItemText(nullptr, 1, "x")) << "no row, nothing set";
  // Columns count from 0, so kWatchColumns is the first index out of range.
  EXPECT_FALSE(c.tree.SetItemText(row, kWatchColumns, "x"));
}

// A run of digits counts as one number, so x2 comes before x10. Letters compare without case: B1
// follows a9, although a plain byte comparison would put 'B' first. Equal numbers written
// differently still get a fixed order, x007 before x7. The descending result is the exact
// negative, so ties stay 0.
TEST(TreeListCtrl, AscendingOrderComparesNumbersAsNumbers) {
  struct Case {
    const char *first, *second;
    int ascending;
  } cases[] = {{"x2", "x10", -1}, {"abc", "abc5", -1}, {"a9", "b1", -1}, {"B1", "a9", 1},
               {"item", "ITEM", 0}, {"x10", "x10", 0},  {"x007", "x7", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " / " + c.second);
    EXPECT_EQ(CNewTreeListCtrl::CompareItems(c.first, c.second, TRUE), c.ascending);
    EXPECT_EQ(CNewTreeListCtrl::CompareItems(c.first, c.second, FALSE), -c.ascending);
  }
}

TEST(TreeListCtrl, TwoClicksOnAHeaderSortOneWayThenTheOther) {
  Control c;
  for (const char* name : {"x10", "abc5", "x2", "abc"}) {
    CWatchRow* row = c.tree.InsertItem(name);
    // Column 1 has just two different texts, so rows tie there. That is why its descending sort is
    // checked by the first letter of the top row and not by the full order.
    c.tree.SetItemText(row, 1, name[0] == 'x' ? "b" : "a");
  }
  CWatchRow* parent = c.tree.Rows().Roots()[0].get();
  // Inserted in the order that a plain text sort would give when descending (m2, m10, m1), so the
  // expected m10, m2, m1 needs both a real sort of the children and a comparison by number.
  c.tree.InsertItem("m2", parent);
  c.tree.InsertItem("m10", parent);
  c.tree.InsertItem("m1", parent);
  // Image 0 marks ascending, 1 descending and -1 a column that is not sorted.
  EXPECT_EQ(c.frame.Header().GetItemImage(0), 0) << "column 0 starts ascending";
  EXPECT_EQ(c.frame.Header().GetItemImage(1), -1);

  c.frame.OnHeaderClick(0);
  EXPECT_EQ(c.labels(), (std::vector<std::string>{"x10", "x2", "abc5", "abc"})) << "its first click sorts descending";
  EXPECT_EQ(c.labels(parent), (std::vector<std::string>{"m10", "m2", "m1"})) << "child rows are sorted too";
  EXPECT_EQ(c.frame.Header().GetItemImage(0), 1);
  c.frame.OnHeaderClick(0);
  EXPECT_EQ(c.labels(), (std::vector<std::string>{"abc", "abc5", "x2", "x10"}));
  EXPECT_EQ(c.frame.Header().GetItemImage(0), 0);

  c.frame.OnHeaderClick(1);
  EXPECT_EQ(c.frame.Header().GetItemImage(1), 0) << "another column's first click sorts ascending";
  EXPECT_EQ(c.frame.Header().GetItemImage(0), -1);
  c.frame.OnHeaderClick(1);
  EXPECT_EQ(c.labels()[0].front(), 'x');
  EXPECT_EQ(c.frame.Header().GetItemImage(1), 1);
}

TEST(TreeListCtrl, DeletingARowDeletesItsSubtree) {
  Control c;
  CWatchRow* first = c.tree.InsertItem("s");
  CWatchRow* member = c.tree.InsertItem("s.a", first);
  CWatchRow* inner = c.tree.InsertItem("s.a.x", member);
  // The tree takes ownership of the nodes. They sit on the top row and on the deepest one, so the
  // deletion has nodes to release at both ends of the subtree.
  c.tree.SetItemNode(inner, std::make_unique<CWatchItemNode>());
  c.tree.SetItemNode(first, std::make_unique<CWatchItemNode>());
  c.tree.InsertItem("t");
  // The selection is two levels below the deleted row, so clearing it takes more than a comparison
  // with that row. It becomes null rather than moving on to "t".
  c.tree.SelectItem(inner);
  ASSERT_TRUE(c.tree.DeleteItem(first));
  EXPECT_EQ(c.labels(), (std::vector<std::string>{"t"}));
  EXPECT_EQ(c.tree.GetSelectedItem(), nullptr) << "the selection went with the subtree";
  CWatchRow stranger;
  EXPECT_FALSE(c.tree.DeleteItem(&stranger)) << "a row of no tree deletes nothing";
  EXPECT_EQ(c.tree.Rows().CountRoots(), 1);
}

TEST(TreeListCtrl, ClicksByColumnCount) {
  struct Case {
    const char* name;
    int columns;
    int x;
    bool selects, expands;
  } cases[] = {
      {"no columns: a click anywhere selects, the button still expands", 0, CNewTreeListCtrl::kIndent / 2, true, true},
      {"no columns: far right selects", 0, 300, true, false},
      {"five columns: the button expands", 5, CNewTreeListCtrl::kIndent / 2, true, true},
      {"five columns: beyond column 0 only selects", 5, 150, true, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Control c(k.columns);
    CWatchRow* row = c.tree.InsertItem("s");
    c.tree.InsertItem("s.a", row);
    // Half a row height down hits the middle of the first row. Half an indent across is on its
    // expand button, and with columns 100 wide x = 150 falls in column 1. The child inserted above
    // gives the row something to expand.
    c.tree.OnLButtonDown(0, CPoint(k.x, c.tree.RowHeight() / 2));
    EXPECT_EQ(c.tree.GetSelectedItem() == row, k.selects);
    EXPECT_EQ(row->expanded == TRUE, k.expands);
  }
}

TEST(TreeListCtrl, OneColumnPaintsRowsFromTheLabel) {
  for (int columns : {1, 2}) {
    SCOPED_TRACE(columns);
    Control c(columns);
    if (columns == 2) c.tree.SetColumnWidth(0, 10);  // narrower than a child's label indent
    CWatchRow* row = c.tree.InsertItem("s");
    CWatchRow* child = c.tree.InsertItem("s.a", row);
    c.tree.Expand(row, TVE_EXPAND);
    c.tree.SelectItem(child);
    CRecordingDC dc;
    c.tree.Paint(dc, 0, 0);
    // The child sits one level below the root, so its label starts two indents in. With one column
    // the selection fill starts there; with two it starts at 10, the right edge of the narrowed
    // column 0.
    const int label = 2 * CNewTreeListCtrl::kIndent;
    bool found = false;
    // The child is the second visible row, so its fill has its top at one row height. Empty
    // rectangles are passed over, and the flag keeps the test from succeeding when no fill matches
    // at all.
    for (const DrawnItem& item : dc.Record().items)
      if (item.kind == DrawnItem::Kind::Fill && item.rect.top == c.tree.RowHeight() && item.rect.left < item.rect.right) {
        EXPECT_EQ(item.rect.left, columns < 2 ? label : 10);
        found = true;
      }
    EXPECT_TRUE(found) << "the selected row is filled";
  }
}

TEST(TreeListCtrl, TheWatchKeysDoNothingWhileTheTargetRunsOrIsBusy) {
  struct Case {
    const char* name;
    BOOL running, stepping, busy;
  } cases[] = {{"idle", 0, 0, 0}, {"running", 1, 0, 0}, {"stepping", 0, 1, 0}, {"busy", 0, 0, 1}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Control c;
    for (const char* name : {"a", "b", "c"}) c.tree.InsertItem(name);
    c.f.app->m_bRunning = k.running;
    c.f.app->m_bStepping = k.stepping;
    c.f.app->m_bBusy = k.busy;
    const bool idle = !(k.running || k.stepping || k.busy);
    c.tree.SelectItem(c.tree.GetRootItem());
    c.tree.OnKeyDown(VK_DOWN, 1, 0);
    EXPECT_EQ(c.tree.GetSelectedItem()->texts[0], idle ? "b" : "a") << "Down moves only when idle";
    for (UINT key : {UINT(VK_INSERT), UINT(VK_DELETE), UINT(VK_APPS)}) c.tree.OnKeyDown(key, 1, 0);
    // With Shift down, Up and Down stop moving the selection and become the item up and item down
    // commands. Shift is released again so that End and the next case see plain keys.
    AfxKeyWentDown(VK_SHIFT);
    c.tree.OnKeyDown(VK_UP, 1, 0);
    c.tree.OnKeyDown(VK_DOWN, 1, 0);
    AfxKeyWentUp(VK_SHIFT);
    const std::vector<std::string> all = {"add", "delete", "apps", "up", "down"};
    EXPECT_EQ(c.owner.calls, idle ? all : std::vector<std::string>());
    c.tree.OnKeyDown(VK_END, 1, 0);
    EXPECT_EQ(c.tree.GetSelectedItem()->texts[0], "c") << "other keys move in any state";
    c.tree.OnSysKeyDown(VK_F10, 1, 0);
    // In the three states that are not idle the record was empty until now, so this also shows
    // that system keys reach the owner while the target runs or is busy.
    EXPECT_EQ(c.owner.calls.back(), "syskey");
  }
}

TEST(TreeListCtrl, TheHorizontalBarFollowsTheTotalWidth) {
  Control c;  // five columns of 100 in a frame 400 wide
  EXPECT_EQ(c.tree.GetTotalWidth(), 500);
  ASSERT_TRUE(c.frame.HorzBar().enabled);
  // The limit is the width that does not fit: 500 - 400 = 100. The tree keeps its offset negative,
  // so the right end is at -100.
  EXPECT_EQ(c.frame.HorzBar().nMax, 100);
  c.frame.OnHScroll(SB_PAGERIGHT, 0);
  EXPECT_EQ(c.tree.m_nHorzOffset, -100) << "bounded by the bar's limit";
  EXPECT_EQ(c.frame.Header().m_nLeft, -100) << "the header moves with the picture";
  // 13 lies between the line positions 12 and 18 and ends at 18.
  c.frame.OnHScroll(SB_THUMBTRACK, 13);
  EXPECT_EQ(c.tree.m_nHorzOffset, -18) << "thumb positions go by lines of 6";
  // The total drops to 410 and the limit to 10, so the old offset of -18 would be past the end and
  // has to be pulled back. The next change brings the total to 320, less than the frame, and the
  // offset returns to 0.
  c.tree.SetColumnWidth(4, 10);
  EXPECT_EQ(c.tree.GetTotalWidth(), 410);
  EXPECT_EQ(c.frame.HorzBar().nMax, 10);
  EXPECT_GE(c.tree.m_nHorzOffset, -10);
  c.tree.SetColumnWidth(3, 10);
  EXPECT_FALSE(c.frame.HorzBar().visible) << "everything fits";
  EXPECT_EQ(c.tree.m_nHorzOffset, 0);
  EXPECT_EQ(c.tree.GetColumnWidth(7), 0) << "no such column";
  EXPECT_EQ(c.tree.GetColumnAlign(7), 0);
}
