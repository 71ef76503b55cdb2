// The report list's rows, selection and scrolling; its painting is ReportListPaint.cpp.
#include "shell/ReportList.h"

#include <algorithm>
#include <cstdlib>

#include "platform/ui/Keys.h"

int CReportList::InsertColumn(int index, const CString& heading, int align, int width) {
  index = std::clamp(index, 0, GetColumnCount());
  m_columns.insert(m_columns.begin() + index, Column{heading, width, align});
  for (Row& row : m_rows) row.texts.insert(row.texts.begin() + std::min<int>(index, row.texts.size()), CString());
  return index;
}

int CReportList::GetColumnWidth(int column) const {
  return column >= 0 && column < GetColumnCount() ? m_columns[column].width : 0;
}

BOOL CReportList::SetColumnWidth(int column, int width) {
  if (column < 0 || column >= GetColumnCount()) return FALSE;
  m_columns[column].width = std::max(width, 0);
  return TRUE;
}

int CReportList::TotalWidth() const {
  int total = 0;
  for (const Column& c : m_columns) total += c.width;
  return total;
}

int CReportList::InsertItem(int index, const CString& text) {
  index = std::clamp(index, 0, GetItemCount());
  Row row;
  row.texts.resize(std::max<std::size_t>(m_columns.size(), 1));
  row.texts[0] = text;
  m_rows.insert(m_rows.begin() + index, std::move(row));
  return index;
}

BOOL CReportList::SetItemText(int item, int column, const CString& text) {
  if (!valid(item) || column < 0 || column >= std::max(GetColumnCount(), 1)) return FALSE;
  std::vector<CString>& texts = m_rows[item].texts;
  if (texts.size() <= static_cast<std::size_t>(column)) texts.resize(column + 1);
  texts[column] = text;
  return TRUE;
}

CString CReportList::GetItemText(int item, int column) const {
  if (!valid(item) || column < 0 || static_cast<std::size_t>(column) >= m_rows[item].texts.size()) return CString();
  return m_rows[item].texts[column];
}

BOOL CReportList::SetItemData(int item, DWORD_PTR data) {
  if (!valid(item)) return FALSE;
  m_rows[item].data = data;
  return TRUE;
}

DWORD_PTR CReportList::GetItemData(int item) const { return valid(item) ? m_rows[item].data : 0; }

BOOL CReportList::DeleteItem(int item) {
  if (!valid(item)) return FALSE;
  m_rows.erase(m_rows.begin() + item);
  if (m_nAnchor >= GetItemCount()) m_nAnchor = GetItemCount() - 1;
  SetTopIndex(m_nTop);
  return TRUE;
}

void CReportList::DeleteAllItems() {
  m_rows.clear();
  m_nTop = 0;
  m_nAnchor = -1;
}

BOOL CReportList::SetItemState(int item, UINT state, UINT mask) {
  if (!valid(item)) return FALSE;
  if ((mask & LVIS_SELECTED) && (state & LVIS_SELECTED) && m_bSingle)
    for (Row& row : m_rows) row.state &= ~LVIS_SELECTED;
  if ((mask & LVIS_FOCUSED) && (state & LVIS_FOCUSED)) {
    for (Row& row : m_rows) row.state &= ~LVIS_FOCUSED;
    m_nAnchor = item;
  }
  m_rows[item].state = (m_rows[item].state & ~mask) | (state & mask);
  return TRUE;
}

UINT CReportList::GetItemState(int item, UINT mask) const { return valid(item) ? m_rows[item].state & mask : 0; }

int CReportList::GetNextItem(int start, UINT flags) const {
  for (int i = std::max(start + 1, 0); i < GetItemCount(); ++i)
    if ((m_rows[i].state & flags) == flags) return i;
  return -1;
}

UINT CReportList::GetSelectedCount() const {
  return static_cast<UINT>(std::count_if(m_rows.begin(), m_rows.end(), [](const Row& r) { return r.state & LVIS_SELECTED; }));
}

void CReportList::SelectOnly(int item) {
  for (Row& row : m_rows) row.state &= ~(LVIS_SELECTED | LVIS_FOCUSED);
  if (!valid(item)) return;
  m_rows[item].state |= LVIS_SELECTED | LVIS_FOCUSED;
  m_nAnchor = item;
  EnsureVisible(item);
}

void CReportList::Click(int item, bool ctrl, bool shift) {
  if (!valid(item)) return;
  if (m_bSingle || (!ctrl && !shift)) return SelectOnly(item);
  if (shift && valid(m_nAnchor)) {
    const int anchor = m_nAnchor;
    for (int i = 0; i < GetItemCount(); ++i) {
      const bool inside = i >= std::min(anchor, item) && i <= std::max(anchor, item);
      m_rows[i].state = inside ? m_rows[i].state | LVIS_SELECTED : m_rows[i].state & ~LVIS_SELECTED;
    }
    for (Row& row : m_rows) row.state &= ~LVIS_FOCUSED;
    m_rows[item].state |= LVIS_FOCUSED;
    m_nAnchor = anchor;
    return EnsureVisible(item);
  }
  m_rows[item].state ^= LVIS_SELECTED;
  SetItemState(item, LVIS_FOCUSED, LVIS_FOCUSED);
  EnsureVisible(item);
}

void CReportList::SetClientSize(int cx, int cy) {
  m_cx = std::max(cx, 0);
  m_cy = std::max(cy, 0);
  SetTopIndex(m_nTop);
}

int CReportList::GetCountPerPage() const { return std::max((m_cy - HeaderHeight()) / m_nRowHeight, 1); }

void CReportList::SetTopIndex(int index) {
  const int last = std::max(GetItemCount() - GetCountPerPage(), 0);
  m_nTop = std::clamp(index, 0, last);
}

void CReportList::EnsureVisible(int item) {
  if (!valid(item)) return;
  if (item < m_nTop) SetTopIndex(item);
  else if (item >= m_nTop + GetCountPerPage()) SetTopIndex(item - GetCountPerPage() + 1);
}

int CReportList::HitTest(CPoint point) const {
  if (point.y < HeaderHeight() || point.x < 0 || point.x >= m_cx) return -1;
  const int item = m_nTop + (point.y - HeaderHeight()) / m_nRowHeight;
  return valid(item) ? item : -1;
}

void CReportList::moveFocus(int item, bool shift) {
  item = std::clamp(item, 0, GetItemCount() - 1);
  Click(item, false, shift && !m_bSingle);
}

bool CReportList::OnKeyDown(UINT key, bool shift) {
  if (GetItemCount() == 0) return false;
  const int focus = GetNextItem(-1, LVIS_FOCUSED);
  const int at = focus >= 0 ? focus : 0;
  switch (key) {
    case VK_UP: moveFocus(focus < 0 ? 0 : at - 1, shift); return true;
    case VK_DOWN: moveFocus(focus < 0 ? 0 : at + 1, shift); return true;
    case VK_HOME: moveFocus(0, shift); return true;
    case VK_END: moveFocus(GetItemCount() - 1, shift); return true;
    case VK_PRIOR: moveFocus(at - GetCountPerPage(), shift); return true;
    case VK_NEXT: moveFocus(at + GetCountPerPage(), shift); return true;
    default: return false;
  }
}

void CReportList::SetFont(const LOGFONT& font) {
  m_font = font;
  m_nRowHeight = std::max<int>(16, std::abs(font.lfHeight) + 4);
  SetTopIndex(m_nTop);
}
