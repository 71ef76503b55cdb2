// The frame's polling timer while the target runs or steps: each tick asks the target for
// its break status; a break stops the polling, undoes what the run changed in the
// breakpoint lists, performs the deferred loads, logs the break and refreshes the windows.
#include "BreakCounts.h"
#include "frame/EmulationDialog.h"
#include "frame/MainFrame.h"
#include "frame/ViewFrames.h"
#include "project/ProjectCommands.h"
#include "log/LogView.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"
#include "target/CodeMemoryAccess.h"
#include "target/ExecutionCommand.h"
#include "target/DeviceAreas.h"
#include "target/GeneralMemoryAccess.h"

namespace {

CNqBaseApp& app() { return *GetNqBaseApp(); }

bool breakpointsTakePart() {
  CExecutionCommand& exec = *app().m_pExecCmd;
  exec.ReadBreakConditions();
  return exec.GetBreakConditionBit(BREAK_POINTS_ENABLED) == 1 || app().m_nHwBreakLimit != 0;
}

void emptyRunToBreaks() {
  if (CTmpBrkPointCollection* list = CExecutionCommand::GetTmpBrkPointCollection(); list && !list->IsEmpty())
    list->RemoveAll();
}

void reloadDeferredProgram(CMainFrame& frame) {
  CNqBaseApp& a = app();
  if (!a.m_bProgramReloadPending || a.m_strProgramFile.IsEmpty()) return;
  a.CheckProgramFileUnchanged(a.m_strProgramFile);
  if (frame.LoadProgramFile(a.m_strProgramFile, LOAD_SYMBOLS | LOAD_DEBUG_INFO | LOAD_CLEAR_SYMBOLS,
                            CCodeAddress(GetDclCodeAreaStart()), CCodeAddress(g_dwCodeEnd), TRUE))
    a.m_bProgramLoaded = 1;
  a.m_bProgramReloadPending = 0;
}

void askPendingReload(CMainFrame& frame) {
  if (!g_LoadedProgram.bReloadPending) return;
  g_LoadedProgram.bReloadPending = 0;
  CNqBaseApp& a = app();
  if (a.DoMessageBox(a.LoadResourceString(IDS_RELOADING_QUESTION), MB_YESNO | MB_ICONQUESTION,
                     static_cast<UINT>(-1)) == IDYES)
    frame.LoadProgramFile(g_LoadedProgram.strPath, g_LoadedProgram.dwOptions, g_LoadedProgram.adrStart,
                          g_LoadedProgram.adrEnd, TRUE);
}

// The watch windows' own polling ends with the run or the step.
void killWatchViewTimers() {
  ForFirstViewsOf({g_pWatchTemplate}, [](CView& view) { view.KillTimer(PollTimerId); });
}

void recentreCaches() {
  CNqBaseApp& a = app();
  if (a.m_pCodeMem) a.m_pCodeMem->InvalidateCache();
  if (a.m_pGeneralMem) a.m_pGeneralMem->InvalidateCache();
}

}  // namespace

void CMainFrame::OnTimer(UINT_PTR id) {
  CNqBaseApp& a = app();
  if (id == RealtimeSampleTimerId) {
    SampleRealtimeRamBlock();
    return;
  }
  if (id == LcdUpdateTimerId) {
    if (m_bLcdMonitorOn) WriteLcdSharedMemory();
    return;
  }
  if (id != PollTimerId) return;
  if (a.m_bRunning && a.m_nIceType == 5)
    CheckBreakOnChip();
  else if (a.m_bRunning && (a.m_nIceType == 7 || a.m_nIceType == 8))
    CheckBreakNewIce();
  else if (a.m_bRunning)
    CheckBreakWhileRunning();
  else if (a.m_bStepping)
    CheckStepEnd();
  // Also after the tick that handled a break: the monitors keep copying the image.
  ForFirstViewsOf({g_pRealTimeRamTemplate}, [](CView& view) { view.SetTimer(PollTimerId, RealtimeRamRearmMs); });
}

