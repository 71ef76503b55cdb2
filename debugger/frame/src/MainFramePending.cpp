// The frame's commands whose behaviour comes with later work (the settings sheets, the
// TCD comparison, the memory windows' ids): routed and ruled already, they do nothing.
#include "frame/MainFrame.h"

void CMainFrame::OnToolOperationSettings() {}
void CMainFrame::OnToolEnvironmentSettings() {}
void CMainFrame::OnCompareTcd() {}
void CMainFrame::OnMemoryWindowCommand(UINT) {}
