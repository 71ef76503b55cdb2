// What the smoke tests of dialogs need of the toolkit's controls, without its headers:
// reading back what a control's widget shows, acting on it as the user does (the
// widget changes and reports as it would under the user's hand), and the size of a
// dialog's window.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/Dialog.h"

struct NativeControlState {
  std::string text;               // a label's, button's, edit field's or combo box's text
  int checked = -1;               // a check box or radio button: 0 or 1
  int selection = -1;             // a combo box's, list box's, list's (first selected) or tab's
  std::vector<std::string> rows;  // entries, rows (columns joined by " | ") or tab texts
  int value = -1;                 // a spin button's position, a bar's value
  bool enabled = false;
  bool shown = false;
  bool editable = false;          // an edit field takes typing
  bool focused = false;
  RECT rect;                      // in the dialog's client coordinates
};
NativeControlState ReadNativeControlState(const CWnd& control);

// Types the text into an edit field or a combo box's edit text (replacing what it held).
void TypeIntoNative(const CWnd& control, const std::string& text);
// Clicks a check box or radio button.
void ClickNativeCheck(const CWnd& control);
// Chooses an entry of a combo box or a row of a list box.
void ChooseNativeEntry(const CWnd& control, int index);
// Clicks a list's column heading, double-clicks one of its rows.
void ClickNativeColumn(const CWnd& list, int column);
void DoubleClickNativeRow(const CWnd& list, int row);
// Presses a spin button's up or down arrow.
void PressNativeSpin(const CWnd& spin, bool up);
// Clicks a tab.
void ChooseNativeTab(const CWnd& tabs, int index);
// Gives the control the focus as a click into it does.
void FocusNative(const CWnd& control);
// A key with modifiers (FSHIFT, FCONTROL, FALT) into the control, the pointer over it and
// the focus in it, as the user presses it there.
void PressKeyInControl(const CWnd& control, WORD virtualKey, BYTE modifiers);

// Drags the dialog's window to that size; its size afterwards.
struct NativeSize {
  int width = 0;
  int height = 0;
};
NativeSize ResizeNativeDialog(const CDialog& dialog, int width, int height);
NativeSize NativeDialogSize(const CDialog& dialog);
