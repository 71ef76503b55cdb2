// How the other windows reach the watch window: its main view, opened through View >
// Watch when no watch window is open.
#pragma once

#include "platform/afx/CString.h"

class CWatchMainView;

// The watch window's main view, or null when none is open.
CWatchMainView* FindWatchMainView();
// The open watch window's main view, opening the window first when none is; null when
// it cannot be opened.
CWatchMainView* OpenWatchMainView();
// The expression in the mode offered to the active tab's add-watch dialog.
void AddToWatchWindow(const CString& text, int mode);
// A watch item file read into the active tab: 1, or -1 when it was refused.
int LoadIntoWatchWindow(const CString& path);
