// Points, sizes and rectangles of window coordinates, over the layouts of WinTypes.h.
#pragma once

#include "platform/ui/WinTypes.h"

struct CPoint : POINT {
  CPoint() = default;
  CPoint(LONG px, LONG py) : POINT{px, py} {}
  // Not explicit, so a plain POINT converts by itself, also in a comparison with a CPoint.
  CPoint(POINT p) : POINT(p) {}
  friend bool operator==(const CPoint& a, const CPoint& b) { return a.x == b.x && a.y == b.y; }
};

struct CSize {
  LONG cx = 0;
  LONG cy = 0;
  friend bool operator==(const CSize& a, const CSize& b) { return a.cx == b.cx && a.cy == b.cy; }
};

struct CRect : RECT {
  CRect() = default;
  CRect(LONG l, LONG t, LONG r, LONG b) : RECT{l, t, r, b} {}
  CRect(const RECT& r) : RECT(r) {}
  // Nothing is normalised: left 10 and right 4 give -6.
  LONG Width() const { return right - left; }
  LONG Height() const { return bottom - top; }
  bool IsRectEmpty() const { return right <= left || bottom <= top; }
  // Right and bottom edges are outside: (0, 0, 10, 10) holds (9, 9) but not (10, 9), so adjoining
  // rectangles share no point.
  bool PtInRect(POINT p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  // Compares edges, so two empty rectangles can differ.
  friend bool operator==(const CRect& a, const CRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
  }
};
