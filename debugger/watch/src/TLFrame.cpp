// The tree-list host frame: layout of header, tree and bar, the horizontal scroll, the
// header's clicks and drags, and the mouse's way to the tree.
#include "watch/TLFrame.h"

#include <algorithm>

#include "platform/ui/Scroll.h"

namespace {

// Lays out a header, a tree and a horizontal bar in one rectangle, and sends each mouse press to
// the part it falls on. ResetScrollBar is the centre: changes of size, column width or rows lead
// to it, and it sets the tree's rectangle, the bar's range and the offset together. Header
// position, tree offset and bar position are one value in three places, written by setOffset. A
// column drag runs from OnMouseMove to the tree's SetColumnWidth and returns through
// OnHeaderItemChanged.
constexpr int kDividerReach = 3;
constexpr COLORREF kBarTrack = RGB(230, 230, 230);
constexpr COLORREF kBarThumb = RGB(180, 180, 180);

bool inside(const RECT& r, CPoint p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

}  // namespace

void CTLFrame::CreateChildren(int width, int height, const LOGFONT& font, CTreeListOwner* owner) {
  m_rect = RECT{0, 0, width, height};
  m_fontHeader = font;
  m_wndTree.SetHost(this, owner);
  m_wndTree.SetFont(font);
  CDC dc;
  CFont f;
  if (f.CreateFontIndirect(&font)) dc.SelectObject(&f);
  // The header's height must be set before MoveWindow below, because ResetScrollBar places the top
  // of the tree with it. If the font cannot be created, the text is measured in the context's own
  // font.
  Header().m_nHeight = dc.GetTextExtent("A").cy + 4;
  Header().m_nLeft = 0;
  m_wndHorzBar = CTreeListBar{};
  MoveWindow(m_rect);
  m_wndTree.SortItems(0, TRUE, nullptr);
}

void CTLFrame::MoveWindow(const RECT& rect) {
  m_rect = rect;
  ResetScrollBar();
}

void CTLFrame::ResetScrollBar() {
  CNewTreeListCtrl& tree = m_wndTree;
  const int headerHeight = Header().m_nHeight;
  const bool vertical = tree.ScrollsVertically();
  const int treeWidth = Width() - (vertical ? kBarWidth : 0);
  const int total = tree.GetTotalWidth();
  CTreeListBar& bar = m_wndHorzBar;
  if (total > treeWidth) {
    bar.enabled = bar.visible = TRUE;
    tree.m_rcTree = RECT{0, headerHeight, treeWidth, Height() - kBarHeight};
    bar.rect = RECT{0, Height() - kBarHeight, treeWidth, Height()};
    bar.nMin = 0;
    // The range is the hidden width. With a tree 300 wide and columns totalling 420, nMax is 120,
    // and an old offset of -150 is pulled back to -120 by the next line.
    bar.nMax = total - treeWidth;
    setOffset(-std::min(-Header().m_nLeft, bar.nMax));
  } else {
    bar.enabled = bar.visible = FALSE;
    bar.nMin = bar.nMax = 0;
    tree.m_rcTree = RECT{0, headerHeight, treeWidth, Height()};
    // Once all columns fit there is nothing to scroll, so an offset left from a narrower frame
    // must go back to 0.
    setOffset(0);
  }
  // Setting the index to itself looks idle but clamps it again, since a new tree height changes
  // how many rows fit.
  tree.SetTopIndex(tree.GetTopIndex());
}

// The offset is zero or negative, the distance the content is moved to the left. The bar holds the
// same distance as a positive number.
void CTLFrame::setOffset(int offset) {
  m_wndTree.m_nHorzOffset = offset;
  m_wndHorzBar.nPos = -offset;
  Header().m_nLeft = offset;
}

void CTLFrame::OnHScroll(UINT code, int pos) {
  CTreeListBar& bar = m_wndHorzBar;
  if (!bar.enabled) return;
  const int page = m_wndTree.ClientWidth();
  int next = bar.nPos;
  switch (code) {
    case SB_LINELEFT: next -= kLine; break;
    case SB_LINERIGHT: next += kLine; break;
    case SB_PAGELEFT: next -= page; break;
    case SB_PAGERIGHT: next += page; break;
    case SB_THUMBTRACK:
    // A thumb position goes to the multiple of kLine above it: anything from 2 * kLine to 3 *
    // kLine - 1 gives 3 * kLine. Zero is kept apart so that the left end can be reached; the clamp
    // below handles the right end.
    case SB_THUMBPOSITION: next = pos == 0 ? 0 : (pos / kLine + 1) * kLine; break;
    case SB_TOP: next = 0; break;
    case SB_BOTTOM: next = bar.nMax; break;
    default: return;
  }
  setOffset(-std::clamp(next, 0, std::max(0, bar.nMax)));
}

void CTLFrame::OnHeaderClick(int column) {
  const int mark = Header().GetItemImage(column);
  // A mark of -1 is unsorted, 0 ascending and 1 descending. A first click gives 0, the next 1, the
  // next 0 again. The old mark has to be read before the loop clears the marks of all columns.
  const BOOL ascending = mark == -1 || mark == 1;
  for (int i = 0; i < Header().GetItemCount(); ++i) Header().SetItemImage(i, -1);
  Header().SetItemImage(column, ascending ? 0 : 1);
  m_wndTree.SortItems(column, ascending, nullptr);
  // SortItems orders one list of siblings, so each row with children needs its own call. The walk
  // ignores the expanded flag, which means collapsed branches are in order when they are opened.
  // The lambda receives itself as an argument in order to recurse.
  auto sortChildren = [&](auto&& self, const std::vector<std::unique_ptr<CWatchRow>>& rows) -> void {
    for (const auto& row : rows)
      if (!row->children.empty()) {
        m_wndTree.SortItems(column, ascending, row.get());
        self(self, row->children);
      }
  };
  sortChildren(sortChildren, m_wndTree.Rows().Roots());
}

void CTLFrame::OnHeaderItemChanged(int previousTotal) {
  // Whether the view stood at the right end must be noted before ResetScrollBar changes the range.
  const bool atEnd = m_wndHorzBar.enabled && m_wndHorzBar.nPos >= m_wndHorzBar.nMax;
  m_wndTree.RecalcTotalWidth();
  ResetScrollBar();
  const int total = m_wndTree.GetTotalWidth();
  // A view at the right end stays there when the columns shrink. With a client width of 300 and a
  // total going from 500 to 440, the offset becomes 300 - 440 = -140.
  if (total < previousTotal && atEnd && m_wndTree.ClientWidth() < total) setOffset(m_wndTree.ClientWidth() - total);
}

// Takes x in header coordinates, with the scroll offset already removed. For widths 100 and 55 the
// second edge is at 155, so x from 152 to 158 gives column 1. Where edges coincide, the lower
// column wins.
int CTLFrame::dividerAt(int x) const {
  int right = 0;
  for (int i = 0; i < m_wndTree.GetColumnCount(); ++i) {
    right += m_wndTree.GetColumnWidth(i);
    if (std::abs(x - right) <= kDividerReach) return i;
  }
  return -1;
}

int CTLFrame::itemAt(int x) const {
  int right = 0;
  for (int i = 0; i < m_wndTree.GetColumnCount(); ++i) {
    right += m_wndTree.GetColumnWidth(i);
    if (x < right) return i;
  }
  return -1;
}

CPoint CTLFrame::toTree(CPoint point) const {
  return CPoint(point.x - m_wndTree.m_rcTree.left, point.y - m_wndTree.m_rcTree.top);
}

void CTLFrame::OnLButtonDown(UINT flags, CPoint point) {
  if (point.y < Header().m_nHeight) {
    const int x = point.x - Header().m_nLeft;
    // Dividers are tried before columns, so a press close to an edge starts a resize and cannot
    // turn into a sorting click.
    if (const int column = dividerAt(x); column >= 0) {
      m_nDragColumn = column;
      m_nDragStartX = point.x;
      m_nDragStartWidth = m_wndTree.GetColumnWidth(column);
    } else
      Header().m_nPressed = itemAt(x);
    return;
  }
  if (m_wndHorzBar.visible && inside(m_wndHorzBar.rect, point)) {
    const int track = m_wndHorzBar.rect.right - m_wndHorzBar.rect.left;
    const int total = m_wndTree.GetTotalWidth();
    // The thumb's left edge is scaled from content to track: position 200 of a total of 600 on a
    // track of 300 gives 100. A press left of it pages left, any other press on the bar pages
    // right.
    const int thumbLeft = total > 0 ? m_wndHorzBar.nPos * track / total : 0;
    OnHScroll(point.x < thumbLeft ? SB_PAGELEFT : SB_PAGERIGHT, 0);
    return;
  }
  if (m_wndTree.ScrollsVertically() && point.x >= m_wndTree.m_rcTree.right) {
    // The vertical bar is split at its middle, wherever the thumb is: the upper half pages up, the
    // lower half down. A page is one row less than fits, which keeps one row in sight as a link.
    const int mid = (m_wndTree.m_rcTree.top + m_wndTree.m_rcTree.bottom) / 2;
    const int page = std::max(1, m_wndTree.GetVisibleCount() - 1);
    m_wndTree.SetTopIndex(m_wndTree.GetTopIndex() + (point.y < mid ? -page : page));
    return;
  }
  m_wndTree.OnLButtonDown(flags, toTree(point));
}

void CTLFrame::OnMouseMove(UINT, CPoint point) {
  if (m_nDragColumn < 0) return;
  // The width is worked out from the start of the drag, not from the last move, so clamping leaves
  // no drift. Starting at width 100 and x 200, x 90 gives 0, and moving back to x 150 gives 50.
  m_wndTree.SetColumnWidth(m_nDragColumn, std::max(0, m_nDragStartWidth + point.x - m_nDragStartX));
}

void CTLFrame::OnLButtonUp(UINT, CPoint point) {
  // A release that ends a drag stops here, so resizing does not also sort.
  if (m_nDragColumn >= 0) {
    m_nDragColumn = -1;
    return;
  }
  const int pressed = Header().m_nPressed;
  // The press is forgotten before the test, so a release elsewhere cancels it. Sorting needs press
  // and release on the same column.
  Header().m_nPressed = -1;
  if (pressed >= 0 && point.y < Header().m_nHeight && itemAt(point.x - Header().m_nLeft) == pressed)
    OnHeaderClick(pressed);
}

void CTLFrame::OnLButtonDblClk(UINT flags, CPoint point) {
  if (point.y < Header().m_nHeight || point.y >= m_wndTree.m_rcTree.bottom || point.x >= m_wndTree.m_rcTree.right)
    return;
  m_wndTree.OnLButtonDblClk(flags, toTree(point));
}

void CTLFrame::OnRButtonDown(UINT flags, CPoint point) {
  if (point.y >= m_wndTree.m_rcTree.top && point.y < m_wndTree.m_rcTree.bottom)
    m_wndTree.OnRButtonDown(flags, toTree(point));
}

void CTLFrame::OnMouseWheel(short delta) {
  // One notch of 120 moves three rows. Dividing by 40 directly lets a finer wheel move single
  // rows, one for each 40.
  m_wndTree.SetTopIndex(m_wndTree.GetTopIndex() - delta / 40);
}

void CTLFrame::paintBar(CDC& dc, int x, int y, const CTreeListBar& bar, bool horizontal) const {
  const RECT& r = bar.rect;
  dc.FillSolidRect(x + r.left, y + r.top, r.right - r.left, r.bottom - r.top, kBarTrack);
  if (!bar.enabled) return;
  const int track = horizontal ? r.right - r.left : r.bottom - r.top;
  const int whole = bar.Span() + track;
  // The thumb takes the share of the track that the view takes of the content. A track of 300 with
  // a span of 300 gives 300 * 300 / 600 = 150, and position 100 puts it at 150 * 100 / 300 = 50.
  // The floor of 12 keeps it visible over long content.
  const int thumb = std::max(12, track * track / std::max(1, whole));
  const int at = bar.Span() > 0 ? (track - thumb) * bar.nPos / bar.Span() : 0;
  if (horizontal)
    dc.FillSolidRect(x + r.left + at, y + r.top + 3, thumb, r.bottom - r.top - 6, kBarThumb);
  else
    dc.FillSolidRect(x + r.left + 3, y + r.top + at, r.right - r.left - 6, thumb, kBarThumb);
}

void CTLFrame::Paint(CDC& dc, int x, int y) const {
  dc.FillSolidRect(x, y, Width(), Height(), RGB(255, 255, 255));
  m_wndTree.Paint(dc, x + m_wndTree.m_rcTree.left, y + m_wndTree.m_rcTree.top);
  m_wndTree.PaintHeader(dc, x + Header().m_nLeft, y);
  if (m_wndHorzBar.visible) paintBar(dc, x, y, m_wndHorzBar, true);
  if (m_wndTree.ScrollsVertically()) {
    // No vertical bar is stored; it is built for each paint from the tree's top index. Rows are
    // multiplied by the row height because paintBar adds the span to a track measured in pixels.
    CTreeListBar vertical;
    const RECT& t = m_wndTree.m_rcTree;
    vertical.rect = RECT{t.right, t.top, t.right + kBarWidth, t.bottom};
    vertical.enabled = TRUE;
    vertical.nMax = std::max(0, static_cast<int>(m_wndTree.VisibleRows().size()) - m_wndTree.GetVisibleCount()) *
                    m_wndTree.RowHeight();
    vertical.nPos = m_wndTree.GetTopIndex() * m_wndTree.RowHeight();
    paintBar(dc, x, y, vertical, false);
  }
}
