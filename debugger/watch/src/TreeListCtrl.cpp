// The tree-list control's rows, columns, order and input. Painting is TreeListPaint.cpp.
#include "watch/TreeListCtrl.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "platform/ui/Keys.h"
#include "platform/ui/Resources.h"
#include "platform/ui/UiService.h"
#include "watch/WatchBusy.h"
#include "watch/TLFrame.h"

namespace {

// Holds a tree of rows with a text for each column and a node, and turns mouse and keys into
// selection, expansion and scrolling. Positions are indices into VisibleRows, a flat list built on
// each call from the roots and the expanded branches. m_nTopIndex is such an index, so code that
// removes, opens or closes rows passes it through SetTopIndex again to keep it in range. The host
// frame works out the scroll bars and is told through ResetScrollBar; the owner receives the item
// commands.
CWatchRow s_firstMark;

// The run of decimal digits that starts at the field's first digit, and the text before it.
struct NumberSplit {
  std::string lead, digits;
};

// "R12_3" splits into "R" and "12"; what follows the run is dropped. Without a digit, lead is the
// whole text and digits is empty. The casts are needed because isdigit is undefined for negative
// char values.
NumberSplit splitAtNumber(const CString& field) {
  const std::string text = field.str();
  size_t first = 0;
  while (first < text.size() && !std::isdigit(static_cast<unsigned char>(text[first]))) ++first;
  size_t end = first;
  while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
  return {text.substr(0, first), text.substr(first, end - first)};
}

// The result is reduced to -1, 0 or 1, as strcasecmp promises only a sign and CompareItems may
// negate it.
int compareNoCase(const CString& a, const CString& b) {
  const int c = strcasecmp(a.GetString(), b.GetString());
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// Decimal values of digit runs compare by length first, so runs of any length order
// right without overflowing.
int compareRuns(std::string a, std::string b) {
  // A run of zeros has no other character, so the search returns npos and the minimum erases the
  // whole string. "000" and "0" both become empty and compare equal; "007" becomes "7".
  auto strip = [](std::string& s) { s.erase(0, std::min(s.find_first_not_of('0'), s.size())); };
  strip(a);
  strip(b);
  // Without leading zeros the longer run is the larger number: "99" comes before "100". At equal
  // length, text order is number order.
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a < b ? -1 : a > b ? 1 : 0;
}

}  // namespace

// Only the address counts. InsertItem compares it before looking at the row's parent, so the mark
// is not taken for a row of the tree.
CWatchRow* const TVI_FIRST = &s_firstMark;

// --- Header.

int CNewHeaderCtrl::InsertItem(int index, const Item& item) {
  // An index out of range is moved to the nearest end, so the caller must use the returned index,
  // not the one it passed.
  index = std::clamp(index, 0, GetItemCount());
  m_items.insert(m_items.begin() + index, item);
  return index;
}

BOOL CNewHeaderCtrl::GetItem(int index, Item* item) const {
  if (index < 0 || index >= GetItemCount()) return FALSE;
  *item = m_items[index];
  return TRUE;
}

BOOL CNewHeaderCtrl::SetItemWidth(int index, int width) {
  if (index < 0 || index >= GetItemCount()) return FALSE;
  m_items[index].width = std::max(0, width);
  return TRUE;
}

int CNewHeaderCtrl::GetItemImage(int column) const {
  auto it = m_images.find(column);
  return it == m_images.end() ? -1 : it->second;
}

void CNewHeaderCtrl::SetItemImage(int column, int mark) {
  m_images[column] = mark;
  // The mark is kept even for a column that does not exist yet; the format is changed only for one
  // that does.
  if (column >= 0 && column < GetItemCount()) m_items[column].format |= HDF_OWNERDRAW;
}

// --- Columns.

int CNewTreeListCtrl::InsertColumn(int column, LPCTSTR heading, int align, int width, int) {
  CNewHeaderCtrl::Item item;
  item.text = heading;
  item.format = HDF_OWNERDRAW | (align == 1 ? HDF_RIGHT : align == 2 ? HDF_CENTER : 0);
  item.width = width == -1 ? 0 : width;
  const int index = m_wndHeader.InsertItem(column, item);
  // The first column added starts with mark 0, ascending. CTLFrame::OnHeaderClick therefore sorts
  // it descending on the first click.
  if (++m_nColumnCount == 1) m_wndHeader.SetItemImage(index, 0);
  RecalcTotalWidth();
  return index;
}

int CNewTreeListCtrl::GetColumnWidth(int column) const {
  CNewHeaderCtrl::Item item;
  return m_wndHeader.GetItem(column, &item) ? item.width : 0;
}

BOOL CNewTreeListCtrl::SetColumnWidth(int column, int width) {
  // The old total must be taken before the width changes, since the host compares it with the new
  // one to see whether the columns shrank.
  const int previous = m_nTotalWidth;
  if (!m_wndHeader.SetItemWidth(column, width)) return FALSE;
  // The header tells its frame, which computes the total again.
  if (m_pHost)
    m_pHost->OnHeaderItemChanged(previous);
  else
    RecalcTotalWidth();
  return TRUE;
}

int CNewTreeListCtrl::GetColumnAlign(int column) const {
  CNewHeaderCtrl::Item item;
  if (!m_wndHeader.GetItem(column, &item)) return 0;
  return item.format & HDF_RIGHT ? 1 : item.format & HDF_CENTER ? 2 : 0;
}

void CNewTreeListCtrl::RecalcTotalWidth() {
  m_nTotalWidth = 0;
  for (int i = 0; i < m_nColumnCount; ++i) m_nTotalWidth += GetColumnWidth(i);
}

// --- Rows.

HTREEITEM CNewTreeListCtrl::InsertItem(LPCTSTR text, HTREEITEM parent, HTREEITEM after) {
  // The end of the siblings is the default. TVI_FIRST gives the front and a sibling gives the
  // place after it; null or a row under another parent leaves the row at the end.
  int index = static_cast<int>(m_rows.Siblings(parent).size());
  if (after == TVI_FIRST)
    index = 0;
  else if (after && after->parent == parent && m_rows.IndexOf(after) >= 0)
    index = m_rows.IndexOf(after) + 1;
  HTREEITEM row = m_rows.InsertRowAt(text ? text : "", parent, index);
  // One more row can make the vertical bar necessary, which narrows the tree and so changes the
  // horizontal range too.
  if (m_pHost) m_pHost->ResetScrollBar();
  return row;
}

BOOL CNewTreeListCtrl::SetItemText(HTREEITEM item, int column, LPCTSTR text) {
  // The limit is kWatchColumns, the size of a row's text array, not the number of columns
  // inserted. Text may thus be set before its column exists.
  if (!item || column < 0 || column >= kWatchColumns) return FALSE;
  item->texts[column] = text ? text : "";
  return TRUE;
}

CString CNewTreeListCtrl::GetItemText(HTREEITEM item, int column) const {
  if (!item || column < 0 || column >= kWatchColumns) return CString();
  return item->texts[column];
}

// The row takes ownership and a node it held before is destroyed. For a null item the node passed
// in is destroyed as well, so the caller has lost it either way.
BOOL CNewTreeListCtrl::SetItemNode(HTREEITEM item, std::unique_ptr<CWatchItemNode> node) {
  if (!item) return FALSE;
  item->item = std::move(node);
  return TRUE;
}

// The row keeps ownership. The pointer ends with the row or with the next SetItemNode on it.
CWatchItemNode* CNewTreeListCtrl::GetItemNode(HTREEITEM item) const { return item ? item->item.get() : nullptr; }

BOOL CNewTreeListCtrl::DeleteItem(HTREEITEM item) {
  if (!item || m_rows.IndexOf(item) < 0) return FALSE;
  // Deleting a row takes its branch with it, so the selection is dropped if it is the row or lies
  // anywhere below it. This must come before DeleteRow, because the walk reads rows that are about
  // to go.
  for (HTREEITEM up = m_pSelected; up; up = up->parent)
    if (up == item) {
      m_pSelected = nullptr;
      break;
    }
  m_rows.DeleteRow(item);
  // With fewer rows the top index may lie past the end.
  SetTopIndex(m_nTopIndex);
  return TRUE;
}

BOOL CNewTreeListCtrl::DeleteAllItems() {
  CWaitCursor wait;
  m_pSelected = nullptr;
  m_rows.DeleteAll();
  m_nTopIndex = 0;
  return TRUE;
}

int CNewTreeListCtrl::CompareItems(const CString& first, const CString& second, BOOL ascending) {
  const NumberSplit a = splitAtNumber(first), b = splitAtNumber(second);
  int result;
  if (a.digits.empty() && b.digits.empty())
    result = compareNoCase(first, second);
  else if (a.lead == b.lead) {
    // Equal leads are ordered by number: "item9" comes before "item10", although plain text would
    // reverse them. Equal numbers, as in "x7" and "x007", are decided by the whole text.
    result = compareRuns(a.digits, b.digits);
    if (result == 0) result = compareNoCase(first, second);
  } else
    result = compareNoCase(first, second);
  return ascending ? result : -result;
}

BOOL CNewTreeListCtrl::SortItems(int column, BOOL ascending, HTREEITEM parent) {
  if (column < 0 || column >= kWatchColumns) return FALSE;
  auto& list = m_rows.Siblings(parent);
  // The sort moves the owning pointers and not the rows, so handles and the selection stay valid.
  // Being stable, it keeps rows with equal text in their previous order. Just the children of one
  // parent are sorted, or the roots when parent is null.
  std::stable_sort(list.begin(), list.end(), [&](const auto& a, const auto& b) {
    return CompareItems(a->texts[column], b->texts[column], ascending) < 0;
  });
  return TRUE;
}

HTREEITEM CNewTreeListCtrl::GetRootItem() const {
  return m_rows.Roots().empty() ? nullptr : m_rows.Roots().front().get();
}

HTREEITEM CNewTreeListCtrl::GetChildItem(HTREEITEM item) const {
  return item && !item->children.empty() ? item->children.front().get() : nullptr;
}

HTREEITEM CNewTreeListCtrl::GetNextSiblingItem(HTREEITEM item) const {
  if (!item) return nullptr;
  // A root row has no parent, so its siblings are the list of roots.
  const auto& list = item->parent ? item->parent->children : m_rows.Roots();
  const int index = m_rows.IndexOf(item);
  return index >= 0 && index + 1 < static_cast<int>(list.size()) ? list[index + 1].get() : nullptr;
}

HTREEITEM CNewTreeListCtrl::GetPrevSiblingItem(HTREEITEM item) const {
  if (!item) return nullptr;
  const auto& list = item->parent ? item->parent->children : m_rows.Roots();
  const int index = m_rows.IndexOf(item);
  // The test covers both the first row and the -1 of a row that is not found.
  return index > 0 ? list[index - 1].get() : nullptr;
}

// Null clears the selection. For a row, closed ancestors are opened and the list is scrolled until
// it shows.
BOOL CNewTreeListCtrl::SelectItem(HTREEITEM item) {
  m_pSelected = item;
  if (item) ensureVisible(item);
  return TRUE;
}

BOOL CNewTreeListCtrl::Expand(HTREEITEM item, UINT code) {
  if (!item || item->children.empty()) return FALSE;
  // Any code other than toggle and expand collapses the row.
  item->expanded = code == TVE_TOGGLE ? !item->expanded : code == TVE_EXPAND;
  // Collapsing shortens the visible list, so the top index is clamped before the host computes the
  // bars.
  SetTopIndex(m_nTopIndex);
  if (m_pHost) m_pHost->ResetScrollBar();
  return TRUE;
}

// Lists each row before its children and leaves out collapsed branches, which is the order on the
// screen. The pointers are borrowed, and any change to rows or expansion makes the list out of
// date.
std::vector<HTREEITEM> CNewTreeListCtrl::VisibleRows() const {
  std::vector<HTREEITEM> rows;
  auto walk = [&](auto&& self, const std::vector<std::unique_ptr<CWatchRow>>& list) -> void {
    for (const auto& row : list) {
      rows.push_back(row.get());
      if (row->expanded) self(self, row->children);
    }
  };
  walk(walk, m_rows.Roots());
  return rows;
}

HTREEITEM CNewTreeListCtrl::GetFirstVisibleItem() const {
  const std::vector<HTREEITEM> rows = VisibleRows();
  return m_nTopIndex < static_cast<int>(rows.size()) ? rows[m_nTopIndex] : nullptr;
}

// Only whole rows count: a height of 100 with rows of 16 gives 6. The divisor cannot be zero once
// SetFont has run, which keeps it at 16 or more.
int CNewTreeListCtrl::GetVisibleCount() const { return std::max(0, ClientHeight()) / m_nRowHeight; }

BOOL CNewTreeListCtrl::ScrollsVertically() const {
  return static_cast<int>(VisibleRows().size()) > GetVisibleCount();
}

void CNewTreeListCtrl::SetTopIndex(int index) {
  const int rows = static_cast<int>(VisibleRows().size());
  // The last allowed top index fills the view with the final rows: 20 rows with 6 fitting gives
  // 14. If all rows fit, it is 0.
  m_nTopIndex = std::clamp(index, 0, std::max(0, rows - GetVisibleCount()));
}

void CNewTreeListCtrl::ensureVisible(HTREEITEM item) {
  // The ancestors are opened before the list is built; otherwise the row would be absent from it
  // and its index would be the end.
  for (HTREEITEM up = item->parent; up; up = up->parent) up->expanded = TRUE;
  const std::vector<HTREEITEM> rows = VisibleRows();
  const int index = static_cast<int>(std::find(rows.begin(), rows.end(), item) - rows.begin());
  // The list scrolls as little as it can. With top 0 and 6 rows fitting, row 8 needs top 8 - 6 + 1
  // = 3 and becomes the last line. The minimum of 1 serves a view lower than one row.
  if (index < m_nTopIndex)
    SetTopIndex(index);
  else if (index >= m_nTopIndex + std::max(1, GetVisibleCount()))
    SetTopIndex(index - std::max(1, GetVisibleCount()) + 1);
}

// A root row has level 0, since the count is of ancestors.
int CNewTreeListCtrl::levelOf(HTREEITEM item) const {
  int level = 0;
  for (HTREEITEM up = item->parent; up; up = up->parent) ++level;
  return level;
}

// Lines at the root: every level, the top one too, has its button column.
int CNewTreeListCtrl::labelLeft(HTREEITEM item) const { return (levelOf(item) + 1) * kIndent; }

HTREEITEM CNewTreeListCtrl::HitTest(CPoint point, UINT* flags) const {
  *flags = TVHT_NOWHERE;
  if (point.y < 0 || point.x < 0 || point.x >= ClientWidth()) return nullptr;
  const std::vector<HTREEITEM> rows = VisibleRows();
  // With top index 3 and rows 16 high, y 40 falls in the third line: 3 + 2 = 5.
  const int index = m_nTopIndex + point.y / m_nRowHeight;
  if (index >= static_cast<int>(rows.size())) return nullptr;
  HTREEITEM item = rows[index];
  const int label = labelLeft(item);
  const int buttonCentre = label - kIndent / 2;
  // The label keeps at least 8 pixels, so it can still be hit when a deep row's indent uses up the
  // first column.
  const int labelWidth = std::max(GetColumnWidth(0) - labelLeft(item), 8);
  // The button is tested first because it lies inside the indent, which would otherwise claim the
  // point.
  if (!item->children.empty() && std::abs(point.x - buttonCentre) <= kButton / 2 + 1)
    *flags = TVHT_ONITEMBUTTON;
  else if (point.x < label)
    *flags = TVHT_ONITEMINDENT;
  else if (point.x < label + labelWidth)
    *flags = TVHT_ONITEMLABEL;
  else
    *flags = TVHT_ONITEMRIGHT;
  return item;
}

// --- Input.

void CNewTreeListCtrl::OnLButtonDown(UINT, CPoint point) {
  UINT flags = 0;
  HTREEITEM item = HitTest(point, &flags);
  // The row depends on y alone, so the unshifted point is good enough to select it. The button
  // needs the second test below.
  if (item && (flags & (TVHT_ONITEM | TVHT_ONITEMINDENT | TVHT_ONITEMRIGHT | TVHT_ONITEMBUTTON))) SelectItem(item);
  // Buttons are drawn in the first column, so a press to the right of its width skips the button
  // test.
  if (!(m_nColumnCount >= 1 && point.x >= GetColumnWidth(0))) {
    // The button is found in the picture as it stands, shifted by the offset.
    item = HitTest(CPoint(point.x - m_nHorzOffset, point.y), &flags);
    if (item && (flags & TVHT_ONITEMBUTTON)) {
      SelectItem(item);
      Expand(item, TVE_TOGGLE);
    }
  }
  // Opening a branch or scrolling to a row can change which bars are needed, so the layout is
  // refreshed after each press.
  UpdateHorzScrollBar();
}

void CNewTreeListCtrl::OnLButtonDblClk(UINT flags, CPoint point) {
  UINT hit = 0;
  HTREEITEM item = HitTest(point, &hit);
  // A hit on the button is left out here and goes on to the second test, so toggling quickly does
  // not count as a double-click on the item.
  if (item && (hit & (TVHT_ONITEM | TVHT_ONITEMRIGHT | TVHT_ONITEMINDENT))) {
    if (m_pOwner) m_pOwner->OnLButtonDblClk(flags, point);
    UpdateHorzScrollBar();
    return;
  }
  if (m_nColumnCount >= 1 && point.x >= GetColumnWidth(0)) return;
  // The offset is zero or negative, so subtracting it moves right into the content: x 50 with
  // offset -30 becomes 80.
  const CPoint shifted(point.x - m_nHorzOffset, point.y);
  item = HitTest(shifted, &hit);
  // The owner hears of the double-click unless the shifted point is on a button. That includes a
  // point on no row at all.
  if (!(item && (hit & TVHT_ONITEMBUTTON))) {
    if (m_pOwner) m_pOwner->OnLButtonDblClk(flags, shifted);
    UpdateHorzScrollBar();
  }
}

void CNewTreeListCtrl::OnRButtonDown(UINT, CPoint point) {
  UINT flags = 0;
  HTREEITEM item = HitTest(point, &flags);
  if (item && (flags & (TVHT_ONITEM | TVHT_ONITEMINDENT | TVHT_ONITEMRIGHT | TVHT_ONITEMBUTTON))) SelectItem(item);
}

void CNewTreeListCtrl::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  const bool watched = key == VK_UP || key == VK_DOWN || key == VK_INSERT || key == VK_DELETE || key == VK_APPS;
  // A busy target blocks these five keys, plain Up and Down among them. Page, Home, End, Left and
  // Right still work.
  if (watched && WatchTargetBusy()) return;
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  if (m_pOwner) {
    // The owner moves the item and the method ends here, so the selection is not also moved by
    // defaultKey.
    if (key == VK_UP && shift) return m_pOwner->OnWatchItemUp();
    if (key == VK_DOWN && shift) return m_pOwner->OnWatchItemDown();
    if (key == VK_APPS) return m_pOwner->OnKeyDown(key, repeat, flags);
    // Insert and Delete do not return: defaultKey ignores them, and the bars are then refreshed
    // for the changed rows.
    if (key == VK_INSERT) m_pOwner->OnWatchAddItem();
    if (key == VK_DELETE) m_pOwner->OnWatchDeleteItem();
  }
  defaultKey(key);
  UpdateHorzScrollBar();
}

