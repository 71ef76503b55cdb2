// The main frame's menus, accelerator tables and tool bars of Vexo by frame id, compiled
// from frames.txt; null for an id that has none.
#pragma once

#include "platform/ui/Resources.h"

const MenuDef* FindVexoMenu(UINT id);
const AcceleratorDef* FindVexoAccelerators(UINT id);
const ToolBarDef* FindVexoToolBar(UINT id);
