// The reload of a changed program: whenever Vexo becomes the active program again, the
// file of the last load with debug information is checked against the time and size
// recorded at that load. A changed file is offered for reloading with the options of
// that load; while the target runs, the question waits for the next break (the break
// handling asks "Reloading?"). m_bReloadAsking keeps a second activation during the
// questions from asking again.
#include "frame/ConfirmReloadDialog.h"
#include "frame/MainFrame.h"
#include "platform/afx/CFile.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"
#include "target/ExecutionCommand.h"

namespace {

CNqBaseApp& app() { return *GetNqBaseApp(); }

// The recorded program's file differs from the record: newer, or of another size. A file
// that cannot be read counts as unchanged.
bool programFileChanged() {
  CFileStatus status;
  if (!CFile::GetStatus(g_LoadedProgram.strPath, status)) return false;
  const int64_t seconds = status.m_mtime / 1000000000LL;
  return g_LoadedProgram.timeModified < seconds ||
         static_cast<int64_t>(static_cast<int32_t>(g_LoadedProgram.dwSize)) != static_cast<int64_t>(status.m_size);
}

}  // namespace

void CMainFrame::OnActivateApp(BOOL bActive, DWORD) {
  if (bActive) OnActiveAppMessage(0, 0);
}

LRESULT CMainFrame::OnActiveAppMessage(WPARAM, LPARAM) {
  CNqBaseApp& a = app();
  if (a.m_bReloadAsking || g_LoadedProgram.strPath.IsEmpty()) return 0;
  // An activation inside a load's or a step's own message pump waits for the next one: a
  // reload must not start inside another transfer.
  if (a.m_bBusy || a.m_bStepping) return 0;
  if (!programFileChanged()) return 0;
  if (a.m_bRunning) {
    g_LoadedProgram.bReloadPending = 1;
    return 0;
  }
  a.m_bReloadAsking = 1;
  CConfirmReloadDialog dialog(this);
  if (dialog.DoModal() == IDOK) {
    DWORD options = g_LoadedProgram.dwOptions & ~DWORD{LOAD_CLEAR_BREAKPOINTS};
    CPermBrkPointCollection* breakpoints = CExecutionCommand::GetPermBrkPoint();
    if (breakpoints && !breakpoints->IsEmpty() &&
        a.DoMessageBox(a.LoadResourceString(IDS_CLEAR_ALL_BREAKPOINTS), MB_YESNO | MB_ICONQUESTION,
                       static_cast<UINT>(-1)) == IDYES)
      options |= LOAD_CLEAR_BREAKPOINTS;
    LoadProgramFile(g_LoadedProgram.strPath, options, g_LoadedProgram.adrStart, g_LoadedProgram.adrEnd, TRUE);
  }
  a.m_bReloadAsking = 0;
  return 0;
}
