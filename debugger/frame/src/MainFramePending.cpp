// The frame's commands whose behaviour comes with later work (file and project commands,
// run control, breakpoints and trace, macros, settings, emulator maintenance): routed and
// ruled already, they do nothing yet.
#include "frame/MainFrame.h"

void CMainFrame::OnToolOperationSettings() {}
void CMainFrame::OnToolEnvironmentSettings() {}
void CMainFrame::OnToolRealtimeLcdMonitor() {}
void CMainFrame::OnCompareTcd() {}
void CMainFrame::OnMemoryWindowCommand(UINT) {}
