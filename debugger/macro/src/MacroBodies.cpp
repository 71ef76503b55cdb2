// The table of the macro command bodies that are built, one line a family.
#include "macrorun/MacroDispatch.h"
#include "macrorun/MacroProgramFileCommands.h"
#include "macrorun/MacroProjectLogCommands.h"

std::map<int, MacroBody> DefaultMacroBodies() {
  std::map<int, MacroBody> bodies;
  AddProgramFileCommands(bodies);
  AddProjectLogCommands(bodies);
  return bodies;
}
