/*
 * Computes the rectangles for cascading and tiling a number of windows within an area, as pure
 * arithmetic on its arguments. The results come in window order, and a count of zero or less gives
 * an empty list.
 */
#include "platform/ui/MDIArrange.h"

#include <algorithm>
#include <cmath>

std::vector<RECT> CascadeRects(const RECT& area, int count, int step) {
  std::vector<RECT> rects;
  if (count <= 0) return rects;
  LONG width = area.right - area.left, height = area.bottom - area.top;
  // Windows shrink to make room for the steps, but not below half the area. In 800 x 600 with step
  // 24, 5 windows are 704 x 504, while 20 windows stop at 400 x 300.
  LONG w = std::max(width - step * (count - 1), width / 2);
  LONG h = std::max(height - step * (count - 1), height / 2);
  // The number of steps that fit before the run starts again at the corner. For those 20 windows
  // it is min(400, 300) / 24 + 1 = 13, so the fourteenth has offset 0. A step of zero or less
  // would break the division, hence the other branch.
  LONG runLength = step > 0 ? std::max<LONG>(1, std::min(width - w, height - h) / step + 1) : count;
  for (int i = 0; i < count; ++i) {
    LONG offset = step * (i % runLength);
    rects.push_back({area.left + offset, area.top + offset, area.left + offset + w, area.top + offset + h});
  }
  return rects;
}

std::vector<RECT> TileRects(const RECT& area, int count, bool sideBySide) {
  std::vector<RECT> rects;
  if (count <= 0) return rects;
  // Up to three windows get a line each. Five give ceil(sqrt(5)) = 3 lines with perLine 1 and
  // longer 2, so the lines hold 1, 2 and 2.
  int lines = count <= 3 ? count : static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
  int perLine = count / lines, longer = count % lines;  // the last `longer` lines hold one more
  // Along the lines (columns when side by side) and across them, in the area's own axes.
  LONG along = sideBySide ? area.right - area.left : area.bottom - area.top;
  LONG across = sideBySide ? area.bottom - area.top : area.right - area.left;
  for (int line = 0; line < lines; ++line) {
    int cells = perLine + (line >= lines - longer ? 1 : 0);
    // Multiplying before dividing makes neighbours share an edge and the last one reach the
    // border: 100 over 3 lines is cut at 0, 33, 66 and 100.
    LONG a0 = along * line / lines, a1 = along * (line + 1) / lines;
    for (int cell = 0; cell < cells; ++cell) {
      LONG c0 = across * cell / cells, c1 = across * (cell + 1) / cells;
      if (sideBySide)
        rects.push_back({area.left + a0, area.top + c0, area.left + a1, area.top + c1});
      else
        rects.push_back({area.left + c0, area.top + a0, area.left + c1, area.top + a1});
    }
  }
  return rects;
}
