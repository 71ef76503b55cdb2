// The watch tab's tree-list control: a tree of rows that shows one text per column under
// a header. The rows are a CWatchRowTree (each row owns its texts and its watch item, so
// deleting a row frees the items of its subtree); the control adds what a tree control
// keeps (expansion, selection, the first visible row) and draws itself through a CDC,
// shifted by the horizontal offset its host frame gives it. Clicks, the five keys the
// watch handles and the sort order of the header are the control's own; everything the
// watch does with a row goes to the owner view through CTreeListOwner.
#pragma once

#include <map>
#include <vector>

#include "platform/ui/Dc.h"
#include "watch/WatchRowTree.h"

class CTLFrame;

// Header formats: owner-drawn, and the two alignments besides the left one.
constexpr int HDF_RIGHT = 0x0001;
constexpr int HDF_CENTER = 0x0002;
constexpr int HDF_OWNERDRAW = 0x8000;

// The header of the columns: text, width and format per item, and the sort mark of each
// column (-1 none, 0 ascending, 1 descending), which is never drawn.
class CNewHeaderCtrl {
 public:
  struct Item {
    CString text;
    int width = 0;
    int format = HDF_OWNERDRAW;
  };
  int InsertItem(int index, const Item& item);
  int GetItemCount() const { return static_cast<int>(m_items.size()); }
  BOOL GetItem(int index, Item* item) const;
  BOOL SetItemWidth(int index, int width);
  int GetItemImage(int column) const;
  void SetItemImage(int column, int mark);
  // The header's height and its left edge in the host (it moves with the scroll offset).
  int m_nHeight = 0;
  int m_nLeft = 0;
  int m_nPressed = -1;  // the item drawn pressed, -1 none

 private:
  std::vector<Item> m_items;
  std::map<int, int> m_images;
};

// What the control calls in the view that owns its host frame.
class CTreeListOwner {
 public:
  virtual ~CTreeListOwner() = default;
  virtual void OnLButtonDblClk(UINT flags, CPoint point) = 0;
  // The Apps key.
  virtual void OnKeyDown(UINT key, UINT repeat, UINT flags) = 0;
  virtual void OnTreeSysKeyDown(UINT key, UINT repeat, UINT flags) = 0;
  virtual void OnWatchAddItem() = 0;
  virtual void OnWatchDeleteItem() = 0;
  virtual void OnWatchItemUp() = 0;
  virtual void OnWatchItemDown() = 0;
};

using HTREEITEM = CWatchRow*;
// Where InsertItem puts a row: after the last sibling (TVI_LAST, null) or before the first.
extern CWatchRow* const TVI_FIRST;
constexpr CWatchRow* TVI_LAST = nullptr;
constexpr UINT TVE_COLLAPSE = 1;
constexpr UINT TVE_EXPAND = 2;
constexpr UINT TVE_TOGGLE = 3;
// Hit-test results.
constexpr UINT TVHT_NOWHERE = 0x0001;
constexpr UINT TVHT_ONITEMICON = 0x0002;
constexpr UINT TVHT_ONITEMLABEL = 0x0004;
constexpr UINT TVHT_ONITEMINDENT = 0x0008;
constexpr UINT TVHT_ONITEMBUTTON = 0x0010;
constexpr UINT TVHT_ONITEMRIGHT = 0x0020;
constexpr UINT TVHT_ONITEMSTATEICON = 0x0040;
constexpr UINT TVHT_ONITEM = TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON;

class CNewTreeListCtrl {
 public:
  // The pixels a level indents, and the size of an expand button.
  static constexpr int kIndent = 19;
  static constexpr int kButton = 9;

  CWatchRowTree& Rows() { return m_rows; }
  const CWatchRowTree& Rows() const { return m_rows; }
  void SetHost(CTLFrame* host, CTreeListOwner* owner) {
    m_pHost = host;
    m_pOwner = owner;
  }

  // --- Columns.
  int InsertColumn(int column, LPCTSTR heading, int align, int width, int unused = 0);
  int GetColumnWidth(int column) const;
  BOOL SetColumnWidth(int column, int width);
  int GetColumnAlign(int column) const;
  int GetColumnCount() const { return m_nColumnCount; }
  int GetTotalWidth() const { return m_nTotalWidth; }
  void RecalcTotalWidth();
  CNewHeaderCtrl& Header() { return m_wndHeader; }
  const CNewHeaderCtrl& Header() const { return m_wndHeader; }

