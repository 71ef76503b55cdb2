// The boxes of the program loaders and verifiers, through the application's one message
// path (while a macro runs they go to the log instead).
#pragma once

#include "platform/ui/UiService.h"
#include "shell/NqBaseApp.h"

inline constexpr UINT kErrorBox = MB_ICONSTOP | MB_SYSTEMMODAL;

inline void ShowProgramFileError(UINT id) { GetNqBaseApp()->ShowMessageId(id, kErrorBox, static_cast<UINT>(-1)); }
inline void ShowProgramFileWarning(UINT id) {
  GetNqBaseApp()->ShowMessageId(id, MB_ICONEXCLAMATION, static_cast<UINT>(-1));
}
