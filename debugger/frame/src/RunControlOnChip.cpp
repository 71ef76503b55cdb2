// Execute on the on-chip emulator (kind 5) and the newer in-circuit emulators (kinds 7 and
// 8): the run's breakpoints are prepared while the busy flag keeps the polling out, then
// a plain go; a target that does not report running leaves the run state clear.
#include "RunStartSteps.h"
#include "frame/EmulationDialog.h"
#include "frame/MainFrame.h"
#include "frame/ViewFrames.h"
#include "shell/NqBaseApp.h"
#include "target/ExecutionCommand.h"
#include "target/RegisterCommand.h"

BOOL CMainFrame::ExecuteOnChip() { return ExecuteOnEmulator(false); }

BOOL CMainFrame::ExecuteNewIce() { return ExecuteOnEmulator(true); }

BOOL CMainFrame::ExecuteOnEmulator(bool newIce) {
  CNqBaseApp& a = *GetNqBaseApp();
  if (a.m_bRunning || a.m_bStepping || a.m_bBusy) return FALSE;
  if (!CheckBreakAddresses()) return FALSE;
  a.m_bBusy = 1;
  LogRunStart();
  SnapshotRomWindow();
  if (newIce) SwitchWatchToRealtimeTab();
  a.m_bRunStarting = 1;
  UpdateDocumentsOf({g_pDataTemplate, g_pSfrTemplate, g_pDasmTemplate, g_pGeneralTemplate});
  if (newIce) UpdateRealtimeRamViews(FALSE);
  CPcAddress pc;
  a.m_pRegisterCmd->GetPC(pc);
  ShowRunState();
  if (!PrepareBreakpointsForRun(pc)) {
    UndoRunRecordsOfAbandonedStart();
    PostMessage(StatusPaneId);
    a.m_bBusy = 0;
    a.m_bRunStarting = 0;
    return FALSE;
  }
  if (newIce) StartStatusTimers();  // "Calc." disabled before the go
  EnterRunState(TRUE);
  if (!a.m_pExecCmd->Go().TestStatusBit100()) {
    StopStatusTimers();
    UndoRunRecordsOfAbandonedStart();
    PostMessage(StatusPaneId);
    a.m_bRunning = 0;
    a.SetViewFramesRunning(FALSE);
    return TRUE;
  }
  if (newIce) {
    a.m_pExecCmd->CheckBreakAfterGo(FALSE);
    ArmRealtimeViewTimers(WatchPollMs, RealtimeRamStartMs);
    SetTimer(LcdUpdateTimerId, LcdUpdateMs);
    SetTimer(RealtimeSampleTimerId, RealtimeSampleMs);
  } else {
    StartStatusTimers();
  }
  SetTimer(PollTimerId, PollRunningMs);
  OpenEmulationDialog(a);
  return TRUE;
}