  // --- Rows.
  HTREEITEM InsertItem(LPCTSTR text, HTREEITEM parent = nullptr, HTREEITEM after = TVI_LAST);
  BOOL SetItemText(HTREEITEM item, int column, LPCTSTR text);
  CString GetItemText(HTREEITEM item, int column) const;
  // The row's item: attaching one frees the one it replaces.
  BOOL SetItemNode(HTREEITEM item, std::unique_ptr<CWatchItemNode> node);
  CWatchItemNode* GetItemNode(HTREEITEM item) const;
  // Deletes the row with its subtree and their items.
  BOOL DeleteItem(HTREEITEM item);
  BOOL DeleteAllItems();
  // Sorts the children of the parent (the top-level rows for null) by the column's text.
  BOOL SortItems(int column, BOOL ascending, HTREEITEM parent);
  // -1, 0 or 1: the order of two field texts, numbers in them compared as numbers.
  static int CompareItems(const CString& first, const CString& second, BOOL ascending);

  HTREEITEM GetRootItem() const;
  HTREEITEM GetChildItem(HTREEITEM item) const;
  HTREEITEM GetNextSiblingItem(HTREEITEM item) const;
  HTREEITEM GetPrevSiblingItem(HTREEITEM item) const;
  HTREEITEM GetParentItem(HTREEITEM item) const { return item ? item->parent : nullptr; }
  BOOL ItemHasChildren(HTREEITEM item) const { return item && !item->children.empty(); }
  HTREEITEM GetSelectedItem() const { return m_pSelected; }
  BOOL SelectItem(HTREEITEM item);
  BOOL Expand(HTREEITEM item, UINT code);
  // The rows a user sees, in order: each top-level row, then the rows of the expanded ones.
  std::vector<HTREEITEM> VisibleRows() const;
  HTREEITEM GetFirstVisibleItem() const;
  // The rows that fit the tree's height.
  int GetVisibleCount() const;
  // The first row shown, as an index into VisibleRows; the tree scrolls by rows.
  int GetTopIndex() const { return m_nTopIndex; }
  void SetTopIndex(int index);
  // The row at the point (tree coordinates), with what was hit in flags.
  HTREEITEM HitTest(CPoint point, UINT* flags) const;

  // --- Looks.
  void SetBkColor(COLORREF color) { m_crBack = color; }
  void SetTextColor(COLORREF color) { m_crText = color; }
  void SetFont(const LOGFONT& font);
  const LOGFONT& GetFont() const { return m_font; }
  int RowHeight() const { return m_nRowHeight; }

  // --- The tree's window: its rectangle in the host, and the horizontal offset (0 or
  // negative) the host's scroll bar gives.
  RECT m_rcTree{};
  int m_nHorzOffset = 0;
  int ClientWidth() const { return m_rcTree.right - m_rcTree.left; }
  int ClientHeight() const { return m_rcTree.bottom - m_rcTree.top; }
  // TRUE when there are more rows than fit.
  BOOL ScrollsVertically() const;

  // --- Input, in tree coordinates.
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnRButtonDown(UINT flags, CPoint point);
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  void OnSysKeyDown(UINT key, UINT repeat, UINT flags);
  void UpdateHorzScrollBar();

  // Draws the visible rows with the tree's top-left corner at x, y of the canvas, and the
  // header with its own corner there.
  void Paint(CDC& dc, int x, int y) const;
  void PaintHeader(CDC& dc, int x, int y) const;

 private:
  // The tree's own handling of a key: Up, Down, Home, End, Left, Right, Prior, Next.
  void defaultKey(UINT key);
  int levelOf(HTREEITEM item) const;
  // The label's left edge (tree coordinates, without the offset) of a row.
  int labelLeft(HTREEITEM item) const;
  void ensureVisible(HTREEITEM item);
  void paintRow(CDC& dc, int x, int y, HTREEITEM item, int top) const;
  void drawItemText(CDC& dc, const CString& text, int left, int top, int width, int align) const;

  CWatchRowTree m_rows;
  CNewHeaderCtrl m_wndHeader;
  int m_nColumnCount = 0;
  int m_nTotalWidth = 0;
  HTREEITEM m_pSelected = nullptr;
  int m_nTopIndex = 0;
  COLORREF m_crBack = 0xFFFFFF;
  COLORREF m_crText = 0;
  LOGFONT m_font;
  int m_nRowHeight = 16;
  CTLFrame* m_pHost = nullptr;
  CTreeListOwner* m_pOwner = nullptr;
};
