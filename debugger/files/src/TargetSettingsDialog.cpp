// The "Target Settings" dialog at start-up: the chip, and whether "Update" was used.
#include "files/TargetSettingsDialog.h"

#include "shell/NqBaseApp.h"

namespace {
TargetSettingsDialogFactory g_makeDialog;
}  // namespace

void SetTargetSettingsDialogFactory(TargetSettingsDialogFactory factory) { g_makeDialog = std::move(factory); }

bool TargetSettingsDialogAvailable() { return static_cast<bool>(g_makeDialog); }

BOOL CNqBaseApp::RunTargetSettingsDialog() {
  std::unique_ptr<CTargetSettingsDialogFace> dialog = g_makeDialog ? g_makeDialog() : nullptr;
  if (!dialog || dialog->DoModal() != IDOK) return FALSE;
  std::string chip = dialog->GetChosenChip().str();
  if (dialog->FoundUnderShortName() && chip.rfind("Kv", 0) == 0) chip.erase(1, 1);
  m_strTargetMcuName = CString(chip);
  if (m_nDebugMode != 0) m_nHwBreakLimit = 0;
  m_bUpdateMode = dialog->UpdateUsed();
  return TRUE;
}
