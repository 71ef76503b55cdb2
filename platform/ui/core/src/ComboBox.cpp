#include "platform/ui/ComboBox.h"

#include <algorithm>

#include "platform/ui/Edit.h"

IMPLEMENT_DYNAMIC(CComboBox, CControl)

BOOL CComboBox::LimitText(int maxChars) {
  m_nLimit = std::max(maxChars, 0);
  Changed();
  return TRUE;
}

int CComboBox::AddString(LPCTSTR text) {
  if (!(GetStyle() & CBS_SORT)) return InsertString(-1, text);
  return InsertString(SortedPlaceNoCase(GetCount(), text, [this](int i) { return m_items[i]; }), text);
}

int CComboBox::InsertString(int index, LPCTSTR text) {
  int at = InsertRowAt(m_items, index, CString(text), m_nCurSel);
  if (at >= 0) Changed();
  return at;
}

int CComboBox::DeleteString(UINT index) {
  int left = EraseRowAt(m_items, index, m_nCurSel);
  if (left >= 0) Changed();
  return left;
}

void CComboBox::ResetContent() {
  m_items.clear();
  m_nCurSel = CB_ERR;
  SetWindowText("");
  Changed();
}

int CComboBox::FindStringExact(int startAfter, LPCTSTR text) const {
  return FindTextNoCase(GetCount(), startAfter, text, [this](int i) { return m_items[i]; });
}

void CComboBox::GetLBText(int index, CString& text) const {
  text = index >= 0 && index < GetCount() ? m_items[index] : CString();
}

int CComboBox::GetLBTextLen(int index) const { return index >= 0 && index < GetCount() ? m_items[index].GetLength() : CB_ERR; }

int CComboBox::SetCurSel(int index) {
  if (index < -1 || index >= GetCount()) {
    m_nCurSel = CB_ERR;
    return CB_ERR;
  }
  m_nCurSel = index;
  SetWindowText(index >= 0 ? m_items[index] : CString());
  Changed();
  return index;
}

void CComboBox::OnUserSelect(int index) {
  if (SetCurSel(index) == CB_ERR && index != -1) return;
  NotifyOwner(CBN_SELCHANGE);
}

BOOL CComboBox::OnUserText(const CString& text) {
  if (IsDropList() || !FitsTextLimit(text, m_nLimit)) return FALSE;
  if (text == GetWindowText()) return TRUE;
  // Typing leaves no entry chosen.
  m_nCurSel = CB_ERR;
  SetWindowText(text);
  NotifyOwner(CBN_EDITCHANGE);
  return TRUE;
}
