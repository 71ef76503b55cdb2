// What the toolkit's views share: colours and fonts from the framework's records, and a
// pop-up menu shown from a framework menu.
#pragma once

#include <wx/colour.h>
#include <wx/font.h>
#include <wx/gdicmn.h>

#include <functional>

#include "platform/ui/Menu.h"
#include "platform/ui/WinTypes.h"

class wxMenu;
class wxWindow;

inline wxColour ColourOf(COLORREF c) { return wxColour(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// The font by pixel height, weight and face: the face when installed; "ＭＳ ゴシック" an
// installed Japanese monospace face; else the toolkit's fixed-pitch family.
wxFont FontOf(const LOGFONT& font);

// The framework's virtual key of a toolkit key code; 0 for a key it has no code for.
WORD VirtualKeyOf(int key);

// Shows the menu (its submenus and check marks too) at the point of the window until the
// user chooses: the command, 0 for none.
UINT ShowPopupMenu(wxWindow* window, const CMenu& menu, const wxPoint& at);

// A test's stand-in for the user at the next pop-up menus: it sees the menu as built and
// answers with a command (0 for none) instead of the menu being shown. Null: shown.
void SetPopupMenuAnswer(std::function<UINT(const wxMenu&)> answer);
