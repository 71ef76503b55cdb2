// Painting the tree-list control: the tree's lines and buttons in the picture shifted by
// the horizontal offset, then every visible row's column texts, each cut with an ellipsis
// to its column's width. Only the rows that fit are drawn.
#include <algorithm>

#include "watch/TreeListCtrl.h"

namespace {

constexpr COLORREF kHighlight = RGB(49, 106, 197);
constexpr COLORREF kHighlightText = RGB(255, 255, 255);
constexpr COLORREF kLines = RGB(160, 160, 160);
constexpr COLORREF kHeaderFace = RGB(236, 236, 236);
constexpr COLORREF kHeaderEdge = RGB(160, 160, 160);
constexpr COLORREF kHeaderText = RGB(0, 0, 0);

// The longest head of the text that fits the width, with "..." when it was cut.
CString fitted(CDC& dc, const CString& text, int width) {
  // A text that already fits is returned whole. Otherwise one character at a time comes off the
  // end until the head and the dots fit together. When even the dots are too wide the result is
  // still "...".
  if (dc.GetTextExtent(text).cx <= width) return text;
  std::string s = text.str();
  while (!s.empty() && dc.GetTextExtent(CString((s + "...").c_str())).cx > width) s.pop_back();
  return CString((s + "...").c_str());
}

// Draws the text in the box [left, left + width) with the alignment (0 left, 2 centred,
// else right), vertically centred in a row of the height.
void drawAligned(CDC& dc, const CString& text, int left, int top, int width, int height, int align) {
  // The size is taken from the text after the cut, so centring and right alignment go by what is
  // really drawn. In a box 100 wide, a text 40 wide starts at left + 30 when centred and at left +
  // 60 when right-aligned.
  const CString shown = fitted(dc, text, width);
  const CSize size = dc.GetTextExtent(shown);
  int x = left;
  if (align == 2)
    x = left + (width - size.cx) / 2;
  else if (align != 0)
    x = left + width - size.cx;
  dc.TextOut(x, top + (height - size.cy) / 2, shown);
}

}  // namespace

void CNewTreeListCtrl::drawItemText(CDC& dc, const CString& text, int left, int top, int width, int align) const {
  // Four pixels at the right stay free, so that neighbouring columns don't touch: a column 50 wide
  // gives a box of 46. A column of 4 or less, or a negative width, draws nothing.
  const int right = left + width - 4;
  if (text.IsEmpty() || right <= left) return;
  drawAligned(dc, text, left, top, right - left, m_nRowHeight, align);
}

void CNewTreeListCtrl::paintRow(CDC& dc, int x, int y, HTREEITEM item, int top) const {
  const int label = labelLeft(item);
  const int col0 = GetColumnWidth(0);
  // With several columns the highlight starts at the label, but never right of the first column's
  // edge. A label indented past that edge would otherwise leave part of the second column without
  // highlight.
  const int left = m_nColumnCount < 2 ? label : std::min(label, col0);
  const RECT row{x + m_nHorzOffset + left, y + top, x + m_nHorzOffset + m_nTotalWidth, y + top + m_nRowHeight};
  const bool selected = item == m_pSelected;
  if (selected) {
    dc.FillSolidRect(row, kHighlight);
    dc.SetBkColor(kHighlight);
    dc.SetTextColor(kHighlightText);
  } else {
    // Paint has already filled the background, so an unselected row draws its text transparently.
    // Both branches set the text colour, because the device context carries it over from the row
    // drawn before.
    dc.SetBkMode(TRANSPARENT);
    dc.SetBkColor(m_crBack);
    dc.SetTextColor(m_crText);
  }
  const int rowTop = y + top;
  const int base = x + m_nHorzOffset;
  // The 2 pixels added on the left come off the width as well, so the right limit stays put: label
  // 38 and col0 200 give a start of 40 and a width of 160. A label beyond col0 makes the width
  // negative, and drawItemText then skips the text.
  drawItemText(dc, item->texts[0], base + label + 2, rowTop, col0 - label - 2, GetColumnAlign(0));
  int cx = 0;
  for (int i = 1; i < m_nColumnCount && i < kWatchColumns; ++i) {
    cx += GetColumnWidth(i - 1);
    drawItemText(dc, item->texts[i], base + cx, rowTop, GetColumnWidth(i), GetColumnAlign(i));
  }
}

