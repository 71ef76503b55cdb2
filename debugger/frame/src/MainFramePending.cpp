// The frame's commands whose behaviour comes with later work (the TCD
// comparison, the memory windows' ids): routed and ruled already, they do nothing.
#include "frame/MainFrame.h"

void CMainFrame::OnCompareTcd() {}
void CMainFrame::OnMemoryWindowCommand(UINT) {}
