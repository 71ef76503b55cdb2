// The table of the macro command bodies that are built.
#include "macrorun/MacroDispatch.h"

std::map<int, MacroBody> DefaultMacroBodies() { return {}; }
