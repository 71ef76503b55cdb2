// The window that has the keyboard focus among those that tell it (the bars' controls and
// the editor views), for the commands that act by focus. The back end reports focus
// changes; tests set it. A window that goes forgets itself.
#pragma once

class CWnd;

void AfxSetFocusWindow(CWnd* window);
// Null when none of the telling windows has the focus.
CWnd* AfxGetFocusWindow();
// The window goes: it no longer has the focus.
void AfxForgetFocusWindow(const CWnd* window);
