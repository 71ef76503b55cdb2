// Where Cascade and Tile put the child frames, computed apart from any window so that the
// rules can be checked as tables. Rectangles are in desktop coordinates, the first for the
// active child.
#pragma once

#include <vector>

#include "platform/ui/WinTypes.h"

// Cascade: each window one step below and right of the one before, all of one size (the
// area less one step per further window, but at least half the area each way); a window
// whose corner would pass that point starts a new run at the top left.
std::vector<RECT> CascadeRects(const RECT& area, int count, int step);

// Tile: side by side (sideBySide) or one above the other; from four windows on a grid of
// ceil(sqrt(count)) columns (rows), the windows that do not fill the grid evenly making
// the last columns (rows) one taller.
std::vector<RECT> TileRects(const RECT& area, int count, bool sideBySide);
