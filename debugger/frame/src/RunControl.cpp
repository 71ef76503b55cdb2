// The Run menu's Execute, Force break, Reset and the step commands of the in-circuit
// emulators and the simulator: they start the target and arm the polling timer; the end
// of a run or step is found by the timer (Polling.cpp).
#include <optional>

#include "RunStartSteps.h"
#include "frame/EmulationDialog.h"
#include "frame/MainFrame.h"
#include "frame/ViewFrames.h"
#include "log/LogView.h"
#include "resources/VexoStrings.h"
#include "shell/ManagedView.h"
#include "shell/NqBaseApp.h"
#include "target/ExecutionCommand.h"
#include "target/ExecutedMemoryAccess.h"
#include "target/RegisterCommand.h"
#include "target/TraceMemoryCommand.h"
#include "target/SfrMemoryAccess.h"

namespace {

CNqBaseApp& app() { return *GetNqBaseApp(); }

bool runningSteppingOrBusy() {
  const CNqBaseApp& a = app();
  return a.m_bRunning || a.m_bStepping || a.m_bBusy;
}

void showError(UINT id) { app().ShowMessageId(id, MB_ICONSTOP | MB_SYSTEMMODAL, static_cast<UINT>(-1)); }

// The code address of a break: below 0x10000 in a code area, above it in a usable
// range of the physical-segment map.
bool usableCodeAddress(const CCodeAddress& address) {
  DWORD linear = address.GetLinear();
  if (linear < 0x10000) {
    CCodeAddress code = address;
    return app().CheckCodeArea(&code);
  }
  CGeneralAddress general(linear);
  return app().CheckGeneralArea(&general);
}

bool usableDataAddress(const CDataAddress& address) {
  DWORD linear = address.GetLinear();
  if (linear < 0x10000) return app().IsDataAreaMapped(address);
  CGeneralAddress general(linear);
  if (!app().CheckGeneralArea(&general)) return false;
  switch (general.m_wKind) {
    case 8: case 0x10: case 0x20: case 0x40: case 0x1000: case 0x2000: return true;
    default: return false;
  }
}

// What a reset also clears, by the reset options.
constexpr WORD kResetClearsExecuted = 0x2, kResetClearsTrace = 0x4;

// The executed marks, when the reset options say so: the W27 emulator's coverage figure
// is then out of date.
void clearExecutedMarksOnReset() {
  CNqBaseApp& a = app();
  if (!a.m_bHasExecutedMemory || !(a.m_wResetOptions & kResetClearsExecuted) || !a.m_pEmuSystemCmd) return;
  a.m_pEmuSystemCmd->ClearExecutedMemory();
  MarkStatusCoverageStale();
}

}  // namespace

// The selector SFR's value as the run starts, when the ROM window has one.
void SnapshotRomWindow() {
  CNqBaseApp& a = app();
  if (a.m_nRomWinType != 2) {
    a.m_RomWinSelectorValue.m_nValue = 0xFF;
    return;
  }
  CByteCell cell;
  a.m_pSfrMem->Seek(a.m_RomWinSelectorAddr);
  a.m_pSfrMem->ReadByte(cell);
  a.m_RomWinSelectorValue.m_nValue = cell.m_nValue;
}

void LogRunStart() {
  if (app().m_bLogEmulationTime) AppendTimeStampedLogLine(app(), "Emulation start : ");
}

namespace {

void refreshBeforeRun() {
  app().m_bRunStarting = 1;
  UpdateDocumentsOf({g_pTraceTemplate, g_pTraceSimTemplate, g_pDataTemplate, g_pSfrTemplate, g_pDasmTemplate,
                     g_pGeneralTemplate});
  // The data windows that are not minimised read their memory again.
  UpdateRunStartViewsOf({g_pDataTemplate}, false);
}

}  // namespace

