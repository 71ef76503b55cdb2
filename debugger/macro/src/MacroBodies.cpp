// The table of the macro command bodies that are built: one line per family.
#include "macrorun/MacroBodyFamilies.h"
#include "macrorun/MacroDispatch.h"

std::map<int, MacroBody> DefaultMacroBodies() {
  MacroBodyTable bodies;
  AddRunControlBodies(bodies);
  AddBreakBodies(bodies);
  return bodies;
}
