// The host frame of the tree-list control: the header on top, the tree below it and a
// horizontal scroll bar under the tree. The tree never scrolls sideways itself: the frame
// moves the picture by giving the control a horizontal offset and moves the header with
// it. The frame lays its three parts out in its own rectangle, draws its scroll bars and
// sends the mouse to the part under it: a header item's click sorts by its column, a drag
// of the line between two items sets the left one's width.
#pragma once

#include "watch/TreeListCtrl.h"

// The ids of the three parts.
constexpr UINT kTreeListHeaderId = 337;
constexpr UINT kTreeListTreeId = 373;
constexpr UINT kTreeListBarId = 377;

// A scroll bar the frame draws: its rectangle in the frame, range and position.
struct CTreeListBar {
  RECT rect{};
  BOOL enabled = FALSE;
  BOOL visible = FALSE;
  int nMin = 0;
  int nMax = 0;
  int nPos = 0;
  int Span() const { return nMax - nMin; }
};

class CTLFrame {
 public:
  // The system's measures of a scroll bar: a vertical one's width, a horizontal one's height.
  static constexpr int kBarWidth = 16;
  static constexpr int kBarHeight = 16;
  // A line of the horizontal scroll bar.
  static constexpr int kLine = 6;

  CNewTreeListCtrl& Tree() { return m_wndTree; }
  CNewHeaderCtrl& Header() { return m_wndTree.Header(); }
  const CNewHeaderCtrl& Header() const { return m_wndTree.Header(); }
  CTreeListBar& HorzBar() { return m_wndHorzBar; }
  const LOGFONT& HeaderFont() const { return m_fontHeader; }

  // Makes the header, the tree and the bar in the frame's rectangle (w by h), the header
  // in the watch font; the owner hears the control's calls.
  void CreateChildren(int width, int height, const LOGFONT& font, CTreeListOwner* owner);
  // The frame moved to (or was sized to) the rectangle in its view.
  void MoveWindow(const RECT& rect);
  const RECT& Rect() const { return m_rect; }
  int Width() const { return m_rect.right - m_rect.left; }
  int Height() const { return m_rect.bottom - m_rect.top; }

  // Fits the bar to the total width after the rows or the columns changed.
  void ResetScrollBar();
  // A scroll of the horizontal bar (SB_ codes; pos for the thumb).
  void OnHScroll(UINT code, int pos);
  // The user clicked the header item of the column: sorted the other way.
  void OnHeaderClick(int column);
  // A header item changed its width.
  void OnHeaderItemChanged(int previousTotal);

  // Mouse input in frame coordinates.
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnRButtonDown(UINT flags, CPoint point);
  void OnMouseWheel(short delta);
  // TRUE while a column's width is dragged (the view keeps the mouse meanwhile).
  BOOL Dragging() const { return m_nDragColumn >= 0; }

  // Draws the three parts with the frame's top-left corner at x, y of the canvas.
  void Paint(CDC& dc, int x, int y) const;

 private:
  void setOffset(int offset);
  // The header item whose right edge lies within a few pixels of x (header coordinates),
  // or -1.
  int dividerAt(int x) const;
  int itemAt(int x) const;
  CPoint toTree(CPoint point) const;
  void paintBar(CDC& dc, int x, int y, const CTreeListBar& bar, bool horizontal) const;

  RECT m_rect{};
  CNewTreeListCtrl m_wndTree;
  CTreeListBar m_wndHorzBar;
  LOGFONT m_fontHeader;
  int m_nDragColumn = -1;
  int m_nDragStartX = 0;
  int m_nDragStartWidth = 0;
};
