/*
 * Keeps a report list's columns and rows as plain data, each row with its cell texts, a caller's
 * value and state bits for selection and focus. State changes from the program and from the user
 * both end in ChangeState, which notifies the owner only when the bits really differ. A row holds
 * at least one text at all times, and FindItem relies on that when it reads the first cell.
 */
#include "platform/ui/ListCtrl.h"

#include <algorithm>

#include "platform/Path.h"

IMPLEMENT_DYNAMIC(CListCtrl, CControl)

int CListCtrl::InsertColumn(int col, LPCTSTR heading, int format, int width) {
  // A col equal to the count appends; anything further would leave a gap and is refused.
  if (col < 0 || col > GetColumnCount()) return -1;
  Column column{CString(heading), format, width};
  // A negative width asks for a measured one. Without a peer, "Name" gives 7 * 4 + 12 = 40.
  if (width < 0) column.width = GetStringWidth(heading) + 12;
  m_columns.insert(m_columns.begin() + col, column);
  // Each row gets an empty cell at the same index, so the texts to the right stay under their
  // headings.
  for (Row& row : m_rows) row.texts.insert(row.texts.begin() + col, CString());
  Changed();
  return col;
}

int CListCtrl::InsertItem(int item, LPCTSTR text) {
  if (item < 0) return -1;
  // An index past the end appends: item 10 in a list of 3 rows becomes 3, and 3 is returned.
  item = std::min(item, GetItemCount());
  Row row;
  // One cell is made even when there are no columns yet, as the item's own text needs a place.
  row.texts.assign(std::max<std::size_t>(m_columns.size(), 1), CString());
  row.texts[0] = text;
  m_rows.insert(m_rows.begin() + item, row);
  Changed();
  return item;
}

BOOL CListCtrl::SetItemText(int item, int subItem, LPCTSTR text) {
  if (item < 0 || item >= GetItemCount() || subItem < 0) return FALSE;
  std::vector<CString>& texts = m_rows[item].texts;
  if (subItem >= static_cast<int>(texts.size())) {
    // A row may grow to reach an existing column but not beyond the last one; with no columns,
    // only cell 0 can be set.
    if (subItem >= std::max(GetColumnCount(), 1)) return FALSE;
    texts.resize(subItem + 1);
  }
  texts[subItem] = text;
  Changed();
  return TRUE;
}

CString CListCtrl::GetItemText(int item, int subItem) const {
  if (item < 0 || item >= GetItemCount() || subItem < 0) return CString();
  const std::vector<CString>& texts = m_rows[item].texts;
  return subItem < static_cast<int>(texts.size()) ? texts[subItem] : CString();
}

BOOL CListCtrl::SetItemData(int item, DWORD_PTR data) {
  if (item < 0 || item >= GetItemCount()) return FALSE;
  m_rows[item].data = data;
  return TRUE;
}

DWORD_PTR CListCtrl::GetItemData(int item) const {
  return item >= 0 && item < GetItemCount() ? m_rows[item].data : 0;
}

BOOL CListCtrl::DeleteItem(int item) {
  if (item < 0 || item >= GetItemCount()) return FALSE;
  m_rows.erase(m_rows.begin() + item);
  Changed();
  return TRUE;
}

BOOL CListCtrl::DeleteAllItems() {
  m_rows.clear();
  Changed();
  return TRUE;
}

int CListCtrl::GetColumnWidth(int col) const {
  return col >= 0 && col < GetColumnCount() ? m_columns[col].width : 0;
}

int CListCtrl::GetStringWidth(LPCTSTR text) const {
  CString s(text);
  if (CControlPeer* peer = ControlPeer()) return peer->TextWidth(s);
  // Without a peer there is no font to measure, so a fixed width per character stands in.
  return 7 * s.GetLength();
}

// One row's state, told to the owner when it changed.
void CListCtrl::ChangeState(int item, UINT state, UINT mask) {
  Row& row = m_rows[item];
  UINT old = row.state;
  // Only the bits in mask change: with focus as 1 and selection as 2, old 3, state 0 and mask 2
  // give 1, so focus stays.
  row.state = (old & ~mask) | (state & mask);
  if (row.state == old) return;
  NMLISTVIEW change;
  change.iItem = item;
  change.uNewState = row.state;
  change.uOldState = old;
  change.uChanged = LVIF_STATE;
  change.lParam = static_cast<LPARAM>(row.data);
  // Sent after the new state is stored, so a handler that queries the list sees the new value.
  SendNotify(LVN_ITEMCHANGED, &change.hdr);
}

