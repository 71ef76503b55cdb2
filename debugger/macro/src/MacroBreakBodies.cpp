// The break family: break conditions, permanent breakpoints, break causes and the RAM
// data-match channels. SBP and HBP sit under the codes of the two bodies the driver picks
// between by the target kind.
#include "macro/MacroJ5Base.h"
#include "macrorun/MacroBodyFamilies.h"
#include "macrorun/MacroDispatch.h"

void AddBreakBodies(MacroBodyTable& bodies) {
  bodies[700] = [](CMainFrame& frame, MacroInfo& info) { frame.MacroBreakCondition(info.params); };
  bodies[701] = [](CMainFrame& frame, MacroInfo&) { frame.MacroShowBreakpoints(); };
  bodies[kMacroCodeSoftwareBreak] = [](CMainFrame& frame, MacroInfo& info) {
    frame.MacroSetSoftwareBreakpoint(info.params);
  };
  bodies[kMacroCodeHardwareBreak] = [](CMainFrame& frame, MacroInfo& info) {
    frame.MacroSetHardwareBreakpoint(info.params);
  };
  bodies[703] = [](CMainFrame& frame, MacroInfo& info) { frame.MacroRemoveBreakpoint(info.params); };
  bodies[704] = [](CMainFrame& frame, MacroInfo&) { frame.MacroShowBreakStatus(); };
  bodies[705] = [](CMainFrame& frame, MacroInfo& info) { frame.MacroRamDataMatchBreak(info.params, 1); };
  bodies[706] = [](CMainFrame& frame, MacroInfo& info) { frame.MacroRamDataMatchBreak(info.params, 2); };
}
