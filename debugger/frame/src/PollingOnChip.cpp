// The polling of a run on the on-chip emulator (kind 5) and the newer in-circuit emulators
// (kinds 7 and 8): at the break the code under the software breakpoints goes back into the
// flash and the run's breakpoint changes are undone before the common break handling; a
// communication or emulator error ends the run without refresh.
#include "BreakCounts.h"
#include "frame/EmulationDialog.h"
#include "frame/MainFrame.h"
#include "frame/ViewFrames.h"
#include "log/LogView.h"
#include "shell/NqBaseApp.h"
#include "target/ExecutionCommand.h"
#include "target/TraceMemoryCommand.h"

void CMainFrame::CheckBreakOnChip() { CheckBreakOnEmulator(false); }

void CMainFrame::CheckBreakNewIce() { CheckBreakOnEmulator(true); }

void CMainFrame::CheckBreakOnEmulator(bool newIce) {
  CNqBaseApp& a = *GetNqBaseApp();
  if (a.m_bBusy) return;
  a.m_bBusy = 1;
  CExecutionCommand& exec = a.m_pExecCmd->CheckBreakAfterGo(FALSE);
  if (exec.IsBreakDetected())
    HandleEmulatorBreak(newIce);
  else if (exec.m_wStatus & (TARGET_COMM_FAILED | TARGET_ERROR))
    AbortRun();
  RunLimitAndTail();
}

void CMainFrame::HandleEmulatorBreak(bool newIce) {
  CNqBaseApp& a = *GetNqBaseApp();
  CWaitCursor wait;
  a.m_bForceBreakDone = 0;
  KillTimer(PollTimerId);
  if (newIce) {
    KillTimer(RealtimeSampleTimerId);
    KillTimer(LcdUpdateTimerId);
    // The project read at this break may close the monitors; they must not tick first.
    if (a.m_bProjectReadPending)
      ForFirstViewsOf({g_pRealTimeRamTemplate}, [](CView& view) { view.KillTimer(PollTimerId); });
  }
  if (a.m_bLogEmulationTime) AppendTimeStampedLogLine(a, "Emulation break : ");
  a.m_bRunning = 0;
  RestoreBreakpointsAfterRun();
  FinishBreak(FALSE);
}

void CMainFrame::TakeOverTraceModeCounts() {
  CNqBaseApp& a = *GetNqBaseApp();
  // Start-up may not have made the trace command object; one of our own reads the counts.
  CTraceMemoryCommand own(TRUE);
  WORD first = 0, second = 0;
  (a.m_pTraceMemCmd ? *a.m_pTraceMemCmd : own).GetTraceMode(&first, &second);
  KeepFirstNode(CExecutionCommand::GetTraceModeAddressList(),
                [&](CTmpBrkPointNode& node) { node.m_dwCountValue = ReportedOrPreset(first, node.m_dwPassCount); });
  KeepFirstNode(CExecutionCommand::GetTraceModeConditionList(), [&](CTraceModeStatusNode& node) {
    node.m_dwCountValue = ReportedOrPreset(second, node.m_dwMatchCount);
  });
}
