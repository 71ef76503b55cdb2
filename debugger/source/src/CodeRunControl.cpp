/*
 * Starts a run to a chosen code address and asks the user for a program counter value.
 */
#include "source/CodeRunControl.h"

#include "frame/MainFrame.h"
#include "frame/PcChangeDialog.h"
#include "shell/NqBaseApp.h"
#include "target/BreakCollections.h"
#include "target/ExecutionCommand.h"

CMainFrame* MainFrameOf(CNqBaseApp& app) { return dynamic_cast<CMainFrame*>(app.m_pMainWnd); }

bool ResetAllowed(const CNqBaseApp& app) {
  return !app.m_bRunning && !app.m_bStepping && !app.m_bBusy && !app.m_bMacroRunning;
}

void ExecuteToCodeAddress(CNqBaseApp& app, DWORD linear) {
  CMainFrame* frame = MainFrameOf(app);
  if (!frame) return;
  // In a debug mode other than 0 the frame gets the address directly; otherwise it becomes a
  // temporary breakpoint ahead of a normal run.
  if (app.m_nDebugMode != 0) return frame->ExecuteTo(TRUE, linear);
  CTmpBrkPointCollection* runTo = CExecutionCommand::GetTmpBrkPointCollection();
  // Earlier temporary breakpoints must go, or the run could stop at one of them.
  runTo->RemoveAll();
  runTo->AddTail(CTmpBrkPointNode(CCodeAddress(linear), 1, 1, 1));
  frame->OnRunExecute();
}

BOOL AskProgramCounter(const CCodeAddress& proposal, CPcAddress* chosen) {
  CPcChangeDialog dialog;
  dialog.m_pc = proposal;
  // On Cancel *chosen stays untouched.
  if (dialog.DoModal() != IDOK) return FALSE;
  *chosen = dialog.m_pc;
  return TRUE;
}
