// The interrupt window's grid: rows set by the height, columns by the width, the buttons
// column by column, and the cell a point falls in.
#include <gtest/gtest.h>

#include "interrupt/InterruptLayout.h"

TEST(InterruptLayout, TheGridFollowsTheClientArea) {
  const CSize button{100, 24};
  struct Case {
    const char* name;
    int visible;
    CSize client;
    InterruptGrid kept;
    bool changed;
    InterruptGrid grid;
    CSize frameClient;
  } cases[] = {
      {"ten buttons three high", 10, {150, 72}, {0, 0}, true, {4, 3}, {400, 72}},
      {"the same height, a width of two columns", 10, {200, 72}, {4, 3}, true, {2, 5}, {200, 120}},
      {"nothing changes", 10, {400, 72}, {4, 3}, false, {4, 3}, {0, 0}},
      {"less than a button high is one row", 3, {500, 10}, {0, 0}, true, {3, 1}, {300, 24}},
      {"no button shrinks to one", 0, {500, 300}, {2, 2}, true, {0, 0}, {100, 24}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const InterruptLayout layout = LayOutInterruptButtons(c.visible, c.client, button, c.kept);
    EXPECT_EQ(layout.changed, c.changed);
    EXPECT_EQ(layout.grid.columns, c.grid.columns);
    EXPECT_EQ(layout.grid.rows, c.grid.rows);
    if (!c.changed) continue;
    EXPECT_EQ(layout.client.cx, c.frameClient.cx);
    EXPECT_EQ(layout.client.cy, c.frameClient.cy);
  }
  // Ten in three rows: buttons 1 to 3 fill the first column, button 10 stands alone in
  // the fourth.
  const InterruptLayout ten = LayOutInterruptButtons(10, {150, 72}, button, {});
  ASSERT_EQ(ten.cells.size(), 10u);
  EXPECT_EQ(ten.cells[2].left, 0);
  EXPECT_EQ(ten.cells[2].top, 48);
  EXPECT_EQ(ten.cells[9].left, 300);
  EXPECT_EQ(ten.cells[9].top, 0);
  // The third button of the second column is the sixth visible one.
  EXPECT_EQ(InterruptGridIndexAt({150, 60}, button, 3), 5);
}
