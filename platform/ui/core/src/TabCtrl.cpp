/*
 * Keeps a row of tabs, each with text and caller data, and the index of the selected one, where -1
 * means no selection. Insertions and deletions shift that index so it stays on the same tab.
 * SetCurSel changes it without notifying the owner, while a user's choice goes through
 * OnUserSelect, which asks the owner first and reports afterwards.
 */
#include "platform/ui/TabCtrl.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CTabCtrl, CControl)

int CTabCtrl::InsertItem(int index, LPCTSTR text) {
  TCITEM item;
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<char*>(text);
  return InsertItem(index, &item);
}

int CTabCtrl::InsertItem(int index, const TCITEM* item) {
  if (index < 0 || !item) return -1;
  index = std::min(index, GetItemCount());
  m_tabs.insert(m_tabs.begin() + index, Tab{});
  // A tab put at or before the selected one pushes it right: with tab 1 selected, inserting at 1
  // makes the selection 2. No selection, -1, stays -1.
  if (m_nCurSel >= index) ++m_nCurSel;
  SetItem(index, item);
  return index;
}

BOOL CTabCtrl::SetItem(int index, const TCITEM* item) {
  if (index < 0 || index >= GetItemCount() || !item) return FALSE;
  if (item->mask & TCIF_TEXT) m_tabs[index].text = item->pszText;
  if (item->mask & TCIF_PARAM) m_tabs[index].data = item->lParam;
  Changed();
  return TRUE;
}

BOOL CTabCtrl::GetItem(int index, TCITEM* item) const {
  if (index < 0 || index >= GetItemCount() || !item) return FALSE;
  if ((item->mask & TCIF_TEXT) && item->pszText && item->cchTextMax > 0) {
    const std::string& text = m_tabs[index].text.str();
    // One place is kept for the terminating null: a buffer of 4 takes "Gen" from "General".
    std::size_t n = std::min(text.size(), static_cast<std::size_t>(item->cchTextMax - 1));
    std::memcpy(item->pszText, text.data(), n);
    item->pszText[n] = '\0';
  }
  if (item->mask & TCIF_PARAM) item->lParam = m_tabs[index].data;
  return TRUE;
}

BOOL CTabCtrl::DeleteItem(int index) {
  if (index < 0 || index >= GetItemCount()) return FALSE;
  m_tabs.erase(m_tabs.begin() + index);
  // Deleting the selected tab leaves no selection rather than choosing a neighbour; deleting an
  // earlier tab moves the index down by one.
  if (m_nCurSel == index)
    m_nCurSel = -1;
  else if (m_nCurSel > index)
    --m_nCurSel;
  Changed();
  return TRUE;
}

BOOL CTabCtrl::DeleteAllItems() {
  m_tabs.clear();
  m_nCurSel = -1;
  Changed();
  return TRUE;
}

int CTabCtrl::SetCurSel(int index) {
  // -1 is accepted and clears the selection. The -1 returned for a bad index is also the answer
  // when nothing was selected before.
  if (index < -1 || index >= GetItemCount()) return -1;
  int previous = m_nCurSel;
  m_nCurSel = index;
  Changed();
  return previous;
}

void CTabCtrl::AdjustRect(BOOL larger, RECT* rect) const {
  if (!rect) return;
  if (CControlPeer* peer = ControlPeer(); peer && peer->AdjustRect(larger, rect)) return;
  // One set of formulas serves both directions: sign 1 shrinks a window rectangle to the page
  // area, and -1 grows a page area to the window that holds it.
  const int sign = larger ? -1 : 1;
  const bool bottom = (GetStyle() & TCS_BOTTOM) != 0;
  rect->left += sign * kFrame;
  rect->right -= sign * kFrame;
  rect->top += sign * (bottom ? kFrame : kStripHeight + kFrame);
  rect->bottom -= sign * (bottom ? kStripHeight + kFrame : kFrame);
}

void CTabCtrl::OnUserSelect(int index) {
  if (index < 0 || index >= GetItemCount() || index == m_nCurSel) return;
  NMHDR changing;
  if (SendNotify(TCN_SELCHANGING, &changing) != 0) {
    Changed();  // the tab shown goes back to the selected one
    return;
  }
  SetCurSel(index);
  NMHDR changed;
  SendNotify(TCN_SELCHANGE, &changed);
}
