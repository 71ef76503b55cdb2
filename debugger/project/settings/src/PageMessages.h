// How the settings pages tell the user: through the application's message boxes (which
// log them when asked and while a macro runs), with the stop icon for refusals and no help.
#pragma once

#include "platform/ui/UiService.h"

constexpr UINT kNoHelp = static_cast<UINT>(-1);
constexpr UINT kRefusalBox = MB_ICONSTOP | MB_SYSTEMMODAL;
constexpr UINT kWarningBox = MB_ICONEXCLAMATION;
