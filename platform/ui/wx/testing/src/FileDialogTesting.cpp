/*
 * Reads and operates the file dialog that is open on the screen, looked up again by its title in
 * each call. Reading walks the whole window tree below the dialog and copies labels and values
 * into a plain struct. Clicks first change the control and then send the event that a user's click
 * would cause. Accepting and cancelling go past wx to the GTK dialog. With no dialog of that
 * title, nothing is touched and the result is empty or false.
 */
#include "platform/ui/FileDialogTesting.h"

#include <dlfcn.h>

#include <wx/checkbox.h>
#include <wx/filedlg.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <functional>

#include "../../src/WxFileDialog.h"

namespace {

std::string toUtf8(const wxString& text) { return std::string(text.utf8_string()); }

wxFileDialog* shownFileDialog(const std::string& title) {
  wxFileDialog* dialog = ShownToolkitFileDialog();
  // The toolkit keeps a file dialog's title as its message, not as a window title.
  return dialog && (toUtf8(dialog->GetMessage()) == title || toUtf8(dialog->GetTitle()) == title) ? dialog : nullptr;
}

// The added controls sit in a panel of the dialog's own: every window below the dialog,
// in creation order.
void eachChild(wxWindow* parent, const std::function<void(wxWindow*)>& visit) {
  // Depth first: a child is visited before its own descendants and before its next sibling, so
  // positions among controls of one type are stable.
  for (wxWindow* child : parent->GetChildren()) {
    visit(child);
    eachChild(child, visit);
  }
}

// A null dialog gives an empty list, so callers may pass the result of shownFileDialog unchecked.
template <class Control>
std::vector<Control*> controlsOf(wxFileDialog* dialog) {
  std::vector<Control*> found;
  if (dialog)
    eachChild(dialog, [&](wxWindow* w) {
      if (auto* control = dynamic_cast<Control*>(w)) found.push_back(control);
    });
  return found;
}

// ProcessEvent runs the handlers before it returns, so the effects of the click can be read right
// after the call.
void send(wxWindow* window, wxCommandEvent& event) {
  event.SetEventObject(window);
  window->GetEventHandler()->ProcessEvent(event);
}

}  // namespace

NativeFileDialog ReadNativeFileDialog(const std::string& title) {
  NativeFileDialog read;
  wxFileDialog* dialog = shownFileDialog(title);
  if (!dialog) return read;
  read.shown = true;
  read.chosen = toUtf8(dialog->GetPath());
  eachChild(dialog, [&](wxWindow* w) {
    // Check boxes and radio buttons go into the same list, in tree order.
    if (auto* check = dynamic_cast<wxCheckBox*>(w)) read.checks.emplace_back(toUtf8(check->GetLabel()), check->GetValue());
    if (auto* radio = dynamic_cast<wxRadioButton*>(w)) read.checks.emplace_back(toUtf8(radio->GetLabel()), radio->GetValue());
    if (auto* text = dynamic_cast<wxStaticText*>(w)) read.texts.push_back(toUtf8(text->GetLabel()));
    if (auto* field = dynamic_cast<wxTextCtrl*>(w)) read.fields.push_back(toUtf8(field->GetValue()));
  });
  return read;
}

bool ClickNativeFileDialogCheck(const std::string& title, const std::string& label) {
  wxFileDialog* dialog = shownFileDialog(title);
  for (wxCheckBox* check : controlsOf<wxCheckBox>(dialog)) {
    if (toUtf8(check->GetLabel()) != label) continue;
    // The box is toggled before the event is built, because the event carries the new state.
    // SetValue itself sends no event.
    check->SetValue(!check->GetValue());
    wxCommandEvent event(wxEVT_CHECKBOX, check->GetId());
    event.SetInt(check->GetValue());
    send(check, event);
    return true;
  }
  for (wxRadioButton* radio : controlsOf<wxRadioButton>(dialog)) {
    if (toUtf8(radio->GetLabel()) != label) continue;
    // A radio button is only ever switched on, and its event goes out even if it was on already.
    // It is reached only when no check box has the label.
    radio->SetValue(true);
    wxCommandEvent event(wxEVT_RADIOBUTTON, radio->GetId());
    event.SetInt(1);
    send(radio, event);
    return true;
  }
  return false;
}

// The index counts text controls from 0 in tree order, the same order as the fields of
// ReadNativeFileDialog. No event is sent by hand here, since SetValue on a wxTextCtrl sends the
// text event itself.
bool TypeIntoNativeFileDialogField(const std::string& title, std::size_t index, const std::string& text) {
  const std::vector<wxTextCtrl*> fields = controlsOf<wxTextCtrl>(shownFileDialog(title));
  if (index >= fields.size()) return false;
  fields[index]->SetValue(wxString::FromUTF8(text));
  return true;
}

bool SelectNativeFileDialogFile(const std::string& title, const std::string& path) {
  wxFileDialog* dialog = shownFileDialog(title);
  if (!dialog) return false;
  dialog->SetPath(wxString::FromUTF8(path));
  return true;
}

namespace {

// The toolkit gives no call for the buttons themselves: the native dialog gets the
// response its button sends (the toolkit library is in the process already).
bool respond(const std::string& title, int response) {
  wxFileDialog* dialog = shownFileDialog(title);
  if (!dialog) return false;
  using Respond = void (*)(void* dialog, int response);
  // RTLD_DEFAULT searches the libraries already loaded, so this file needs no GTK header. If the
  // symbol is not found, the call reports false.
  auto send = reinterpret_cast<Respond>(::dlsym(RTLD_DEFAULT, "gtk_dialog_response"));
  if (!send) return false;
  send(dialog->GetHandle(), response);
  return true;
}

}  // namespace

bool AcceptNativeFileDialog(const std::string& title) { return respond(title, -3); }  // Open, Save
bool CancelNativeFileDialog(const std::string& title) { return respond(title, -6); }
