// The frame's commands whose behaviour comes with later work (file and project commands,
// run control, breakpoints and trace, macros, settings, emulator maintenance): routed and
// ruled already, they do nothing yet.
#include "frame/MainFrame.h"

void CMainFrame::OnFileLoadTcd() {}
void CMainFrame::OnRunDeviceReset() {}
void CMainFrame::OnRunValidateBreakpoints() {}
void CMainFrame::OnRunAddSyncOutPoint() {}
void CMainFrame::OnRunListSyncOutPoints() {}
void CMainFrame::OnRunClearAllSyncOutPoints() {}
void CMainFrame::OnRunResetSyncOut() {}
void CMainFrame::OnRunTraceTriggerSet() {}
void CMainFrame::OnToolOperationSettings() {}
void CMainFrame::OnToolEnvironmentSettings() {}
void CMainFrame::OnToolReleaseFuse() {}
void CMainFrame::OnToolAdjustEepromTime() {}
void CMainFrame::OnToolEepromSettings() {}
void CMainFrame::OnDownloadFirmware() {}
void CMainFrame::OnRunDiagnostics() {}
void CMainFrame::OnReadTcdFile() {}
void CMainFrame::OnCompareTcd() {}
void CMainFrame::OnHelpUpdateFirmware() {}
void CMainFrame::OnSystemInfo() {}
void CMainFrame::OnMemoryWindowCommand(UINT) {}