void CNewTreeListCtrl::Paint(CDC& dc, int x, int y) const {
  const int width = ClientWidth(), height = ClientHeight();
  dc.FillSolidRect(x, y, width, height, m_crBack);
  const std::vector<HTREEITEM> rows = VisibleRows();
  // One row more than GetVisibleCount() is allowed, for a row cut off at the bottom. With 30 rows,
  // top index 25 and 10 visible, min(5, 11) gives 5. A top index past the end gives a negative
  // count and no rows.
  const int count = std::min<int>(static_cast<int>(rows.size()) - m_nTopIndex, GetVisibleCount() + 1);
  CFont font;
  // If the font can't be created, previous stays null, the context keeps its own font and the
  // restore at the end is skipped.
  CFont* previous = font.CreateFontIndirect(&m_font) ? dc.SelectObject(&font) : nullptr;
  CPen pen(0, 1, kLines);
  CPen* previousPen = dc.SelectObject(&pen);
  for (int i = 0; i < count; ++i) {
    HTREEITEM item = rows[m_nTopIndex + i];
    const int top = i * m_nRowHeight;
    if (top >= height) break;
    // The line to the row and, for a row with children, its button.
    const int mid = y + top + m_nRowHeight / 2;
    // The line sits half an indent left of the label and runs right up to it.
    const int lineX = x + m_nHorzOffset + labelLeft(item) - kIndent / 2;
    dc.MoveTo(lineX, mid);
    dc.LineTo(lineX + kIndent / 2, mid);
    if (!item->children.empty()) {
      const int h = kButton / 2;
      // The fill wipes the line under the button before the frame and sign are drawn, so it has to
      // come first.
      dc.FillSolidRect(lineX - h, mid - h, kButton, kButton, m_crBack);
      dc.MoveTo(lineX - h, mid - h);
      dc.LineTo(lineX + h, mid - h);
      dc.LineTo(lineX + h, mid + h);
      dc.LineTo(lineX - h, mid + h);
      dc.LineTo(lineX - h, mid - h);
      // LineTo leaves out its end point, hence the uneven offsets: with h of 4 the stroke covers
      // lineX - 2 to lineX + 2. The horizontal stroke alone is a minus; a collapsed row gets the
      // vertical one too, making a plus.
      dc.MoveTo(lineX - h + 2, mid);
      dc.LineTo(lineX + h - 1, mid);
      if (!item->expanded) {
        dc.MoveTo(lineX, mid - h + 2);
        dc.LineTo(lineX, mid + h - 1);
      }
    }
    paintRow(dc, x, y, item, top);
  }
  // The old pen and font go back before the local ones are destroyed, since a GDI object must not
  // be deleted while it is selected.
  dc.SelectObject(previousPen);
  if (previous) dc.SelectObject(previous);
}

void CNewTreeListCtrl::PaintHeader(CDC& dc, int x, int y) const {
  const int height = m_wndHeader.m_nHeight;
  dc.FillSolidRect(x, y, std::max(m_nTotalWidth, ClientWidth()) + 4, height, kHeaderFace);
  CFont font;
  CFont* previous = font.CreateFontIndirect(&m_font) ? dc.SelectObject(&font) : nullptr;
  CPen pen(0, 1, kHeaderEdge);
  CPen* previousPen = dc.SelectObject(&pen);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(kHeaderText);
  // The margin is two blanks wide in the header's font, so it is measured after the font is
  // selected. A blank of 4 pixels gives 8 on each side, and a column of 100 keeps a text box of
  // 84.
  const int margin = 2 * dc.GetTextExtent(" ").cx;
  int left = x;
  for (int i = 0; i < m_wndHeader.GetItemCount(); ++i) {
    CNewHeaderCtrl::Item item;
    m_wndHeader.GetItem(i, &item);
    int shift = 0, drop = 0;
    // The text of the pressed header moves 1 right and 2 down; its edge line stays where it is.
    if (m_wndHeader.m_nPressed == i) shift = 1, drop = 2;
    const int align = item.format & HDF_CENTER ? 2 : item.format & HDF_RIGHT ? 1 : 0;
    const int boxLeft = left + margin + shift, boxWidth = item.width - 2 * margin;
    // A column no wider than its two margins shows no text but still advances left and gets its
    // edge, so the columns after it keep their places.
    if (boxWidth > 0) drawAligned(dc, item.text, boxLeft, y + drop, boxWidth, height, align);
    left += item.width;
    dc.MoveTo(left - 1, y);
    dc.LineTo(left - 1, y + height);
  }
  dc.MoveTo(x, y + height - 1);
  dc.LineTo(x + std::max(m_nTotalWidth, ClientWidth()) + 4, y + height - 1);
  dc.SelectObject(previousPen);
  if (previous) dc.SelectObject(previous);
}
