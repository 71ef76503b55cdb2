// A command's enable rule as a menu's opening asks it.
#pragma once

#include "platform/ui/CmdTarget.h"

inline bool EnabledOn(CCmdTarget& target, UINT id) {
  CCmdUI ui;
  ui.m_nID = id;
  ui.DoUpdate(&target, TRUE);
  return ui.m_bEnabled != 0;
}
