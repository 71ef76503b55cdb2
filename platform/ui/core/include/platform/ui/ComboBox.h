// A combo box: a list of strings and an edit text. A drop-down combo's edit text is the
// user's to type; a drop-list's text is always its selected entry. Searches compare
// without regard to case, as the system's do.
#pragma once

#include <vector>

#include "platform/ui/Control.h"
#include "platform/ui/Resources.h"

constexpr DWORD CBS_TYPEMASK = 0x0003;
constexpr int CB_ERR = -1;
constexpr UINT CBN_SELCHANGE = 1;
constexpr UINT CBN_EDITCHANGE = 5;

class CComboBox : public CControl {
  DECLARE_DYNAMIC(CComboBox)
 public:
  BOOL IsDropList() const { return (GetStyle() & CBS_TYPEMASK) == CBS_DROPDOWNLIST; }
  // The most characters the user may type into the edit text; 0 for no limit.
  BOOL LimitText(int maxChars);
  int GetLimitText() const { return m_nLimit; }

  // The index of the new entry (sorted into place with CBS_SORT), CB_ERR for a bad index.
  int AddString(LPCTSTR text);
  int InsertString(int index, LPCTSTR text);  // -1 appends
  // The entries left, or CB_ERR.
  int DeleteString(UINT index);
  void ResetContent();
  int GetCount() const { return static_cast<int>(m_items.size()); }
  // The entry equal to the text after the start index (-1: from the top), wrapping
  // round; CB_ERR when none.
  int FindStringExact(int startAfter, LPCTSTR text) const;
  void GetLBText(int index, CString& text) const;
  int GetLBTextLen(int index) const;
  // Selects the entry (its text becomes the edit text); -1 clears the selection. The
  // index, or CB_ERR for one out of range.
  int SetCurSel(int index);
  int GetCurSel() const { return m_nCurSel; }

  // The user chose an entry (CBN_SELCHANGE), or typed into the edit text
  // (CBN_EDITCHANGE; FALSE when the limit refused it).
  void OnUserSelect(int index);
  BOOL OnUserText(const CString& text);
  const std::vector<CString>& Items() const { return m_items; }

 private:
  std::vector<CString> m_items;
  int m_nCurSel = CB_ERR;
  int m_nLimit = 0;
};
