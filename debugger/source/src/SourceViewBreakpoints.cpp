// The source window's breakpoint commands on the cursor line's code.
#include "source/CodeBreakpoints.h"
#include "source/SourceView.h"

// Carries the breakpoint commands from the window to the shared breakpoint functions, handing them
// the ranges CursorLineRanges finds for the cursor line where a command concerns that line.
void CSourceView::OnToggleBreakpoint() {
  CNqBaseApp& app = App();
  if (TargetBlocked(app)) return;
  if (UsesMixedBreakRule(app)) return ToggleLineBreakpointsMixed(app, CursorLineRanges());
  ToggleLineBreakpoints(app, CursorLineRanges());
}

void CSourceView::OnUpdateToggleBreakpoint(CCmdUI* pCmdUI) {
  // A line without code has no ranges, so the command is greyed there as well as while the target
  // is blocked.
  pCmdUI->Enable(!TargetBlocked(App()) && !CursorLineRanges().empty());
}

void CSourceView::OnValidateBreakpoint() { ValidateLineBreakpoints(App(), CursorLineRanges()); }

void CSourceView::OnListBreakpoints() { OpenBreakpointList(App()); }

void CSourceView::OnClearExecutedBits() { ClearExecutedMarks(App()); }

void CSourceView::OnUpdateClearExecutedBits(CCmdUI* pCmdUI) { pCmdUI->Enable(HasExecutedMarks(App())); }
