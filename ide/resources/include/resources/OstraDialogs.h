// The dialog templates of Ostra by id, compiled from dialogs.txt; null for an id that has
// none.
#pragma once

#include "platform/ui/Resources.h"

const DialogDef* FindOstraDialog(UINT id);
