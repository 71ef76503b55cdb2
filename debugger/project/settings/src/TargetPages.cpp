#include "TargetPages.h"

#include "PageMessages.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"

bool TargetRunningOrStepping() {
  const CNqBaseApp& app = *GetNqBaseApp();
  return app.m_bRunning || app.m_bStepping;
}

void ShowSettingsRefusal() { GetNqBaseApp()->ShowMessageId(IDS_SETTINGS_DURING_EMULATION, kRefusalBox, kNoHelp); }

BOOL AcceptTargetChange() {
  if (!TargetRunningOrStepping()) return TRUE;
  ShowSettingsRefusal();
  return FALSE;
}

BOOL ApplyWhileRunning(const CPropertyPage& page) {
  if (!page.IsModified()) return TRUE;
  ShowSettingsRefusal();
  return FALSE;
}
