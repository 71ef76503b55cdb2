// The table of the macro command bodies that are built: one line per family.
#include "macrorun/MacroBodyFamilies.h"
#include "macrorun/MacroDispatch.h"
#include "macrorun/MacroProgramFileCommands.h"
#include "macrorun/MacroProjectLogCommands.h"

// Fills one table by handing it to each family's Add function in turn and returns it as the map
// from command code to body. The families shown store entries by plain assignment, so a code
// registered twice keeps the later body. Having an entry here does not decide whether a command
// runs: DispatchMacroCommand tests the target kind.
std::map<int, MacroBody> DefaultMacroBodies() {
  MacroBodyTable bodies;
  AddRegisterBodies(bodies);
  AddRegisterChangeBodies(bodies);
  AddMemoryDisplayBodies(bodies);
  AddMemoryChangeBodies(bodies);
  AddCycleAndCoverageBodies(bodies);
  AddSymbolBodies(bodies);
  AddWatchBody(bodies);
  AddTracePointerStackAndTimeBodies(bodies);
  AddTraceListingBodies(bodies);
  AddAssemblyBodies(bodies);
  AddRamDataFileBodies(bodies);
  AddPacketAndIcdBodies(bodies);
  AddPauseBody(bodies);
  AddEepromAndExecutedMarkBodies(bodies);
  AddVersionBody(bodies);
  AddSelfTestBody(bodies);
  AddPortBodies(bodies);
  AddSystemMemoryBodies(bodies);
  AddEmulatorTestBodies(bodies);
  AddProgramFileCommands(bodies);
  AddProjectLogCommands(bodies);
  AddRunControlBodies(bodies);
  AddBreakBodies(bodies);
  AddMapAndSyncOutBodies(bodies);
  AddResetAndClockBodies(bodies);
  return bodies;
}
