// The Run menu's List breakpoints and Break conditions: the dialogs live with the
// breakpoint windows, which the program links and hands in.
#include "frame/MainFrame.h"

void CMainFrame::OnRunListBreakpoints() {
  if (s_openBreakpointList) s_openBreakpointList();
}

void CMainFrame::OnRunBreakConditions() {
  if (s_openBreakConditions) s_openBreakConditions();
}
