// The Vexo smoke tests' name for acting on a dialog from inside its own loop.
#pragma once

#include "platform/ui/ToolkitTesting.h"

using WhenShown = WhenDialogShown;
