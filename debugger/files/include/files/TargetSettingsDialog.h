// What the application needs of the "Target Settings" dialog: run it, then read the
// choice. The dialog itself comes with the window framework, which installs a factory.
#pragma once

#include <functional>
#include <memory>

#include "platform/afx/CString.h"
#include "platform/ui/UiService.h"

class CTargetSettingsDialogFace {
 public:
  virtual ~CTargetSettingsDialogFace() = default;
  // IDOK for OK and for "Update", IDCANCEL for Cancel.
  virtual int DoModal() = 0;
  virtual CString GetChosenChip() const = 0;
  // The target information file was found only under the name without its second
  // character (chips whose names begin with "Kv").
  virtual BOOL FoundUnderShortName() const = 0;
  virtual BOOL UpdateUsed() const = 0;
};

using TargetSettingsDialogFactory = std::function<std::unique_ptr<CTargetSettingsDialogFace>()>;
// Without a factory the dialog cannot be shown and RunTargetSettingsDialog gives FALSE.
void SetTargetSettingsDialogFactory(TargetSettingsDialogFactory factory);
bool TargetSettingsDialogAvailable();
