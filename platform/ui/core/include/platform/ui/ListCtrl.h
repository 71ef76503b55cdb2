// List control in report style: columns with headings and widths, rows of texts with an
// item data word and a state each (selected, focused). Without LVS_SINGLESEL several
// rows may be selected. Every change of a row's state is told to the owner
// (LVN_ITEMCHANGED), as are the user's clicks on a column heading (LVN_COLUMNCLICK),
// double clicks on a row (NM_DBLCLK) and keys pressed in the list (LVN_KEYDOWN).
#pragma once

#include <vector>

#include "platform/ui/Control.h"
#include "platform/ui/Resources.h"

constexpr int LVCFMT_LEFT = 0;
constexpr int LVCFMT_RIGHT = 1;
constexpr UINT LVIS_FOCUSED = 0x0001;
constexpr UINT LVIS_SELECTED = 0x0002;
constexpr UINT LVNI_ALL = 0x0000;
constexpr UINT LVNI_FOCUSED = 0x0001;
constexpr UINT LVNI_SELECTED = 0x0002;
constexpr UINT LVFI_PARAM = 0x0001;
constexpr UINT LVFI_STRING = 0x0002;
constexpr UINT LVIF_STATE = 0x0008;
constexpr UINT NM_DBLCLK = static_cast<UINT>(-3);
constexpr UINT LVN_ITEMCHANGED = static_cast<UINT>(-101);
constexpr UINT LVN_COLUMNCLICK = static_cast<UINT>(-108);
constexpr UINT LVN_KEYDOWN = static_cast<UINT>(-155);

struct NMLISTVIEW {
  NMHDR hdr;
  int iItem = -1;
  int iSubItem = 0;
  UINT uNewState = 0;
  UINT uOldState = 0;
  UINT uChanged = 0;
  POINT ptAction;
  LPARAM lParam = 0;
};
using NMITEMACTIVATE = NMLISTVIEW;

struct NMLVKEYDOWN {
  NMHDR hdr;
  WORD wVKey = 0;
  UINT flags = 0;
};

struct LVFINDINFO {
  UINT flags = 0;
  LPCTSTR psz = nullptr;
  LPARAM lParam = 0;
};

// Compares two rows' item data for SortItems: negative, zero or positive.
using PFNLVCOMPARE = int (*)(LPARAM, LPARAM, LPARAM);

class CListCtrl : public CControl {
  DECLARE_DYNAMIC(CListCtrl)
 public:
  struct Column {
    CString heading;
    int format = LVCFMT_LEFT;
    int width = 0;
  };
  struct Row {
    std::vector<CString> texts;  // one per column, the first the item's own
    DWORD_PTR data = 0;
    UINT state = 0;
  };

  // The index of the new column or row, -1 when the position is out of range.
  int InsertColumn(int col, LPCTSTR heading, int format = LVCFMT_LEFT, int width = -1);
  int InsertItem(int item, LPCTSTR text);
  BOOL SetItemText(int item, int subItem, LPCTSTR text);
  CString GetItemText(int item, int subItem) const;
  BOOL SetItemData(int item, DWORD_PTR data);
  DWORD_PTR GetItemData(int item) const;
  BOOL DeleteItem(int item);
  BOOL DeleteAllItems();
  int GetItemCount() const { return static_cast<int>(m_rows.size()); }
  int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
  int GetColumnWidth(int col) const;
  // Width of the text in the control's font (without a window: 7 pixels a character).
  int GetStringWidth(LPCTSTR text) const;

  // The state bits of the mask; item -1 sets them on every row. A row selected in a
  // single-selection list leaves the others unselected, and one row at most has the
  // focus.
  BOOL SetItemState(int item, UINT state, UINT mask);
  UINT GetItemState(int item, UINT mask) const;
  UINT GetSelectedCount() const;
  // The next row after start (-1: from the top) with all the state bits of the flags
  // (LVNI_ALL: any row); -1 when none.
  int GetNextItem(int start, UINT flags) const;
  // The first row after start (-1: from the top) whose item data (LVFI_PARAM) or text
  // (LVFI_STRING, without regard to case) matches; -1 when none.
  int FindItem(const LVFINDINFO* find, int start = -1) const;
  BOOL EnsureVisible(int item, BOOL partialOK);
  // Sorts the rows by the comparison of their item data (equal rows keep their order).
  BOOL SortItems(PFNLVCOMPARE compare, DWORD_PTR data);

  // The user clicked a column heading, selected a row (extend: added to the selection
  // with Ctrl), or double-clicked one.
  void OnUserColumnClick(int col);
  void OnUserSelect(int item, BOOL extend);
  void OnUserDoubleClick(int item);
  // A key went down while the list had the focus.
  void OnUserKeyDown(WORD virtualKey);

  const std::vector<Column>& Columns() const { return m_columns; }
  const std::vector<Row>& Rows() const { return m_rows; }

 private:
  BOOL IsSingleSelection() const { return (GetStyle() & LVS_SINGLESEL) != 0; }
  void ChangeState(int item, UINT state, UINT mask);
  std::vector<Column> m_columns;
  std::vector<Row> m_rows;
};
