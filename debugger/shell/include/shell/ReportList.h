// A list in report style that draws itself through a CDC: a header of columns, then one
// row of texts per item, each row with its item data word and its selected and focused
// state. The views of the real-time RAM monitor and the watch window's real-time tab
// show their rows through it; the view gives it its rectangle, feeds it the mouse and
// the keys, and paints it. Rows scroll vertically by whole rows (the top index) and the
// picture sideways by a pixel offset the view's scroll bar gives.
#pragma once

#include <string>
#include <vector>

#include "platform/afx/CString.h"
#include "platform/ui/Dc.h"
#include "platform/ui/ListCtrl.h"

class CReportList {
 public:
  enum Align { kLeft = 0, kRight = 1, kCentre = 2 };
  struct Column {
    CString heading;
    int width = 0;
    int align = kLeft;
  };
  struct Row {
    std::vector<CString> texts;  // one per column
    DWORD_PTR data = 0;
    UINT state = 0;  // LVIS_SELECTED, LVIS_FOCUSED
  };

  // One row selected at most (the real-time RAM monitor), or any number.
  explicit CReportList(bool singleSelection = false) : m_bSingle(singleSelection) {}

  // --- Columns.
  int InsertColumn(int index, const CString& heading, int align, int width);
  void DeleteAllColumns() { m_columns.clear(); }
  int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
  int GetColumnWidth(int column) const;
  BOOL SetColumnWidth(int column, int width);
  int TotalWidth() const;
  const std::vector<Column>& Columns() const { return m_columns; }

  // --- Rows. InsertItem puts a row at the index (past the end: last) and gives its index.
  int InsertItem(int index, const CString& text);
  BOOL SetItemText(int item, int column, const CString& text);
  CString GetItemText(int item, int column) const;
  BOOL SetItemData(int item, DWORD_PTR data);
  DWORD_PTR GetItemData(int item) const;
  BOOL DeleteItem(int item);
  void DeleteAllItems();
  int GetItemCount() const { return static_cast<int>(m_rows.size()); }
  const std::vector<Row>& Rows() const { return m_rows; }

  // --- Selection. Selecting a row of a single-selection list unselects the others; one
  // row at most has the focus.
  BOOL SetItemState(int item, UINT state, UINT mask);
  UINT GetItemState(int item, UINT mask) const;
  // The next row after start (-1: from the top) with every bit of the flags; -1: none.
  int GetNextItem(int start, UINT flags) const;
  UINT GetSelectedCount() const;
  // The row alone selected and focused, shown.
  void SelectOnly(int item);
  // A click on the row: alone, or with Ctrl added or taken away, or with Shift the rows
  // from the focused one to it (one row only in a single-selection list).
  void Click(int item, bool ctrl, bool shift);

  // --- The picture: the list's rectangle size, the row scrolled to the top, and the
  // horizontal offset (0 or negative).
  void SetClientSize(int cx, int cy);
  int ClientWidth() const { return m_cx; }
  int ClientHeight() const { return m_cy; }
  int GetTopIndex() const { return m_nTop; }
  void SetTopIndex(int index);
  // The rows that fit wholly below the header.
  int GetCountPerPage() const;
  // Scrolls as little as needed for the row to be seen (a row partly seen counts).
  void EnsureVisible(int item);
  int m_nHorzOffset = 0;
  int RowHeight() const { return m_nRowHeight; }
  int HeaderHeight() const { return m_nRowHeight + 2; }
  // The row under the point of the list's rectangle; -1 on the header or below the rows.
  int HitTest(CPoint point) const;
  // The keys that move the focus (Up, Down, Home, End, Prior, Next): handled.
  bool OnKeyDown(UINT key, bool shift);

  void SetFont(const LOGFONT& font);
  const LOGFONT& GetFont() const { return m_font; }
  void SetBkColor(COLORREF color) { m_crBack = color; }
  void SetTextColor(COLORREF color) { m_crText = color; }

  // Draws header and rows with the list's top-left corner at x, y of the canvas.
  void Paint(CDC& dc, int x, int y) const;

 private:
  void paintHeader(CDC& dc, int x, int y) const;
  void paintRow(CDC& dc, int x, int y, int item) const;
  void moveFocus(int item, bool shift);
  bool valid(int item) const { return item >= 0 && item < GetItemCount(); }

  bool m_bSingle;
  std::vector<Column> m_columns;
  std::vector<Row> m_rows;
  int m_cx = 0, m_cy = 0;
  int m_nTop = 0;
  int m_nAnchor = -1;
  int m_nRowHeight = 16;
  LOGFONT m_font;
  COLORREF m_crBack = RGB(255, 255, 255);
  COLORREF m_crText = RGB(0, 0, 0);
};
