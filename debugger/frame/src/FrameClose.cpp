// Closing the main window: refused while a command, a step or a macro is under way; a
// run on the simulator is stopped first, a run on an emulator is left running for the
// next start. Every close that goes through keeps the window's place for the next start.

#include "frame/EmulationDialog.h"
#include "frame/MainFrame.h"
#include "project/ProjectCommands.h"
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

// The emulator goes on running the program; the next start resumes polling it and reads
// the project written on closing at its first break.
void KeepRunForNextStart(CNqBaseApp& a, const CMainFrame& frame) {
  WriteSetting(a, IntSetting::ExitOnEmulation, 1);
  WriteExitTraps(a, frame.GetExitTraps());
}

}  // namespace

void CMainFrame::OnClose() {
  CNqBaseApp& a = *GetNqBaseApp();
  if (a.m_bBusy || a.m_bStepping || a.m_bMacroRunning) return;
  // Without windows the question's default answer, OK, is taken unasked.
  if (a.m_bConfirmExit && !a.m_bWindowless &&
      a.DoMessageBox(a.LoadResourceString(IDS_TERMINATE_QUESTION), MB_OKCANCEL | MB_ICONQUESTION,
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
  // The set-up, firmware, diagnostics and maintenance frames hold no project.
  if ((a.m_bRunning || debuggingMenu(a.m_nFrameResourceId)) && !project::SaveProjectAtClose(a)) return;
  if (a.m_bRunning)
    KeepRunForNextStart(a, *this);
  else if (debuggingMenu(a.m_nFrameResourceId))
    WriteSetting(a, IntSetting::ExitOnEmulation, 0);
  WINDOWPLACEMENT placement;
  if (GetWindowPlacement(&placement)) WriteViewPosition(a, placement);
  CMDIFrameWnd::OnClose();
}