void CNewTreeListCtrl::OnSysKeyDown(UINT key, UINT repeat, UINT flags) {
  if (m_pOwner) m_pOwner->OnTreeSysKeyDown(key, repeat, flags);
}

void CNewTreeListCtrl::defaultKey(UINT key) {
  const std::vector<HTREEITEM> rows = VisibleRows();
  if (rows.empty()) return;
  // No selection, or one inside a collapsed branch, is not found and gives the end of the list.
  // The up, down and page keys then choose the first row.
  int index = static_cast<int>(std::find(rows.begin(), rows.end(), m_pSelected) - rows.begin());
  const bool none = index >= static_cast<int>(rows.size());
  const int page = std::max(1, GetVisibleCount() - 1);
  switch (key) {
    case VK_UP: index = none ? 0 : std::max(0, index - 1); break;
    case VK_DOWN: index = none ? 0 : std::min(static_cast<int>(rows.size()) - 1, index + 1); break;
    case VK_PRIOR: index = none ? 0 : std::max(0, index - page); break;
    case VK_NEXT: index = none ? 0 : std::min(static_cast<int>(rows.size()) - 1, index + page); break;
    case VK_HOME: index = 0; break;
    case VK_END: index = static_cast<int>(rows.size()) - 1; break;
    case VK_RIGHT:
      if (!none && !rows[index]->children.empty()) Expand(rows[index], TVE_EXPAND);
      return;
    case VK_LEFT:
      if (none) return;
      // An open row closes first; a second press then goes to its parent. A closed root row stays
      // as it is.
      if (rows[index]->expanded)
        Expand(rows[index], TVE_COLLAPSE);
      else if (rows[index]->parent)
        SelectItem(rows[index]->parent);
      return;
    default: return;
  }
  SelectItem(rows[index]);
}

void CNewTreeListCtrl::UpdateHorzScrollBar() {
  if (m_pHost) m_pHost->ResetScrollBar();
}

void CNewTreeListCtrl::SetFont(const LOGFONT& font) {
  m_font = font;
  CDC dc;
  CFont f;
  if (f.CreateFontIndirect(&font)) dc.SelectObject(&f);
  TEXTMETRIC tm;
  dc.GetTextMetrics(&tm);
  // The floor of 16 also keeps GetVisibleCount and HitTest from dividing by zero. The explicit int
  // is needed because tmHeight is a LONG, and the two arguments would otherwise differ in type.
  m_nRowHeight = std::max<int>(16, tm.tmHeight + 2);
  // Another row height changes how many rows fit, so the top index has to be clamped again.
  SetTopIndex(m_nTopIndex);
}
