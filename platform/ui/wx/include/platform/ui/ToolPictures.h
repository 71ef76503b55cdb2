// The pictures of tool bar buttons: icons of the Adwaita theme (Debian's
// adwaita-icon-theme, the toolkit's default theme), one for each command, found through
// the toolkit's icon theme by their freedesktop names. No toolkit header is included.
#pragma once

#include "platform/afx/AfxTypes.h"

// The size in pixels of a tool bar picture, square.
constexpr int kToolPictureSize = 16;

// The icon name of a command's picture; null for a command that has none (its button
// shows the first letters of its tip).
const char* ToolPictureName(UINT commandId);
