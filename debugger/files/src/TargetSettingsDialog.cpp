// The "Target Settings" dialog at start-up: the chip, and whether "Update" was used.
#include "files/TargetSettingsDialog.h"

#include "files/ChipFileFolders.h"

#include "shell/NqBaseApp.h"

namespace {
TargetSettingsDialogFactory g_makeDialog;
}  // namespace

void SetTargetSettingsDialogFactory(TargetSettingsDialogFactory factory) { g_makeDialog = std::move(factory); }

bool TargetSettingsDialogAvailable() { return static_cast<bool>(g_makeDialog); }

BOOL CNqBaseApp::RunTargetSettingsDialog() {
  std::unique_ptr<CTargetSettingsDialogFace> dialog = g_makeDialog ? g_makeDialog() : nullptr;
  if (!dialog || dialog->DoModal() != IDOK) return FALSE;
  const std::string chip = dialog->GetChosenChip().str();
  const std::string shortName = dialog->FoundUnderShortName() ? WithoutKvPrefix(chip) : std::string();
  m_strTargetMcuName = CString(shortName.empty() ? chip : shortName);
  if (m_nDebugMode != 0) m_nHwBreakLimit = 0;
  m_bUpdateMode = dialog->UpdateUsed();
  return TRUE;
}