void CMainFrame::CheckBreakWhileRunning() {
  CNqBaseApp& a = app();
  if (a.m_bBusy) return;
  a.m_bBusy = 1;
  CTmpBrkPointCollection* runTo = CExecutionCommand::GetTmpBrkPointCollection();
  BOOL tempBreaksGiven = runTo && !runTo->IsEmpty();
  CExecutionCommand& exec = a.m_pExecCmd->CheckBreakAfterGo(tempBreaksGiven);
  if (exec.IsBreakDetected())
    HandleBreak(tempBreaksGiven);
  else if (exec.m_wStatus & TARGET_COMM_FAILED)
    AbortRun();
  RunLimitAndTail();
}

void CMainFrame::HandleBreak(BOOL tempBreaksGiven) {
  CNqBaseApp& a = app();
  CWaitCursor wait;
  a.m_bForceBreakDone = 0;
  KillTimer(PollTimerId);
  if (a.m_bLogEmulationTime) AppendTimeStampedLogLine(a, "Emulation break : ");
  if (breakpointsTakePart()) {
    CPermBrkPointCollection* list = CExecutionCommand::GetPermBrkPoint();
    if (m_bOneRunBreakAdded && !list->IsEmpty()) list->RemoveTail();
    m_bOneRunBreakAdded = 0;
    list->ClearAllFromTarget();
  }
  emptyRunToBreaks();
  a.m_bRunning = 0;
  FinishBreak(tempBreaksGiven);
}

void CMainFrame::FinishBreak(BOOL tempBreaksGiven) {
  CNqBaseApp& a = app();
  a.SetViewFramesRunning(FALSE);
  CloseEmulationDialog(a);
  reloadDeferredProgram(*this);
  // The project kept the list as the closed run had rearranged it; the exit trap the close
  // saved undoes that on every emulator that rearranges.
  if (project::ReadPendingProject(a) && (a.m_nIceType == 5 || a.m_nIceType == 7 || a.m_nIceType == 8)) {
    RestoreExitTrapsFromProfile();
    UndoExitTrapsOfResumedRun();
    // The project's monitor may name a segment of its own; the run's monitor shows the
    // data memory.
    if (a.m_nIceType != 5) a.SetRealTimeRamSegment(0);
  }
  TakeOverPassCounts(tempBreaksGiven);
  if (a.m_nIceType == 7 || a.m_nIceType == 8) TakeOverTraceModeCounts();
  askPendingReload(*this);
  a.m_bBusy = 0;
  a.SetViewFramesRunning(FALSE);
  recentreCaches();
  StopStatusTimers();
  RefreshAfterBreak();
  PostMessage(StatusPaneId);
  a.m_bForcedBreak = 0;
}

void CMainFrame::TakeOverPassCounts(BOOL tempBreaksGiven, bool bothDataCounts) {
  CBreakResult result;
  if (app().m_pExecCmd) app().m_pExecCmd->ReadBreakResult(&result);
  KeepFirstNode(CExecutionCommand::GetTmpBrkPoint2(), [&](CTmpBrkPointNode& node) {
    if (!tempBreaksGiven) node.m_dwCountValue = ReportedOrPreset(result.m_dwAddressPassLeft, node.m_dwPassCount);
  });
  KeepFirstNode(CExecutionCommand::GetDataMatchStatus(), [&](CDataMatchStatusNode& node) {
    node.m_dwCountValue[0] = ReportedOrPreset(result.m_dwDataPassLeft1, node.m_dwMatchCount[0]);
    if (bothDataCounts) node.m_dwCountValue[1] = ReportedOrPreset(result.m_dwDataPassLeft2, node.m_dwMatchCount[1]);
  });
}

