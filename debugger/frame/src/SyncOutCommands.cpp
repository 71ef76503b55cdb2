// The Run menu's sync-out commands: Add and List open their dialogs (set by the program),
// Clear all empties both lists on the target after a question.
#include "frame/MainFrame.h"
#include "frame/ViewFrames.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"
#include "target/ConditionLists.h"
#include "target/TargetSettingCommand.h"

void CMainFrame::OnRunAddSyncOutPoint() {
  if (s_addSyncOutPoints) s_addSyncOutPoints();
}

void CMainFrame::OnRunListSyncOutPoints() {
  if (s_openSyncOutList) s_openSyncOutList();
}

void CMainFrame::OnRunClearAllSyncOutPoints() {
  CNqBaseApp& a = *GetNqBaseApp();
  if (a.DoMessageBox(a.LoadResourceString(IDS_CLEAR_SYNC_OUT_QUESTION), MB_YESNO | MB_ICONQUESTION,
                     static_cast<UINT>(-1)) != IDYES)
    return;
  CWaitCursor wait;
  CTargetSettingCommand command;
  for (CSyncOutTriggerCollection* list : {CTargetSettingCommand::GetSyncOutTriggers1(), CTargetSettingCommand::GetSyncOutTriggers2()})
    if (list) list->RemoveAll();
  command.SetSyncOutTriggers();
  UpdateDocumentsOf({g_pSourceTemplate});
  RedrawFirstViewsOf({g_pDasmTemplate});
}
