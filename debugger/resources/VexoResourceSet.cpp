#include "resources/VexoResourceSet.h"

#include "resources/VexoDialogs.h"
#include "resources/VexoFrames.h"

// Menus and dialogs have English texts only, so both languages share one set of them.
const MenuDef* CVexoResourceSet::FindMenu(UINT id) const { return FindVexoMenu(id); }
const AcceleratorDef* CVexoResourceSet::FindAccelerators(UINT id) const { return FindVexoAccelerators(id); }
const ToolBarDef* CVexoResourceSet::FindToolBar(UINT id) const { return FindVexoToolBar(id); }
const DialogDef* CVexoResourceSet::FindDialog(UINT id) const { return FindVexoDialog(id); }
