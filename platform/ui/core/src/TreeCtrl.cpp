/*
 * Owns a tree of items under a hidden top node, m_top, and hands out raw pointers to the nodes as
 * handles. Each node owns its children, so erasing one frees its whole subtree and ends the
 * handles into it. Changes to the structure, text, images or selection call Changed, and a new
 * selection is then reported to the listener. The user handlers check the handles they receive
 * with IsItem before following them.
 */
#include "platform/ui/TreeCtrl.h"

#include <algorithm>
#include <functional>

#include <cctype>

IMPLEMENT_DYNAMIC(CTreeCtrl, CControl)

CTreeCtrl::CTreeCtrl() { m_top.expanded = TRUE; }

CTreeCtrl::~CTreeCtrl() = default;

void CTreeCtrl::SetImageList(UINT bitmapId) {
  m_nImageList = bitmapId;
  Changed();
}

// TVI_ROOT and null both mean the hidden top node, so callers can name the top level either way.
_TREEITEM* CTreeCtrl::parentOf(HTREEITEM parent) { return parent == TVI_ROOT || !parent ? &m_top : parent; }

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR text, int image, int selectedImage, HTREEITEM parent, HTREEITEM after) {
  _TREEITEM* owner = parentOf(parent);
  auto item = std::make_unique<_TREEITEM>();
  item->text = text ? text : "";
  item->image = image;
  item->selectedImage = selectedImage;
  item->parent = owner;
  // The handle is taken before the move below empties the unique_ptr. The node itself stays at the
  // same address, so the handle remains valid.
  HTREEITEM made = item.get();
  auto& siblings = owner->children;
  auto at = siblings.end();
  if (after == TVI_FIRST) {
    at = siblings.begin();
  } else if (after != TVI_LAST) {
    // The new item goes right after the given sibling. If that sibling is not under this parent,
    // find_if returns the end and the item is appended.
    at = std::find_if(siblings.begin(), siblings.end(), [after](const auto& s) { return s.get() == after; });
    if (at != siblings.end()) ++at;
  }
  siblings.insert(at, std::move(item));
  ++m_nCount;
  Changed();
  return made;
}

// Takes a subtree out of the bookkeeping before it is freed: each node lowers the count by one, so
// an item with two leaf children takes off three, and a selection inside is cleared.
void CTreeCtrl::forget(_TREEITEM* item) {
  for (auto& child : item->children) forget(child.get());
  if (m_pSelected == item) m_pSelected = nullptr;
  --m_nCount;
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM item) {
  if (item == TVI_ROOT) return DeleteAllItems();
  if (!IsItem(item)) return FALSE;
  // Walks up from the selected item to see whether it is the deleted one or lies below it. This
  // has to run before forget, which sets m_pSelected to null.
  const bool wasSelected = [&] {
    for (HTREEITEM s = m_pSelected; s; s = s->parent)
      if (s == item) return true;
    return false;
  }();
  forget(item);
  auto& siblings = item->parent->children;
  siblings.erase(std::find_if(siblings.begin(), siblings.end(), [item](const auto& s) { return s.get() == item; }));
  Changed();
  // The listener is told last, when the item is gone and the selection is null, so it sees a
  // finished state.
  if (wasSelected && m_pListener) m_pListener->OnTreeSelChanged();
  return TRUE;
}

BOOL CTreeCtrl::DeleteAllItems() {
  const bool hadSelection = m_pSelected != nullptr;
  m_top.children.clear();
  m_pSelected = nullptr;
  m_nCount = 0;
  Changed();
  if (hadSelection && m_pListener) m_pListener->OnTreeSelChanged();
  return TRUE;
}

HTREEITEM CTreeCtrl::GetRootItem() const { return m_top.children.empty() ? nullptr : m_top.children.front().get(); }

HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM item) const {
  const _TREEITEM* owner = item == TVI_ROOT || !item ? &m_top : item;
  return owner->children.empty() ? nullptr : owner->children.front().get();
}

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM item) const {
  if (!item || !item->parent) return nullptr;
  const auto& siblings = item->parent->children;
  // Stopping one short of the end keeps i + 1 in range, and the last sibling gives null. Writing i
  // + 1 on the left also avoids unsigned wraparound for an empty list.
  for (std::size_t i = 0; i + 1 < siblings.size(); ++i)
    if (siblings[i].get() == item) return siblings[i + 1].get();
  return nullptr;
}

HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM item) const {
  // The hidden top node is never handed out, so a top-level item reports no parent.
  return item && item->parent != &m_top ? item->parent : nullptr;
}

