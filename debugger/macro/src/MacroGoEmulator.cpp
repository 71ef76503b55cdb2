// G on the on-chip emulator (kind 5) and the newer in-circuit emulators (kinds 7 and 8),
// where a software breakpoint is a break instruction in the flash. The run's breakpoints
// are prepared as Execute prepares them (the frame's one preparation: hardware
// breakpoints sent, software ones patched into their flash blocks, the one at the program
// counter made hardware for this run), and the frame's break check of these kinds puts
// the code and the list back. The parameters and the break state are G's.
//
// A start that fails after the parameters (the breakpoints could not be sent or patched,
// or the target does not report running) ends the command at once; the run's own records
// go back as for Execute, and so does the break state the parameters put in place: the
// run did not happen.
#include "MacroGoConditions.h"
#include "frame/MainFrame.h"
#include "frame/ViewFrames.h"
#include "log/LogView.h"
#include "macrorun/MacroWait.h"
#include "shell/NqBaseApp.h"
#include "target/ExecutionCommand.h"
#include "target/RegisterCommand.h"

namespace {

// The newer emulators are asked no faster than this while the script waits.
constexpr int kNewIcePauseMs = 100;
// The timers these kinds run while a script waits for the break.
constexpr UINT kMacroRealtimeSampleMs = 15;

void armViewTimers(std::initializer_list<CMultiDocTemplate*> templates, UINT ms) {
  ForFirstViewsOf(templates, [ms](CView& view) { view.SetTimer(PollTimerId, ms); });
}

void armRunTimers(CMainFrame& frame, bool newIce) {
  CNqBaseApp& a = *GetNqBaseApp();
  // The open status window, whichever of the kinds' windows it is.
  StartStatusTimers();
  if (newIce) {
    if (a.m_bHasRealtimeRamRead) armViewTimers({g_pWatchTemplate}, WatchPollMs);
    armViewTimers({g_pRealTimeRamTemplate}, RealtimeRamRearmMs);
    frame.SetTimer(LcdUpdateTimerId, LcdUpdateMs);
    frame.SetTimer(RealtimeSampleTimerId, kMacroRealtimeSampleMs);
  }
  frame.SetTimer(PollTimerId, PollSteppingMs);
}

// The start abandoned: the run's records and conditions back, the pane woken.
void abandonStart(CMainFrame& frame, const MacroGoBreakState& saved) {
  CNqBaseApp& a = *GetNqBaseApp();
  frame.UndoRunRecordsOfAbandonedStart();
  frame.PostMessage(StatusPaneId);
  a.m_bBusy = 0;
  DisarmMacroRunLimit();
  saved.restore();
}

void goOnEmulator(CMainFrame& frame, MacroParams& params, bool newIce) {
  CNqBaseApp& a = *GetNqBaseApp();
  // On kind 5 the timers that test the busy flag stay out while the flash is rewritten.
  if (!newIce) {
    a.m_bBusy = 1;
    if (a.m_bLogEmulationTime) AppendTimeStampedLogLine(a, "Emulation start : ");
  }
  const std::optional<MacroGoBreakState> saved = EnterMacroGoConditions(frame, params);
  if (!saved) {
    a.m_bBusy = 0;
    return;
  }
  UpdateDocumentsOf({g_pSfrTemplate});
  frame.m_wndToolBar.OnUpdateCmdUI(&frame, FALSE);
  // The newer emulators show the real-time tab and a current image from the start.
  if (newIce) {
    frame.SwitchWatchToRealtimeTab();
    if (!frame.RefreshRealtimeRamAll()) return abandonStart(frame, *saved);
    frame.UpdateRealtimeRamViews(FALSE);
  }
  CPcAddress pc;
  a.m_pRegisterCmd->GetPC(pc);
  if (!frame.PrepareBreakpointsForRun(pc)) return abandonStart(frame, *saved);
  a.m_bBusy = 0;
  a.m_bRunning = 1;
  frame.m_wndToolBar.OnUpdateCmdUI(&frame, FALSE);
  if (!a.m_pExecCmd->Go().TestStatusBit100()) {
    abandonStart(frame, *saved);
    a.m_bRunning = 0;
    a.SetViewFramesRunning(FALSE);
    return;
  }
  armRunTimers(frame, newIce);
  WaitWhileTargetBusy(a.m_bRunning, false, newIce ? kNewIcePauseMs : 0);
  DisarmMacroRunLimit();
  saved->restore();
  frame.m_wndToolBar.OnUpdateCmdUI(&frame, FALSE);
}

}  // namespace

void CMainFrame::MacroGoOnChip(MacroParams& params) { goOnEmulator(*this, params, false); }

void CMainFrame::MacroGoNewIce(MacroParams& params) { goOnEmulator(*this, params, true); }
