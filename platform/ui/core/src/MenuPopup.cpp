#include "platform/ui/MenuPopup.h"

#include "platform/ui/Resources.h"

BOOL LoadPopupMenu(UINT menuId, int index, CMenu* menu) {
  menu->Load(nullptr, 0);
  const CResourceSet* set = AfxGetResourceSet();
  const MenuDef* def = set ? set->FindMenu(menuId) : nullptr;
  if (!def || index < 0 || index >= def->count || !def->items[index].items) return FALSE;
  menu->Load(def->items[index].items, def->items[index].count);
  return TRUE;
}
