// What the pages that send settings to the target share: while the target runs or steps
// they send and store nothing, and a change there is refused with 7129.
#pragma once

#include "platform/ui/PropertySheet.h"

bool TargetRunningOrStepping();
void ShowSettingsRefusal();
// A click on one of the page's controls: FALSE, after the refusal, while the target runs
// or steps.
BOOL AcceptTargetChange();
// Apply while the target runs or steps: refused (FALSE) when the page holds changes,
// else TRUE with nothing stored.
BOOL ApplyWhileRunning(const CPropertyPage& page);
