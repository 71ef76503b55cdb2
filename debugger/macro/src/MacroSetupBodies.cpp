// The set-up families: the memory maps and sync-out points, the reset and the clocks.
#include "macro/MacroJ5Base.h"
#include "macrorun/MacroBodyFamilies.h"

// MacroSetSyncOut and MacroRemoveSyncOut take the same path and differ in one add flag, so a
// change to either's commit affects both. Code 906 only lists the points and ignores its
// parameters.
void AddMapAndSyncOutBodies(MacroBodyTable& bodies) {
  bodies[310] = [](CMainFrame& frame, MacroInfo& info) { frame.MacroCodeMap(info.params); };
  bodies[311] = [](CMainFrame& frame, MacroInfo& info) { frame.MacroDataMap(info.params); };
  bodies[312] = [](CMainFrame& frame, MacroInfo& info) { frame.MacroGeneralMap(info.params); };
  bodies[906] = [](CMainFrame& frame, MacroInfo&) { frame.MacroShowSyncOut(); };
  bodies[907] = [](CMainFrame& frame, MacroInfo& info) { frame.MacroSetSyncOut(info.params); };
  bodies[908] = [](CMainFrame& frame, MacroInfo& info) { frame.MacroRemoveSyncOut(info.params); };
}

// Bodies are stored by code, so the order of these lines does not matter, but a second body under
// the same code would replace the first. Code 600 ignores its parameters.
void AddResetAndClockBodies(MacroBodyTable& bodies) {
  bodies[600] = [](CMainFrame& frame, MacroInfo&) { frame.MacroReset(); };
  bodies[603] = [](CMainFrame& frame, MacroInfo& info) { frame.MacroResetCondition(info.params); };
  bodies[604] = [](CMainFrame& frame, MacroInfo& info) { frame.MacroUserReset(info.params); };
  bodies[204] = [](CMainFrame& frame, MacroInfo& info) { frame.MacroOscillator(info.params); };
  bodies[205] = [](CMainFrame& frame, MacroInfo& info) { frame.MacroXtClock(info.params); };
}
