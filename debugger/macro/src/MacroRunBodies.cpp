// The run-control family: G, STPOV and STP.
#include "macro/MacroJ5Base.h"
#include "macrorun/MacroBodyFamilies.h"

// Codes 501 and 502 both end in runSteps and differ only in its over flag; 500 goes to MacroGo.
void AddRunControlBodies(MacroBodyTable& bodies) {
  bodies[500] = [](CMainFrame& frame, MacroInfo& info) { frame.MacroGo(info.params); };
  bodies[501] = [](CMainFrame& frame, MacroInfo& info) { frame.MacroStepOver(info.params); };
  bodies[502] = [](CMainFrame& frame, MacroInfo& info) { frame.MacroStep(info.params); };
}
