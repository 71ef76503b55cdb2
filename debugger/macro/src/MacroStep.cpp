// STP and STPOV: one or more steps into or over instructions, each waited for, then one
// refresh of the windows. While a macro runs the frame's step check ends each step but
// leaves the refresh to these commands, so the windows are drawn once, not per step.
#include "frame/EmulationDialog.h"
#include "frame/MainFrame.h"
#include "frame/ViewFrames.h"
#include "macro/MacroJ5Base.h"
#include "macrorun/MacroAddressChecks.h"
#include "macrorun/MacroLog.h"
#include "macrorun/MacroWait.h"
#include "platform/Text.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"
#include "target/ExecutionCommand.h"
#include "target/RegisterCommand.h"

namespace {

constexpr int kKindStart = 318, kKindCount = 351;

CNqBaseApp& app() { return *GetNqBaseApp(); }

// The start address: within the code end and executable; the program counter then
// moves there at once. False when refused (logged).
bool moveToStart(CMainFrame& frame, ULONGLONG value) {
  const CCodeAddress start = MacroCodeAddress(value);
  if (start.GetLinear() > g_dwCodeEnd) {
    MacroLogError(frame, platform::format("\r\n%04XH : ", static_cast<DWORD>(value)), IDS_ADDRESS_OUT_OF_RANGE);
    return false;
  }
  if (!app().IsExecutableAddress(start.GetLinear())) {
    MacroLogError(frame, IDS_REGION_REFUSED);
    return false;
  }
  app().m_pRegisterCmd->SetPC(CPcAddress(start.m_dwOffset, start.m_nSegment));
  return true;
}

// The windows after the steps, in the order their contents depend on each other. The
// register views answer their document's update; the code memory windows are left alone;
// the real-time windows of kinds 7 and 8 come last.
void refreshAfterSteps(CMainFrame& frame) {
  ForFirstViewsOf({g_pWatchTemplate}, [](CView& view) { view.KillTimer(PollTimerId); });
  UpdateDocumentsOf({g_pWatchTemplate, g_pRegisterTemplate, g_pRegister2Template, g_pSfrTemplate, g_pDataTemplate,
                     g_pGeneralTemplate, g_pTraceTemplate, g_pTraceSimTemplate});
  UpdateStatusAll();
  UpdateDocumentsOf({g_pDasmTemplate, g_pSourceTemplate, g_pStackTemplate});
  RefreshInterruptWindows();
  frame.RefreshRealtimeAfterStop();
}

void runSteps(CMainFrame& frame, MacroParams& params, bool over) {
  CNqBaseApp& a = app();
  ULONGLONG count = 1;
  for (int i = 0; i < params.GetSize(); ++i) {
    const MacroParam& p = params[i];
    if (p.kind == kKindStart && !moveToStart(frame, p.value)) return;
    if (p.kind == kKindCount) {
      if (p.value > 65535) {
        MacroLogError(frame, IDS_VALUE_OUT_OF_RANGE);
        return;
      }
      count = p.value;
    }
  }
  if (a.m_bRunning || a.m_bStepping || a.m_bBusy) return;
  // With the box up, its Stop ends the script between two steps, not the step.
  const bool withBox = a.m_bShowEmulationDialog != 0;
  OpenEmulationDialog(a);
  for (ULONGLONG step = 0; step < count; ++step) {
    if (over) {
      a.m_bStepping = 1;
      frame.ArmStepBreakpoints();
      a.m_pExecCmd->StepOver();
    } else {
      a.m_pExecCmd->StepIn();
      a.m_bStepping = 1;
    }
    frame.SetTimer(PollTimerId, PollSteppingMs);
    if (WaitWhileTargetBusy(a.m_bStepping, withBox) == MacroWaitEnd::MacroStopped || MacroStopRequested()) break;
    // A breakpoint met inside a call, or stepped onto, ends the count as a run stops there.
    if (frame.IsAtBreakpoint()) break;
  }
  CloseEmulationDialog(a);
  refreshAfterSteps(frame);
}

}  // namespace

void CMainFrame::MacroStep(MacroParams& params) { runSteps(*this, params, false); }

void CMainFrame::MacroStepOver(MacroParams& params) { runSteps(*this, params, true); }
