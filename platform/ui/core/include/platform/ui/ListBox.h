// A list box: rows of text with a data word each, one selected at most. A sorted list
// box (LBS_SORT) puts each added string into place without regard to case. A row may
// have colours of its own; RowColors decides what a row is painted in, so a list box
// that colours all its rows from the settings overrides it.
#pragma once

#include <vector>

#include "platform/ui/Control.h"
#include "platform/ui/Resources.h"
#include "platform/ui/WinTypes.h"

constexpr DWORD LBS_NOTIFY = 0x0001;
constexpr int LB_ERR = -1;
constexpr UINT LBN_SELCHANGE = 1;
constexpr UINT LBN_DBLCLK = 2;

class CListBox : public CControl {
  DECLARE_DYNAMIC(CListBox)
 public:
  struct Row {
    CString text;
    DWORD_PTR data = 0;
    BOOL colored = FALSE;
    COLORREF textColor = 0;
    COLORREF backColor = 0;
  };

  // The index of the new row (sorted into place with LBS_SORT), LB_ERR for a bad index.
  int AddString(LPCTSTR text);
  int InsertString(int index, LPCTSTR text);  // -1 appends
  // The rows left, or LB_ERR.
  int DeleteString(UINT index);
  void ResetContent();
  int GetCount() const { return static_cast<int>(m_rows.size()); }
  void GetText(int index, CString& text) const;
  int GetTextLen(int index) const;
  int FindStringExact(int startAfter, LPCTSTR text) const;
  int SetItemData(int index, DWORD_PTR data);
  DWORD_PTR GetItemData(int index) const;
  // -1 clears the selection; LB_ERR for an index out of range.
  int SetCurSel(int index);
  int GetCurSel() const { return m_nCurSel; }
  // The width in pixels the rows may scroll across.
  void SetHorizontalExtent(int width);
  int GetHorizontalExtent() const { return m_nExtent; }
  // Colours of one row; LB_ERR for an index out of range.
  int SetItemColors(int index, COLORREF text, COLORREF back);
  // The colours the row is painted in; FALSE for the system's.
  virtual BOOL RowColors(int index, COLORREF* text, COLORREF* back) const;

  // The user selected a row (LBN_SELCHANGE), or double-clicked it (LBN_DBLCLK).
  void OnUserSelect(int index);
  void OnUserDoubleClick(int index);
  const std::vector<Row>& Rows() const { return m_rows; }

 private:
  std::vector<Row> m_rows;
  int m_nCurSel = LB_ERR;
  int m_nExtent = 0;
};
