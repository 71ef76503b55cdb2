// The run commands of the reduced debug modes: Execute program (33022), Reset and run
// (33024), and ExecuteTo, which also serves Step out there and the run-to requests of the
// code windows. The target information's hardware break limit picks the go: with
// breakpoints in this mode the breakpoint-model go, without them the on-chip go (to the
// address when one is given). A run to an address without a breakpoint there gets one for
// this run only; the break handling removes it again (m_bOneRunBreakAdded).
#include "frame/EmulationDialog.h"
#include "frame/MainFrame.h"
#include "frame/ViewFrames.h"
#include "log/LogView.h"
#include "shell/NqBaseApp.h"
#include "target/ExecutionCommand.h"
#include "target/RegisterCommand.h"

namespace {

CNqBaseApp& app() { return *GetNqBaseApp(); }

bool runningSteppingOrBusy() {
  const CNqBaseApp& a = app();
  return a.m_bRunning || a.m_bStepping || a.m_bBusy;
}

void sendAllBreakpoints() {
  if (CPermBrkPointCollection* list = CExecutionCommand::GetPermBrkPoint()) list->SetAllToTarget();
}

void logRunStart() {
  if (app().m_bLogEmulationTime) AppendTimeStampedLogLine(app(), "Emulation start : ");
}

}  // namespace

void CMainFrame::ExecuteTo(BOOL bToAddress, DWORD dwAddress) {
  CNqBaseApp& a = app();
  if (runningSteppingOrBusy()) return;
  if (a.m_nHwBreakLimit != 0) {
    CPermBrkPointCollection* list = CExecutionCommand::GetPermBrkPoint();
    if (bToAddress && list) {
      const CPermBrkPointNode node(CCodeAddress(dwAddress), nullptr, 2, 1, 0);
      m_bOneRunBreakAdded = list->Find(node) == nullptr;
      if (m_bOneRunBreakAdded) list->AddTail(node);
    }
    sendAllBreakpoints();
  }
  logRunStart();
  StartDebugModeRun(bToAddress, dwAddress);
}

void CMainFrame::StartDebugModeRun(BOOL bToAddress, DWORD dwAddress) {
  CNqBaseApp& a = app();
  UpdateDocumentsOf({g_pGeneralTemplate, g_pSfrTemplate, g_pDataTemplate, g_pDasmTemplate});
  a.m_bRunning = 1;
  a.SetViewFramesRunning(TRUE);
  a.m_bForcedBreak = 0;
  a.m_bRunStarting = 0;
  CPcAddress pc;
  a.m_pRegisterCmd->GetPC(pc);
  ShowRunState();
  // The start's result is the polling's to find.
  if (a.m_nHwBreakLimit != 0)
    a.m_pExecCmd->Go();
  else if (bToAddress)
    a.m_pExecCmd->GoQovToAddress(dwAddress);
  else
    a.m_pExecCmd->GoQov();
  StartStatusTimers();
  SetTimer(PollTimerId, PollRunningMs);
  OpenEmulationDialog(a);
}

void CMainFrame::OnRunExecuteDebugMode() { ExecuteTo(FALSE, 0); }

// The reset's result does not stop the run.
void CMainFrame::OnRunResetAndRunDebugMode() {
  CNqBaseApp& a = app();
  if (runningSteppingOrBusy()) return;
  {
    CWaitCursor wait;
    a.m_pExecCmd->Reset(0);
    if (a.m_nHwBreakLimit != 0) sendAllBreakpoints();
    logRunStart();
  }
  StartDebugModeRun(FALSE, 0);
}

// The "Switch display files" dialog of the source windows, for no document.
void CMainFrame::OnFileSelectSourceFile() {
  if (s_openSourceSelect) s_openSourceSelect(nullptr);
}
