// Closing the main window: refused while a command, a step or a macro is under way; a
// run on the simulator is stopped first. Every close that goes through keeps the window's
// place for the next start.
#include "frame/EmulationDialog.h"
#include "frame/MainFrame.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"
#include "shell/VexoProfile.h"

namespace {

// The frames of the debugging menus, as against the set-up, firmware, diagnostics and
// maintenance frames.
bool debuggingMenu(int frameId) {
  switch (frameId) {
    case 104: case 256: case 279: case 287: case 288: case 311: case 323: case 331: return true;
    default: return false;
  }
}

}  // namespace

void CMainFrame::OnClose() {
  CNqBaseApp& a = *GetNqBaseApp();
  if (a.m_bBusy || a.m_bStepping || a.m_bMacroRunning) return;
  if (a.m_bConfirmExit && a.DoMessageBox(a.LoadResourceString(IDS_TERMINATE_QUESTION), MB_OKCANCEL | MB_ICONQUESTION,
                                         static_cast<UINT>(-1)) != IDOK)
    return;
  if (a.m_bRunning && a.m_nIceType == 4) {
    OnRunForceBreak();
    if (!a.m_bForceBreakDone) return;
    // The break is not handled: the debugger is closing.
    a.m_bRunning = 0;
    KillTimer(PollTimerId);
    CloseEmulationDialog(a);
  }
  // Leaving an emulator running for the next start needs the project file, which is not
  // built yet; such a close stays open.
  if (a.m_bRunning) return;
  if (debuggingMenu(a.m_nFrameResourceId)) WriteSetting(a, IntSetting::ExitOnEmulation, 0);
  WINDOWPLACEMENT placement;
  if (GetWindowPlacement(&placement)) WriteViewPosition(a, placement);
  CMDIFrameWnd::OnClose();
}
