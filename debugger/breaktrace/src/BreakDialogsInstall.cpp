#include "breaktrace/BreakDialogs.h"

#include "breaktrace/BreakConditionDialogs.h"
#include "breaktrace/BreakpointListDialog.h"
#include "breaktrace/StartTriggerDialog.h"
#include "breaktrace/SyncOutDialogs.h"
#include "frame/MainFrame.h"
#include "shell/NqBaseApp.h"

void OpenBreakpointListDialog() {
  CBreakpointListDialog dialog;
  dialog.DoModal();
}

void OpenBreakConditionDialog() {
  const CNqBaseApp& app = *GetNqBaseApp();
  if (app.m_nIceType == 5 || app.m_nIceType == 7 || app.m_nIceType == 8) {
    CBreakCondition3Dialog dialog;
    dialog.DoModal();
  } else if (app.m_bHasRamDataMatch) {
    CBreakCondition2Dialog dialog;
    dialog.DoModal();
  } else {
    CBreakConditionDialog dialog;
    dialog.DoModal();
  }
}

void InstallBreakDialogs() {
  CMainFrame::s_openBreakpointList = &OpenBreakpointListDialog;
  CMainFrame::s_openBreakConditions = &OpenBreakConditionDialog;
  CMainFrame::s_addSyncOutPoints = &AddSyncOutPointsFromMenu;
  CMainFrame::s_openSyncOutList = &OpenSyncOutPointList;
  CMainFrame::s_openTraceTrigger = &OpenTraceTriggerDialog;
}
