// The main frame's menus, pop-up menus, accelerator table and tool bar of Ostra by id,
// compiled from frames.txt; null for an id that has none.
#pragma once

#include "platform/ui/Resources.h"

const MenuDef* FindOstraMenu(UINT id);
const AcceleratorDef* FindOstraAccelerators(UINT id);
const ToolBarDef* FindOstraToolBar(UINT id);

// The menu bar of the Japanese set is stored under this id plus the menu's own.
constexpr UINT kJapaneseMenuOffset = 9000;
