// The interrupt window's grid of source buttons, computed apart from any window: the
// buttons fill it column by column, and the frame snaps to a whole grid after a resize.
#pragma once

#include <vector>

#include "platform/ui/Geometry.h"

struct InterruptGrid {
  int columns = 0;
  int rows = 0;
};

struct InterruptLayout {
  bool changed = false;     // false: the grid stays as it is, nothing moves
  InterruptGrid grid;       // the grid to keep
  std::vector<RECT> cells;  // one per visible button, in order (client coordinates)
  CSize client{};            // the client area the frame takes
};

// The layout of `visible` buttons of one size in a client area, after the grid kept from
// the last layout: a height that holds another number of rows sets the rows (and the
// columns follow), else a width that holds another number of columns sets the columns.
// With no button visible the client area is one button.
InterruptLayout LayOutInterruptButtons(int visible, CSize client, CSize button, InterruptGrid kept);

// The visible button at a client point of the grid: its number among the visible ones,
// counted column by column.
int InterruptGridIndexAt(POINT at, CSize button, int rows);
