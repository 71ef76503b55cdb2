/*
 * Keeps a list box's rows as plain data, each with text, a caller's value and optional colours,
 * plus one current selection. Edits that affect the display end in Changed. Calls from the program
 * alter the selection silently, while the OnUser methods go through the same SetCurSel and then
 * notify the owner.
 */
#include "platform/ui/ListBox.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CListBox, CControl)

int CListBox::AddString(LPCTSTR text) {
  // Sorting happens only on this path: InsertString puts a row where it is told, even in a list
  // with LBS_SORT.
  if (!(GetStyle() & LBS_SORT)) return InsertString(-1, text);
  return InsertString(SortedPlaceNoCase(GetCount(), text, [this](int i) { return m_rows[i].text; }), text);
}

int CListBox::InsertString(int index, LPCTSTR text) {
  Row row;
  row.text = text;
  int at = InsertRowAt(m_rows, index, row, m_nCurSel);
  if (at >= 0) Changed();
  return at;
}

int CListBox::DeleteString(UINT index) {
  int left = EraseRowAt(m_rows, index, m_nCurSel);
  if (left >= 0) Changed();
  return left;
}

void CListBox::ResetContent() {
  m_rows.clear();
  m_nCurSel = LB_ERR;
  Changed();
}

void CListBox::GetText(int index, CString& text) const {
  text = index >= 0 && index < GetCount() ? m_rows[index].text : CString();
}

int CListBox::GetTextLen(int index) const { return index >= 0 && index < GetCount() ? m_rows[index].text.GetLength() : LB_ERR; }

int CListBox::FindStringExact(int startAfter, LPCTSTR text) const {
  return FindTextNoCase(GetCount(), startAfter, text, [this](int i) { return m_rows[i].text; });
}

int CListBox::SetItemData(int index, DWORD_PTR data) {
  if (index < 0 || index >= GetCount()) return LB_ERR;
  // The value is not displayed, so Changed is not called.
  m_rows[index].data = data;
  return 0;
}

// A bad index also gives 0, so the result cannot be told from a stored 0.
DWORD_PTR CListBox::GetItemData(int index) const { return index >= 0 && index < GetCount() ? m_rows[index].data : 0; }

int CListBox::SetCurSel(int index) {
  // -1 is accepted and clears the selection. It is also the value of LB_ERR, so the return value
  // does not tell clearing from failure.
  if (index < -1 || index >= GetCount()) return LB_ERR;
  m_nCurSel = index;
  Changed();
  return index;
}

void CListBox::SetHorizontalExtent(int width) {
  m_nExtent = std::max(width, 0);
  Changed();
}

int CListBox::SetItemColors(int index, COLORREF text, COLORREF back) {
  if (index < 0 || index >= GetCount()) return LB_ERR;
  m_rows[index].colored = TRUE;
  m_rows[index].textColor = text;
  m_rows[index].backColor = back;
  Changed();
  return 0;
}

BOOL CListBox::RowColors(int index, COLORREF* text, COLORREF* back) const {
  // On FALSE the two output colours are left untouched, so the caller must check the result before
  // using them.
  if (index < 0 || index >= GetCount() || !m_rows[index].colored) return FALSE;
  *text = m_rows[index].textColor;
  *back = m_rows[index].backColor;
  return TRUE;
}

// The selection moves before the owner is notified, so its handler can already read the new row.
// An index of -1 clears the selection but sends nothing, because SetCurSel then returns LB_ERR.
void CListBox::OnUserSelect(int index) {
  if (SetCurSel(index) == LB_ERR) return;
  NotifyOwner(LBN_SELCHANGE);
}

void CListBox::OnUserDoubleClick(int index) {
  if (SetCurSel(index) == LB_ERR) return;
  NotifyOwner(LBN_DBLCLK);
}