BOOL CListCtrl::SetItemState(int item, UINT state, UINT mask) {
  // Here -1 is not an error but means all rows.
  if (item < -1 || item >= GetItemCount()) return FALSE;
  // The rows that must give up their selection or focus first.
  UINT exclusive = mask & state & (LVIS_FOCUSED | (IsSingleSelection() ? LVIS_SELECTED : 0));
  // Focus belongs to one row, and so does selection in a single-selection list. The other rows
  // give theirs up first, so the owner hears of the losses before the gain. Setting all rows at
  // once skips this step.
  if (item >= 0 && exclusive)
    for (int other = 0; other < GetItemCount(); ++other)
      if (other != item) ChangeState(other, 0, exclusive);
  for (int row = 0; row < GetItemCount(); ++row)
    if (item == -1 || row == item) ChangeState(row, state, mask);
  Changed();
  return TRUE;
}

UINT CListCtrl::GetItemState(int item, UINT mask) const {
  return item >= 0 && item < GetItemCount() ? m_rows[item].state & mask : 0;
}

UINT CListCtrl::GetSelectedCount() const {
  return static_cast<UINT>(std::count_if(m_rows.begin(), m_rows.end(), [](const Row& r) { return r.state & LVIS_SELECTED; }));
}

// The search starts after start, so -1 begins at row 0. Rows must have all the wanted bits, and
// with no such flag given the next row matches whatever its state.
int CListCtrl::GetNextItem(int start, UINT flags) const {
  UINT wanted = flags & (LVNI_FOCUSED | LVNI_SELECTED);
  for (int row = std::max(start + 1, 0); row < GetItemCount(); ++row)
    if ((m_rows[row].state & wanted) == wanted) return row;
  return -1;
}

// With both flags set, a row matches on either its value or its first text, compared without case.
// The search begins after start and does not wrap round.
int CListCtrl::FindItem(const LVFINDINFO* find, int start) const {
  if (!find) return -1;
  for (int row = std::max(start + 1, 0); row < GetItemCount(); ++row) {
    if ((find->flags & LVFI_PARAM) && m_rows[row].data == static_cast<DWORD_PTR>(find->lParam)) return row;
    if ((find->flags & LVFI_STRING) && find->psz && platform::equalsNoCase(m_rows[row].texts[0].str(), find->psz))
      return row;
  }
  return -1;
}

BOOL CListCtrl::EnsureVisible(int item, BOOL) {
  if (item < 0 || item >= GetItemCount()) return FALSE;
  if (CControlPeer* peer = ControlPeer()) peer->EnsureVisible(item);
  return TRUE;
}

BOOL CListCtrl::SortItems(PFNLVCOMPARE compare, DWORD_PTR data) {
  if (!compare) return FALSE;
  // The callback receives the rows' stored values, not their indexes, so SetItemData must have
  // been called for the order to mean anything. Whole rows move, so state bits travel with them,
  // and rows that compare equal keep their order.
  std::stable_sort(m_rows.begin(), m_rows.end(), [&](const Row& a, const Row& b) {
    return compare(static_cast<LPARAM>(a.data), static_cast<LPARAM>(b.data), static_cast<LPARAM>(data)) < 0;
  });
  Changed();
  return TRUE;
}

void CListCtrl::OnUserColumnClick(int col) {
  if (col < 0 || col >= GetColumnCount()) return;
  NMLISTVIEW click;
  click.iSubItem = col;
  SendNotify(LVN_COLUMNCLICK, &click.hdr);
}

void CListCtrl::OnUserKeyDown(WORD virtualKey) {
  NMLVKEYDOWN key;
  key.wVKey = virtualKey;
  SendNotify(LVN_KEYDOWN, &key.hdr);
}

void CListCtrl::OnUserSelect(int item, BOOL extend) {
  if (item < 0 || item >= GetItemCount()) return;
  // SetItemState takes only the focus from other rows in a multiple-selection list, so a plain
  // click has to clear their selection here. With extend, they keep it.
  if (!extend || IsSingleSelection())
    for (int other = 0; other < GetItemCount(); ++other)
      if (other != item) ChangeState(other, 0, LVIS_SELECTED);
  SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void CListCtrl::OnUserDoubleClick(int item) {
  if (item < 0 || item >= GetItemCount()) return;
  NMITEMACTIVATE activate;
  activate.iItem = item;
  activate.lParam = static_cast<LPARAM>(m_rows[item].data);
  SendNotify(NM_DBLCLK, &activate.hdr);
}