BOOL CMainFrame::CheckBreakAddresses() {
  CTmpBrkPointCollection* passCount = CExecutionCommand::GetTmpBrkPoint2();
  if (passCount && !passCount->IsEmpty() && !usableCodeAddress(passCount->GetHead().m_Address)) {
    showError(IDS_INVALID_PASS_COUNT_ADDRESS);
    return FALSE;
  }
  CDataMatchStatusCollection* status = CExecutionCommand::GetDataMatchStatus();
  if (!status || status->IsEmpty()) return TRUE;
  const CDataMatchStatusNode channels = status->GetHead();
  const std::pair<DWORD, CRamDataMatchBrkCollection*> lists[] = {
      {channels.m_bRamMatch1, CExecutionCommand::GetRamDataMatchBrk1()},
      {channels.m_bRamMatch2, CExecutionCommand::GetRamDataMatchBrk2()}};
  for (const auto& [on, list] : lists) {
    if (on != 1 || !list || list->IsEmpty()) continue;
    if (!usableDataAddress(list->GetHead().m_Address)) {
      showError(IDS_INVALID_DATA_MATCH_ADDRESS);
      return FALSE;
    }
  }
  return TRUE;
}

void CMainFrame::ShowRunState() {
  PostMessage(StatusPaneId);
  m_wndStatusBar.OnUpdateCmdUI(this, FALSE);
}

BOOL CMainFrame::SendBreakpointsForRun() {
  CExecutionCommand& exec = *app().m_pExecCmd;
  exec.ReadBreakConditions();
  BOOL valid = exec.GetBreakConditionBit(BREAK_POINTS_ENABLED) == 1;
  if (valid && CExecutionCommand::GetPermBrkPoint()) CExecutionCommand::GetPermBrkPoint()->SetAllToTarget();
  return valid;
}

void CMainFrame::GoAtProgramCounter(BOOL breakpointsValid) {
  CNqBaseApp& a = app();
  CPcAddress pc;
  a.m_pRegisterCmd->GetPC(pc);
  const CPermBrkPointNode* atPc = nullptr;
  if (CPermBrkPointCollection* list = CExecutionCommand::GetPermBrkPoint())
    for (POSITION pos = list->GetHeadPosition(); pos;) {
      const CPermBrkPointNode& node = list->GetNext(pos);
      if (node.m_Address.GetLinear() == pc.GetLinear() && node.m_wSize == 2) atPc = &node;
    }
  if (atPc && atPc->IsEnabled() && breakpointsValid)
    a.m_pExecCmd->GoBreak(atPc->GetTargetNumber());
  else
    a.m_pExecCmd->Go();
}

void CMainFrame::StartRun(BOOL breakpointsValid) {
  CNqBaseApp& a = app();
  ShowRunState();
  GoAtProgramCounter(breakpointsValid);
  ArmRealtimeViewTimers(WatchPollMs, RealtimeRamStartMs);
  StartStatusTimers();
  SetTimer(PollTimerId, PollRunningMs);
  OpenEmulationDialog(a);
}

void CMainFrame::RunWithBreakpoints(BOOL endBusy) {
  BOOL valid = SendBreakpointsForRun();
  LogRunStart();
  SnapshotRomWindow();
  SwitchWatchToRealtimeTab();
  refreshBeforeRun();
  EnterRunState(endBusy);
  StartRun(valid);
}

void CMainFrame::EnterRunState(BOOL endBusy) {
  CNqBaseApp& a = app();
  if (endBusy) {
    a.m_bBusy = 0;
    a.EnableViewFrames(TRUE);
  }
  a.m_bRunning = 1;
  a.SetViewFramesRunning(TRUE);
  a.m_bForcedBreak = 0;
  a.m_bRunStarting = 0;
}

void CMainFrame::OnRunExecute() {
  if (app().m_nIceType == 5) {
    ExecuteOnChip();
    return;
  }
  if (app().m_nIceType == 7 || app().m_nIceType == 8) {
    ExecuteNewIce();
    return;
  }
  if (runningSteppingOrBusy() || !CheckBreakAddresses()) return;
  RunWithBreakpoints(FALSE);
}

