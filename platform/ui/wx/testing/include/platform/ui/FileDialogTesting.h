// What the smoke tests need of the toolkit's file dialog while it is shown: the controls
// a request added below the file choice, read back and used as the user uses them, the
// file selected and the dialog's Open or Save button pressed. Each takes the dialog's
// title; false when no such dialog or control is shown.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct NativeFileDialog {
  bool shown = false;
  std::vector<std::string> texts;                    // the added labels and preview, in order
  std::vector<std::pair<std::string, bool>> checks;  // check boxes and radio buttons: label, ticked
  std::vector<std::string> fields;                   // the added text fields, in order
  std::string chosen;                                // the file the dialog holds as selected
};
NativeFileDialog ReadNativeFileDialog(const std::string& title);

// Ticks or clears the check box of that label, or chooses the radio button of that label.
bool ClickNativeFileDialogCheck(const std::string& title, const std::string& label);
// Types the text into the index-th added text field (replacing what it held).
bool TypeIntoNativeFileDialogField(const std::string& title, std::size_t index, const std::string& text);
// Selects the file (open) or names it (save), as a click in the list or typing the name.
// The toolkit takes an open dialog's selection once it has read the folder: wait for
// `chosen` to show it before accepting.
bool SelectNativeFileDialogFile(const std::string& title, const std::string& path);
// Presses the dialog's Open or Save button, or its Cancel button.
bool AcceptNativeFileDialog(const std::string& title);
bool CancelNativeFileDialog(const std::string& title);
