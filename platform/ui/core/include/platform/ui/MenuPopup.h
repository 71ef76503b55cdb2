// Pop-up menus of the program's resources, as a view opens them at the mouse or at the
// menu key.
#pragma once

#include "platform/ui/Menu.h"

// With TPM_RETURNCMD TrackPopupMenu gives the command chosen instead of running it.
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_RETURNCMD = 0x0100;

// The items of the pop-up at index of the menu resource into menu; FALSE (menu empty)
// when the set lacks that menu or the pop-up.
BOOL LoadPopupMenu(UINT menuId, int index, CMenu* menu);
