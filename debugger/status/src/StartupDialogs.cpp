#include "status/StartupDialogs.h"

#include <memory>

#include "files/ChipDialogs.h"
#include "files/TargetSettingsDialog.h"
#include "status/ComSettingDialog.h"
#include "status/SecurityDialog.h"
#include "status/TargetChipDialog.h"

namespace {

class CComSettingDialogFace : public CTargetSettingsDialogFace {
 public:
  int DoModal() override { return static_cast<int>(m_dialog.DoModal()); }
  CString GetChosenChip() const override { return m_dialog.m_strChipName; }
  BOOL FoundUnderShortName() const override { return m_dialog.m_bPrefixRemoved; }
  BOOL UpdateUsed() const override { return m_dialog.m_bUpdateRequest; }

 private:
  CComSettingDialog m_dialog;
};

int runTargetChipDialog(const CString& initial, CString* chosen) {
  CTargetDialog dialog;
  dialog.m_strInitialName = initial;
  const int result = static_cast<int>(dialog.DoModal());
  if (result == IDOK) *chosen = dialog.m_strChosenName;
  return result;
}

SecurityIdAnswer runSecurityIdDialog() {
  CSecurityDialog dialog;
  SecurityIdAnswer answer;
  answer.result = static_cast<int>(dialog.DoModal());
  answer.choice = dialog.m_nChoice;
  answer.texts = dialog.m_strId;
  return answer;
}

}  // namespace

void InstallStartupDialogs() {
  SetTargetSettingsDialogFactory([] { return std::make_unique<CComSettingDialogFace>(); });
  SetTargetChipDialogRunner(&runTargetChipDialog);
  SetSecurityIdDialogRunner(&runSecurityIdDialog);
}
