/*
 * Turns a button count and a client size into rows, columns and cells, and a point back into a
 * button number, by arithmetic alone, with no window and no stored state.
 */
#include "interrupt/InterruptLayout.h"

#include <algorithm>

InterruptLayout LayOutInterruptButtons(int visible, CSize client, CSize button, InterruptGrid kept) {
  InterruptLayout layout;
  layout.grid = kept;
  if (visible <= 0 || button.cx <= 0 || button.cy <= 0) {
    layout.changed = true;
    layout.grid = {};
    layout.client = button;
    return layout;
  }
  int rows = std::max<int>(client.cy / button.cy, 1);
  int columns = 0;
  if (rows != kept.rows) {
    // Rounds up so that a last, partly filled column counts: 10 buttons in 4 rows give (10 + 3) /
    // 4 = 3 columns.
    columns = (visible + rows - 1) / rows;
  } else {
    columns = std::max<int>(client.cx / button.cx, 1);
    if (columns == kept.columns) return layout;
    rows = (visible + columns - 1) / columns;
  }
  layout.changed = true;
  for (int i = 0; i < visible; ++i) {
    const int c = i / rows, r = i % rows;
    layout.cells.push_back(RECT{c * button.cx, r * button.cy, (c + 1) * button.cx, (r + 1) * button.cy});
  }
  layout.grid = {columns, rows};
  layout.client = CSize{columns * button.cx, rows * button.cy};
  return layout;
}

int InterruptGridIndexAt(POINT at, CSize button, int rows) {
  if (button.cx <= 0 || button.cy <= 0) return 0;
  return static_cast<int>(at.x / button.cx) * rows + static_cast<int>(at.y / button.cy);
}
