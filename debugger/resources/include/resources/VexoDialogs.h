// The dialog templates of Vexo by id, compiled from dialogs.txt; null for an id that has
// none.
#pragma once

#include "platform/ui/Resources.h"

const DialogDef* FindVexoDialog(UINT id);