BOOL CTreeCtrl::SetItemText(HTREEITEM item, LPCTSTR text) {
  if (!item) return FALSE;
  if (item->text == text) return TRUE;
  item->text = text ? text : "";
  Changed();
  return TRUE;
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM item, int& image, int& selectedImage) const {
  if (!item) return FALSE;
  image = item->image;
  selectedImage = item->selectedImage;
  return TRUE;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM item, int image, int selectedImage) {
  if (!item) return FALSE;
  item->image = image;
  item->selectedImage = selectedImage;
  Changed();
  return TRUE;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM item, DWORD_PTR data) {
  if (!item) return FALSE;
  // Unlike text and images, the data is stored without a call to Changed.
  item->data = data;
  return TRUE;
}

BOOL CTreeCtrl::SelectItem(HTREEITEM item) {
  // Null is a valid argument that clears the selection; a handle not in the tree is refused.
  if (item && !IsItem(item)) return FALSE;
  // Choosing the current item again succeeds without a notification, so a listener that reselects
  // the same item does not start a loop.
  if (item == m_pSelected) return TRUE;
  m_pSelected = item;
  Changed();
  if (m_pListener) m_pListener->OnTreeSelChanged();
  return TRUE;
}

BOOL CTreeCtrl::Expand(HTREEITEM item, UINT code) {
  if (!item) return FALSE;
  // Any code other than TVE_TOGGLE and TVE_EXPAND collapses the item.
  item->expanded = code == TVE_TOGGLE ? !item->expanded : code == TVE_EXPAND;
  Changed();
  return TRUE;
}

BOOL CTreeCtrl::SortChildren(HTREEITEM item) {
  _TREEITEM* owner = parentOf(item);
  const auto lowerLess = [](const std::string& a, const std::string& b) {
    // std::tolower needs values in the unsigned char range, and a plain char above 127 could be
    // negative, hence the parameter types.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
      return std::tolower(x) < std::tolower(y);
    });
  };
  // Only direct children are sorted. Items whose texts differ just in case keep their order, and
  // handles survive because the owning pointers move, not the nodes.
  std::stable_sort(owner->children.begin(), owner->children.end(),
                   [&](const auto& a, const auto& b) { return lowerLess(a->text.str(), b->text.str()); });
  Changed();
  return TRUE;
}

// Searches the whole tree by comparing addresses and never follows the given handle, so a handle
// to a deleted item can be tested. The cost grows with the number of items.
BOOL CTreeCtrl::IsItem(HTREEITEM item) const {
  if (!item || item == TVI_ROOT || item == TVI_FIRST || item == TVI_LAST) return FALSE;
  std::function<bool(const _TREEITEM&)> holds = [&](const _TREEITEM& owner) {
    for (const auto& child : owner.children)
      if (child.get() == item || holds(*child)) return true;
    return false;
  };
  return holds(m_top);
}

void CTreeCtrl::OnUserSelect(HTREEITEM item) {
  if (!item || IsItem(item)) SelectItem(item);
}

void CTreeCtrl::OnUserExpanded(HTREEITEM item, BOOL expanded) {
  // The state the user already produced is recorded without calling Changed, in contrast to
  // Expand.
  if (IsItem(item)) item->expanded = expanded;
}

void CTreeCtrl::OnUserDoubleClick(HTREEITEM item) {
  // Null passes through to the listener as a click on no item, while an unknown handle is dropped.
  if (m_pListener && (!item || IsItem(item))) m_pListener->OnTreeDoubleClick(item);
}

void CTreeCtrl::OnUserRightClick(HTREEITEM item, CPoint screen) {
  if (m_pListener && (!item || IsItem(item))) m_pListener->OnTreeRightClick(item, screen);
}

void CTreeCtrl::OnUserContextKey() {
  if (m_pListener) m_pListener->OnTreeContextKey();
}

BOOL CTreeCtrl::OnUserKeyDown(UINT virtualKey) { return m_pListener && m_pListener->OnTreeKeyDown(virtualKey); }

void CTreeCtrl::OnUserKeyUp(UINT virtualKey) {
  if (m_pListener) m_pListener->OnTreeKeyUp(virtualKey);
}

void CTreeCtrl::OnUserTreeFocus() {
  if (m_pListener) m_pListener->OnTreeFocus();
}

UINT CTreeCtrl::TrackPopupMenu(const CMenu& menu, CPoint screen) {
  auto* peer = dynamic_cast<CTreeCtrlPeer*>(GetPeer());
  return peer ? peer->TrackPopupMenu(menu, screen) : 0;
}

CPoint CTreeCtrl::ClientToScreen(CPoint client) const {
  auto* peer = dynamic_cast<CTreeCtrlPeer*>(GetPeer());
  return peer ? peer->ClientToScreen(client) : client;
}
