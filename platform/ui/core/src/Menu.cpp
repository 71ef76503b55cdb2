/*
 * Models a menu as a tree in which an item owns its pop-up and the pop-up points back to its
 * parent. Edits and state queries find their item through Locate, by position in this menu or by
 * command id throughout the tree, and then work on the menu that holds it. Changes are reported
 * through Changed, which climbs to the root, where the listener is expected.
 */
#include "platform/ui/Menu.h"

namespace {

constexpr UINT kNone = static_cast<UINT>(-1);

}  // namespace

void CMenu::Load(const MenuItemDef* items, int count) {
  m_items.clear();
  for (int i = 0; i < count; ++i) {
    Item item;
    item.id = items[i].id;
    item.text = items[i].text ? items[i].text : "";
    if (items[i].items) {
      item.popup = std::make_unique<CMenu>();
      // Set before the nested Load, whose own Changed call climbs through it. As pop-ups hold this
      // address, a menu must not move in memory while it has any.
      item.popup->m_pParent = this;
      item.popup->Load(items[i].items, items[i].count);
    } else if (item.id == 0) {
      // An entry with neither sub-items nor an id is a separator.
      item.state = MF_SEPARATOR;
    }
    m_items.push_back(std::move(item));
  }
  Changed();
}

UINT CMenu::GetMenuItemID(int pos) const {
  // Pop-ups and bad positions give -1, while a separator gives its id of 0.
  // CFrameWnd::OnInitMenuPopup skips both values.
  if (pos < 0 || pos >= GetMenuItemCount() || m_items[pos].popup) return kNone;
  return m_items[pos].id;
}

CMenu* CMenu::GetSubMenu(int pos) const {
  if (pos < 0 || pos >= GetMenuItemCount()) return nullptr;
  return m_items[pos].popup.get();
}

bool CMenu::Locate(UINT item, UINT flags, CMenu** owner, int* index) const {
  if (flags & MF_BYPOSITION) {
    if (item >= m_items.size()) return false;
    *owner = const_cast<CMenu*>(this);
    *index = static_cast<int>(item);
    return true;
  }
  // Searches depth first, and the first match wins. A pop-up itself can be found only by position,
  // since this branch looks inside it without comparing its id. The outputs are written only on
  // success.
  for (std::size_t i = 0; i < m_items.size(); ++i) {
    const Item& it = m_items[i];
    if (it.popup) {
      if (it.popup->Locate(item, flags, owner, index)) return true;
    } else if (it.id == item && !(it.state & MF_SEPARATOR)) {
      *owner = const_cast<CMenu*>(this);
      *index = static_cast<int>(i);
      return true;
    }
  }
  return false;
}

CString CMenu::GetMenuString(UINT item, UINT flags) const {
  CMenu* owner;
  int index;
  return Locate(item, flags, &owner, &index) ? owner->m_items[index].text : CString();
}

UINT CMenu::GetMenuState(UINT item, UINT flags) const {
  CMenu* owner;
  int index;
  if (!Locate(item, flags, &owner, &index)) return kNone;
  const Item& it = owner->m_items[index];
  return it.state | (it.popup ? MF_POPUP : 0);
}

BOOL CMenu::InsertMenu(UINT item, UINT flags, UINT newId, LPCTSTR text) {
  CMenu* owner = this;
  // By position, an index past the end appends. By id, the new item goes before the one found, in
  // whichever submenu holds it.
  int index = GetMenuItemCount();
  if (flags & MF_BYPOSITION) {
    if (item < m_items.size()) index = static_cast<int>(item);
  } else if (!Locate(item, flags, &owner, &index)) {
    return FALSE;
  }
  Item added;
  added.id = (flags & MF_SEPARATOR) ? 0 : newId;
  added.state = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR);
  added.text = text ? text : "";
  owner->m_items.insert(owner->m_items.begin() + index, std::move(added));
  owner->Changed();
  return TRUE;
}

BOOL CMenu::AppendMenu(UINT flags, UINT newId, LPCTSTR text) {
  return InsertMenu(static_cast<UINT>(GetMenuItemCount()), flags | MF_BYPOSITION, newId, text);
}

BOOL CMenu::DeleteMenu(UINT item, UINT flags) {
  CMenu* owner;
  int index;
  if (!Locate(item, flags, &owner, &index)) return FALSE;
  // Erasing an item that has a pop-up destroys the whole submenu with it.
  owner->m_items.erase(owner->m_items.begin() + index);
  owner->Changed();
  return TRUE;
}

BOOL CMenu::ModifyMenuText(UINT item, UINT flags, LPCTSTR text) {
  CMenu* owner;
  int index;
  if (!Locate(item, flags, &owner, &index)) return FALSE;
  // Equal text succeeds without a report, so repeated updates do not disturb the listener.
  if (owner->m_items[index].text == text) return TRUE;
  owner->m_items[index].text = text;
  owner->Changed();
  return TRUE;
}

UINT CMenu::ChangeState(UINT item, UINT flags, UINT mask) {
  CMenu* owner;
  int index;
  if (!Locate(item, flags, &owner, &index)) return kNone;
  // Only the bits in mask are replaced, which also drops MF_BYPOSITION from flags. Graying a
  // checked item (state 8, flags 1, mask 3) stores 9 and returns the earlier masked bits, 0.
  UINT& state = owner->m_items[index].state;
  UINT previous = state & mask;
  UINT next = (state & ~mask) | (flags & mask);
  if (next != state) {
    state = next;
    owner->Changed();
  }
  return previous;
}

UINT CMenu::EnableMenuItem(UINT item, UINT flags) { return ChangeState(item, flags, MF_GRAYED | MF_DISABLED); }

UINT CMenu::CheckMenuItem(UINT item, UINT flags) { return ChangeState(item, flags, MF_CHECKED); }

void CMenu::SetListener(Listener* listener) { m_pListener = listener; }

// Only the root's listener is called, but it is given the menu that changed, so it can refresh
// just that part.
void CMenu::Changed() {
  CMenu* top = this;
  while (top->m_pParent) top = top->m_pParent;
  if (top->m_pListener) top->m_pListener->OnMenuChanged(this);
}