void CMainFrame::RefreshAfterBreak() {
  CNqBaseApp& a = app();
  killWatchViewTimers();
  UpdateDocumentsOf({g_pWatchTemplate});
  UpdateStatusAll();
  UpdateDocumentsOf({g_pSourceTemplate, g_pDasmTemplate});
  RedrawFirstViewsOf({g_pRegisterTemplate, g_pRegister2Template});
  UpdateDocumentsOf({g_pSfrTemplate, g_pDataTemplate});
  if (a.m_bUpdateCodeWindow && a.m_bAutoUpdateOnBreak) UpdateDocumentsOf({g_pCodeTemplate});
  UpdateDocumentsOf({g_pGeneralTemplate, g_pTraceTemplate, g_pTraceSimTemplate, g_pStackTemplate});
  RefreshInterruptWindows();
  RefreshRealtimeAfterStop();
}

void CMainFrame::AbortRun() {
  CNqBaseApp& a = app();
  KillTimer(PollTimerId);
  // The on-chip and newer emulators keep their breakpoints for the next run.
  const bool onChip = a.m_nIceType == 5 || a.m_nIceType == 7 || a.m_nIceType == 8;
  if (!onChip && breakpointsTakePart()) CExecutionCommand::GetPermBrkPoint()->ClearAllFromTarget();
  emptyRunToBreaks();
  a.m_bRunning = 0;
  a.SetViewFramesRunning(FALSE);
  CloseEmulationDialog(a);
  a.m_bBusy = 0;
  a.SetViewFramesRunning(FALSE);
  killWatchViewTimers();
  StopStatusTimers();
}

void CMainFrame::RunLimitAndTail() {
  CNqBaseApp& a = app();
  if (a.m_bRunLimit && a.m_nRunLimitTicks != 0 && --a.m_nRunLimitTicks == 0) {
    a.m_bRunLimit = 0;
    if (a.m_pExecCmd->Terminate().IsOk()) a.m_bForceBreakDone = 1;
    a.m_bForcedBreak = 1;
  }
  a.m_bBusy = 0;
}

void CMainFrame::CheckStepEnd() {
  CNqBaseApp& a = app();
  if (a.m_bBusy) return;
  a.m_bBusy = 1;
  CExecutionCommand& exec = a.m_pExecCmd->CheckBreakAfterStep();
  const bool ended = exec.IsBreakDetected();
  const bool failed = (exec.m_wStatus & TARGET_COMM_FAILED) || (a.m_nIceType == 5 && (exec.m_wStatus & TARGET_ERROR));
  if (ended || failed) {
    KillTimer(PollTimerId);
    DisarmStepBreakpoints();
    a.m_bBusy = 0;
    a.m_bStepping = 0;
    a.SetViewFramesRunning(FALSE);
    a.m_bForceBreakDone = 0;
  }
  if (failed && !ended) {
    killWatchViewTimers();
    if (a.m_nIceType == 7 || a.m_nIceType == 8)
      ForFirstViewsOf({g_pRealTimeRamTemplate}, [](CView& view) { view.KillTimer(PollTimerId); });
  }
  if (ended) {
    if (!a.m_bMacroRunning) {
      recentreCaches();
      killWatchViewTimers();
      RedrawFirstViewsOf({g_pRegisterTemplate, g_pRegister2Template});
      UpdateDocumentsOf({g_pWatchTemplate, g_pSfrTemplate, g_pDataTemplate});
      if (a.m_bUpdateCodeWindow && a.m_bAutoUpdateOnBreak) UpdateDocumentsOf({g_pCodeTemplate});
      UpdateDocumentsOf({g_pGeneralTemplate, g_pTraceTemplate, g_pTraceSimTemplate});
      UpdateStatusAll();
      UpdateDocumentsOf({g_pDasmTemplate, g_pSourceTemplate, g_pStackTemplate});
      RefreshInterruptWindows();
      RefreshRealtimeAfterStop();
    }
    PostMessage(StatusPaneId);
    a.m_bForcedBreak = 0;
  }
  a.m_bBusy = 0;
}
