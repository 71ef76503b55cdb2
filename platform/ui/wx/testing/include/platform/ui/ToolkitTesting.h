// What the smoke tests of windowed programs need of the toolkit, without its headers:
// running the event loop until it settles, reading back the real widgets of a frame,
// pressing keys, and a screenshot of the frame into the build tree's test output.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Dialog.h"
#include "platform/ui/Frame.h"

// Runs the event loop until nothing waits and the frame (when given) is on the screen;
// false when that does not happen before the deadline (a loop that does not settle).
bool RunUntilIdle(const CFrameWnd* frame = nullptr, int deadlineMs = 120000);
// Runs the event loop until the condition holds; false at the deadline.
bool RunUntil(const std::function<bool()>& condition, int deadlineMs = 120000);

struct NativeMenuItem {
  int id = 0;  // 0 for a separator
  std::string label;
  bool enabled = true;
  bool checked = false;
};
struct NativeMenu {
  std::string title;
  std::vector<NativeMenuItem> items;
};
std::vector<NativeMenu> ReadNativeMenuBar(const CFrameWnd& frame);
// Opens the index-th menu as a click on it would (its items are updated first).
void OpenNativeMenu(const CFrameWnd& frame, int index);

struct NativeTool {
  int id = 0;  // 0 for a separator
  bool enabled = true;
  std::string tip;
  std::string picture;  // its bitmap as "width x height" and a digest of its pixels
};
std::vector<NativeTool> ReadNativeToolBar(const CFrameWnd& frame);
std::vector<std::string> ReadNativeStatusBar(const CFrameWnd& frame);
std::string ReadNativeTitle(const CFrameWnd& frame);
// The text of the text control in a child frame (its view's), LF line ends; empty when
// it has none.
std::string ReadNativeChildText(const CMDIChildWnd& child);
// Whether the text control in a child frame takes typing, and whether the child takes
// input at all (its frame and the frames around it enabled); false when it has none.
bool IsNativeChildTextEditable(const CMDIChildWnd& child);
bool IsNativeChildEnabled(const CMDIChildWnd& child);
// The labels of the buttons, texts and lists of a child frame's bars (dialog bars), in order;
// clicking one of its buttons by label (false when it has none so labelled).
std::vector<std::string> ReadNativeChildBarTexts(const CMDIChildWnd& child);
bool ClickNativeChildBarButton(const CMDIChildWnd& child, const std::string& label);
// Chooses the entry of the first drop-down list of a child frame's bars, as the user does
// (a list's text among the bar texts is its selected entry).
bool ChooseNativeChildBarEntry(const CMDIChildWnd& child, int index);
bool IsNativeFrameShown(const CFrameWnd& frame);
// The themed tool picture of that icon name as NativeTool::picture gives it; "" when the
// theme lacks it.
std::string ThemedToolPictureDigest(const char* name);

// Chooses a menu item of the frame as a click on it does.
void ChooseNativeMenuItem(const CFrameWnd& frame, UINT commandId);

// The program loses (false) or gets back (true) the activation, as when the user moves to
// another program's window and back; the toolkit's event goes its own way through the
// event loop.
void SendAppActivation(bool active);

// The toolkit's code of a virtual key (the function and movement keys, Insert, Delete; a
// letter or digit is its own); the toolkit's modifier flags of FSHIFT, FCONTROL and FALT.
int NativeKeyOf(WORD virtualKey);
int NativeModifiersOf(BYTE modifiers);
// Presses a key with modifiers (FSHIFT, FCONTROL, FALT) into the frame as the user would.
void PressKey(const CFrameWnd& frame, WORD virtualKey, BYTE modifiers);
// The same with the keyboard focus where the program left it: the key goes to the window
// that holds the focus, or to none.
void PressKeyWhereFocused(const CFrameWnd& frame, WORD virtualKey, BYTE modifiers);
// Whether the keyboard focus lies in the child frame's window (its client area, bars and
// caption).
bool HasNativeFocus(const CMDIChildWnd& child);

// Saves the frame, dialog or property sheet as it is on the screen into <test output>/<name>.png; the
// path, or empty when it could not be written. The toolkit's screen grab under the test
// display shows the screen as it was at its first use in the process, so a test takes
// one picture.
std::string SaveScreenshot(const CWnd& window, const std::string& name);

// Runs the action from the event loop as soon as it turns (inside a modal dialog's loop
// when one runs by then).
void CallSoon(std::function<void()> action);
// Runs the action when the event loop that runs next comes to rest, after the input that
// waits: a look repeated this way lets the loop handle the user's keys and clicks in
// between, where one repeated by CallSoon would keep them waiting.
void CallAtIdle(std::function<void()> action);
bool IsNativeDialogShown(const CDialog& dialog);
// The object of the shown dialog of that title, such as one a command opened for itself
// (shown: its modal loop runs, though the screen may not show it yet); null when none is.
CDialog* FindShownDialog(const std::string& title);
// Runs the action on the dialog of that title from inside its own loop: it looks at each
// turn of the loop until the dialog stands (the window may take many turns to appear), so
// it never waits in a loop of its own.
struct WhenDialogShown {
  std::string title;
  std::function<void(CDialog&)> act;
  bool acted = false;
  void arm() {
    CallSoon([this] {
      CDialog* dialog = FindShownDialog(title);
      if (!dialog) return arm();
      acted = true;
      act(*dialog);
    });
  }
};
std::string ReadNativeDialogTitle(const CDialog& dialog);
// The texts of a control of a dialog: a label's or button's text, or a report list's
// rows with their columns joined by " | ".
std::vector<std::string> ReadNativeControl(const CWnd& control);
// Clicks a push button of a dialog as the user does.
void ClickNativeButton(const CWnd& button);

// A shown window of the program that no test object stands for (a progress box of the
// user-interface service), found by its title: the texts of its labels and the value of
// its bar (-1 without one).
struct NativeBox {
  bool shown = false;
  std::vector<std::string> labels;
  int bar = -1;
  std::vector<std::string> fields;  // the texts of its edit fields and combo boxes
};
NativeBox ReadNativeBox(const std::string& title);
// Clicks the push button of that label in the shown window of that title, as the user
// does; false when there is no such window or button.
bool ClickNativeBoxButton(const std::string& title, const std::string& label);

