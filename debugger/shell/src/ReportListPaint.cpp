// Painting the report list: the header's headings, then the rows from the top index that
// fit, each text cut to its column and aligned in it; selected rows in the highlight.
#include <algorithm>

#include "shell/ReportList.h"

namespace {

constexpr COLORREF kHighlight = RGB(49, 106, 197);
constexpr COLORREF kHighlightText = RGB(255, 255, 255);
constexpr COLORREF kHeaderFace = RGB(236, 236, 236);
constexpr COLORREF kEdge = RGB(160, 160, 160);
constexpr int kMargin = 3;

// The text in the box, aligned, cut at the box's right edge by whole characters.
void drawInBox(CDC& dc, const CString& text, int left, int top, int width, int height, int align) {
  if (text.IsEmpty() || width <= 2 * kMargin) return;
  std::string s = text.str();
  while (!s.empty() && dc.GetTextExtent(CString(s.c_str())).cx > width - 2 * kMargin) s.pop_back();
  const CString shown(s.c_str());
  const CSize size = dc.GetTextExtent(shown);
  int x = left + kMargin;
  if (align == CReportList::kCentre) x = left + (width - size.cx) / 2;
  if (align == CReportList::kRight) x = left + width - kMargin - size.cx;
  dc.TextOut(x, top + (height - size.cy) / 2, shown);
}

}  // namespace

void CReportList::paintHeader(CDC& dc, int x, int y) const {
  const int height = HeaderHeight();
  dc.FillSolidRect(x, y, m_cx, height, kHeaderFace);
  dc.SetTextColor(RGB(0, 0, 0));
  int left = x + m_nHorzOffset;
  for (const Column& column : m_columns) {
    drawInBox(dc, column.heading, left, y, column.width, height, column.align);
    left += column.width;
    dc.MoveTo(left - 1, y);
    dc.LineTo(left - 1, y + height);
  }
  dc.MoveTo(x, y + height - 1);
  dc.LineTo(x + m_cx, y + height - 1);
}

void CReportList::paintRow(CDC& dc, int x, int y, int item) const {
  const Row& row = m_rows[item];
  const bool selected = row.state & LVIS_SELECTED;
  const int width = std::min(TotalWidth() + m_nHorzOffset, m_cx);
  if (selected && width > 0) dc.FillSolidRect(x, y, width, m_nRowHeight, kHighlight);
  dc.SetTextColor(selected ? kHighlightText : m_crText);
  int left = x + m_nHorzOffset;
  for (std::size_t c = 0; c < m_columns.size(); ++c) {
    if (c < row.texts.size()) drawInBox(dc, row.texts[c], left, y, m_columns[c].width, m_nRowHeight, m_columns[c].align);
    left += m_columns[c].width;
  }
}

void CReportList::Paint(CDC& dc, int x, int y) const {
  dc.FillSolidRect(x, y, m_cx, m_cy, m_crBack);
  CFont font;
  CFont* previousFont = font.CreateFontIndirect(&m_font) ? dc.SelectObject(&font) : nullptr;
  CPen pen(0, 1, kEdge);
  CPen* previousPen = dc.SelectObject(&pen);
  dc.SetBkMode(TRANSPARENT);
  const int first = y + HeaderHeight();
  for (int item = m_nTop; item < GetItemCount(); ++item) {
    const int top = first + (item - m_nTop) * m_nRowHeight;
    if (top >= y + m_cy) break;
    paintRow(dc, x, top, item);
  }
  paintHeader(dc, x, y);
  dc.SelectObject(previousPen);
  if (previousFont) dc.SelectObject(previousFont);
}