void CMainFrame::OnRunResetAndRun() {
  CNqBaseApp& a = app();
  if (runningSteppingOrBusy()) return;
  std::optional<CWaitCursor> wait(std::in_place);
  if (!CheckBreakAddresses()) return;
  a.m_bBusy = 1;
  a.EnableViewFrames(FALSE);
  m_wndToolBar.OnUpdateCmdUI(this, FALSE);
  if (a.m_bHasTrace && (a.m_wResetOptions & kResetClearsTrace) && a.m_pTraceMemCmd) a.m_pTraceMemCmd->ClearTrace();
  clearExecutedMarksOnReset();
  a.m_pExecCmd->ResetForRun(0);
  if (a.m_nIceType == 5 || a.m_nIceType == 7 || a.m_nIceType == 8) {
    wait.reset();
    a.m_bBusy = 0;
    if (!(a.m_nIceType == 5 ? ExecuteOnChip() : ExecuteNewIce())) a.EnableViewFrames(TRUE);
    return;
  }
  RunWithBreakpoints(TRUE);
}

void CMainFrame::OnRunReset() {
  CNqBaseApp& a = app();
  if (runningSteppingOrBusy()) return;
  a.m_bBusy = 1;
  CWaitCursor wait;
  a.m_pExecCmd->Reset(0);
  a.m_pExecCmd->CheckBreakAfterGo(FALSE);
  clearExecutedMarksOnReset();
  CPcAddress pc;
  a.m_pRegisterCmd->GetPC(pc);
  UpdateDocumentsOf({g_pSourceTemplate, g_pDasmTemplate});
  RedrawFirstViewsOf({g_pRegisterTemplate, g_pRegister2Template});
  UpdateDocumentsOf({g_pWatchTemplate, g_pSfrTemplate, g_pDataTemplate, g_pGeneralTemplate, g_pStackTemplate});
  if (a.m_bHasTrace && (a.m_wResetOptions & kResetClearsTrace) && a.m_pTraceMemCmd) {
    a.m_pTraceMemCmd->ClearTrace();
    UpdateDocumentsOf({g_pTraceTemplate, g_pTraceSimTemplate});
  }
  UpdateStatusAll();
  RefreshInterruptWindows();
  a.m_bBusy = 0;
}

void CMainFrame::OnRunForceBreak() {
  CNqBaseApp& a = app();
  if (a.m_bBusy) return;
  a.m_bBusy = 1;
  if (a.m_pExecCmd->Terminate().IsOk()) a.m_bForceBreakDone = 1;
  a.m_bForcedBreak = 1;
  a.m_bBusy = 0;
}

void CMainFrame::StartStep(bool over) {
  CNqBaseApp& a = app();
  if (runningSteppingOrBusy()) return;
  a.m_bRunStarting = 1;
  UpdateDocumentsOf({g_pTraceTemplate, g_pTraceSimTemplate, g_pGeneralTemplate, g_pDataTemplate, g_pSfrTemplate,
                     g_pDasmTemplate});
  a.m_bStepping = 1;
  a.SetViewFramesRunning(TRUE);
  a.m_bForceBreakDone = 0;
  a.m_bForcedBreak = 0;
  a.m_bRunStarting = 0;
  ShowRunState();
  if (over) ArmStepBreakpoints();
  CExecutionCommand& exec = over ? a.m_pExecCmd->StepOver() : a.m_pExecCmd->StepIn();
  // The reduced debug mode's step over is not told apart by the running bit: the timer
  // finds a step that did not start.
  const bool startChecked = a.m_nIceType == 5 && !(over && a.m_nDebugMode != 0);
  if (startChecked && !exec.TestStatusBit100()) {
    DisarmStepBreakpoints();
    PostMessage(StatusPaneId);
    a.m_bStepping = 0;
    a.SetViewFramesRunning(FALSE);
    return;
  }
  SetTimer(PollTimerId, PollSteppingMs);
}

void CMainFrame::OnRunStepIn() { StartStep(false); }

void CMainFrame::OnRunStepOver() { StartStep(true); }
