// Menus as plain objects: a list of items (command, separator or pop-up with its own
// menu), edited by position or by command and built from the program's menu resources.
// A window back end shows a menu and follows its changes (the listener); without one a
// menu is only data, which is how the tests see it.
#pragma once

#include <memory>
#include <vector>

#include "platform/afx/CString.h"

// Flags of menu items and of the edit operations.
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_SEPARATOR = 0x0800;

// One item of a menu resource: a command (id not 0), a separator (id 0, no text) or a
// pop-up (items not null).
struct MenuItemDef {
  UINT id;
  const char* text;
  const MenuItemDef* items;
  int count;
};
struct MenuDef {
  UINT id;
  const MenuItemDef* items;
  int count;
};

class CMenu {
 public:
  // Told after every change of a menu's items or of an item's state.
  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void OnMenuChanged(CMenu* menu) = 0;
  };

  CMenu() = default;
  CMenu(const CMenu&) = delete;
  CMenu& operator=(const CMenu&) = delete;

  // Builds the menu from a resource (replacing what it held).
  void Load(const MenuItemDef* items, int count);

  int GetMenuItemCount() const { return static_cast<int>(m_items.size()); }
  // The command of the item at pos: 0 for a separator, -1 (as UINT) for a pop-up or
  // a position past the end.
  UINT GetMenuItemID(int pos) const;
  CMenu* GetSubMenu(int pos) const;
  // The item's text (by position or command), empty when there is none.
  CString GetMenuString(UINT item, UINT flags) const;
  // The item's state flags (MF_GRAYED, MF_CHECKED, ...), or -1 (as UINT) when none.
  UINT GetMenuState(UINT item, UINT flags) const;

  // Inserts before the item at position or command; a position past the end appends.
  BOOL InsertMenu(UINT item, UINT flags, UINT newId, LPCTSTR text);
  BOOL AppendMenu(UINT flags, UINT newId = 0, LPCTSTR text = nullptr);
  BOOL DeleteMenu(UINT item, UINT flags);
  BOOL ModifyMenuText(UINT item, UINT flags, LPCTSTR text);
  // Both return the previous state, or -1 (as UINT) when the item does not exist.
  UINT EnableMenuItem(UINT item, UINT flags);
  UINT CheckMenuItem(UINT item, UINT flags);

  // The listener of the top menu hears the changes of every pop-up under it.
  void SetListener(Listener* listener);

 private:
  struct Item {
    UINT id = 0;
    UINT state = 0;  // MF_GRAYED, MF_CHECKED, MF_SEPARATOR
    CString text;
    std::unique_ptr<CMenu> popup;
  };
  // The index of the item, searching pop-ups for a command; the menu that holds it.
  bool Locate(UINT item, UINT flags, CMenu** owner, int* index) const;
  void Changed();
  // Sets the state bits of the mask to those of flags; the previous bits, or -1.
  UINT ChangeState(UINT item, UINT flags, UINT mask);

  std::vector<Item> m_items;
  CMenu* m_pParent = nullptr;
  Listener* m_pListener = nullptr;  // set on the top menu; pop-ups tell their top
};
