// G: runs the program, from a new program counter when one is given, up to a break
// address with its pass count, a RAM data-match condition and a time-out, and returns
// when the frame's break check has seen the target stop. The emulators that patch their
// software breakpoints into flash (kinds 5, 7 and 8) have a body of their own.
//
// The break conditions of one run live in the target layer's lists: the command puts its
// own there for the run and puts back what headed them before. The time-out is the
// frame's run limit; it belongs to this run and is disarmed when the run ends, however
// it ends, so that it cannot force a later run to break.
#include "MacroGoConditions.h"
#include "frame/EmulationDialog.h"
#include "frame/MainFrame.h"
#include "frame/ViewFrames.h"
#include "log/LogView.h"
#include "macrorun/MacroWait.h"
#include "shell/NqBaseApp.h"
#include "target/ExecutionCommand.h"

void CMainFrame::MacroGo(MacroParams& params) {
  CNqBaseApp& a = *GetNqBaseApp();
  if (a.m_nIceType == 5) return MacroGoOnChip(params);
  if (a.m_nIceType == 7 || a.m_nIceType == 8) return MacroGoNewIce(params);
  if (a.m_bLogEmulationTime) AppendTimeStampedLogLine(a, "Emulation start : ");
  const std::optional<MacroGoBreakState> saved = EnterMacroGoConditions(*this, params);
  if (!saved) return;
  CExecutionCommand& exec = *a.m_pExecCmd;
  const BOOL breakpointsValid = exec.GetBreakConditionBit(BREAK_POINTS_ENABLED) == 1;
  if (breakpointsValid || a.m_nHwBreakLimit != 0) CExecutionCommand::GetPermBrkPoint()->SetAllToTarget();
  UpdateDocumentsOf({g_pSfrTemplate});
  a.m_bRunning = 1;
  m_wndToolBar.OnUpdateCmdUI(this, FALSE);
  GoAtProgramCounter(breakpointsValid);
  SetTimer(PollTimerId, PollSteppingMs);
  OpenEmulationDialog(a);
  WaitWhileTargetBusy(a.m_bRunning, false);
  CloseEmulationDialog(a);
  DisarmMacroRunLimit();
  saved->restore();
  m_wndToolBar.OnUpdateCmdUI(this, FALSE);
}
