// The toolkit's file dialog with the controls a dialog template adds below the file
// choice: check boxes and radio buttons, edit fields and combo boxes (as text fields,
// their label the static or group before them) and a preview line that follows the
// selected file. Values go in before the dialog opens and come back only at OK.
#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/filedlgcustomize.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "WxBoundary.h"
#include "WxFileDialog.h"
#include "platform/ui/Resources.h"

namespace {

wxString fromUtf8(const CString& text) { return wxString::FromUTF8(text.GetString()); }

// "&Comment" is "Comment" on a control that has no mnemonic of its own.
wxString labelText(const char* text) {
  wxString label = wxString::FromUTF8(text ? text : "");
  // A doubled ampersand stands for a real one. It is parked as "\x01" while the mnemonic marks are
  // removed, then put back: "Cut && &Paste" becomes "Cut & Paste".
  label.Replace("&&", "\x01");
  label.Replace("&", "");
  label.Replace("\x01", "&");
  return label;
}

// The toolkit calls this hook in stages: it adds the controls when the dialog is built, refreshes
// them while the dialog is open and collects their values when it is accepted. The control
// pointers belong to the toolkit and are of use only during the dialog.
class CExtraControls : public wxFileDialogCustomizeHook {
 public:
  CExtraControls(const FileDialogRequest& request, const DialogDef& def, const wxFileDialog& dialog)
      : m_request(request), m_def(def), m_dialog(dialog) {}

  void AddCustomControls(wxFileDialogCustomize& customizer) override {
    // Text of a static that waits for the next control. An edit field or combo box takes it as its
    // label; before other controls, apart from the preview, it is dropped. Of two statics in a row
    // the later one counts.
    wxString pendingLabel;
    for (int i = 0; i < m_def.count; ++i) {
      const DialogControlDef& control = m_def.controls[i];
      switch (control.kind) {
        case ControlKind::Check: addCheck(customizer, control, false); break;
        case ControlKind::Radio:
          // Radio buttons in a row form one group: a new group starts after a spacer.
          if ((control.style & WS_GROUP) && m_bLastWasRadio) customizer.AddStaticText(wxString());
          addCheck(customizer, control, true);
          m_bLastWasRadio = true;
          pendingLabel.clear();
          // Skips the reset at the end of the loop, so that the next control still knows a radio
          // button came before it.
          continue;
        case ControlKind::Edit:
        case ControlKind::Combo: addText(customizer, control, pendingLabel); break;
        case ControlKind::Group: customizer.AddStaticText(labelText(control.text)); break;
        case ControlKind::Static:
          if (control.id != m_request.previewId || !m_request.preview) {
            pendingLabel = labelText(control.text);
            continue;
          }
          if (!pendingLabel.empty()) customizer.AddStaticText(pendingLabel);
          // The blanks reserve room for the preview, which is filled in later, when a file is
          // selected.
          m_pPreview = customizer.AddStaticText(wxString(' ', 60));
          break;
        default: break;
      }
      pendingLabel.clear();
      m_bLastWasRadio = false;
    }
  }

  void UpdateCustomControls() override {
    if (!m_pPreview) return;
    const wxString selected = m_dialog.GetCurrentlySelectedFilename();
    CString text;
    // With nothing selected the preview function is not called and the line goes blank.
    if (!selected.empty()) SafeCall([&] { text = m_request.preview(CString(selected.utf8_string())); });
    m_pPreview->SetLabelText(fromUtf8(text));
  }

  void TransferDataFromCustomControls() override {
    // The lookups with at() cannot miss: addCheck and addText keep a control only after finding
    // its id in the same map with a non-null target.
    for (const auto& [id, box] : m_checks) *m_request.checks.at(id) = box->GetValue();
    for (const auto& [id, radio] : m_radios) *m_request.checks.at(id) = radio->GetValue();
    for (const auto& [id, field] : m_texts) *m_request.texts.at(id) = CString(field->GetValue().utf8_string());
  }

 private:
  void addCheck(wxFileDialogCustomize& customizer, const DialogControlDef& control, bool radio) {
    auto value = m_request.checks.find(control.id);
    // A control for which the request has no value is left out of the dialog, since there would be
    // nowhere to put the answer.
    if (value == m_request.checks.end() || !value->second) return;
    wxFileDialogCustomControl* added = nullptr;
    if (radio) {
      wxFileDialogRadioButton* button = customizer.AddRadioButton(labelText(control.text));
      // Only the chosen button is set; the toolkit clears the others of its group.
      if (*value->second) button->SetValue(true);
      m_radios.emplace_back(control.id, button);
      added = button;
    } else {
      wxFileDialogCheckBox* box = customizer.AddCheckBox(labelText(control.text));
      box->SetValue(*value->second != 0);
      m_checks.emplace_back(control.id, box);
      added = box;
    }
    if (m_request.disabled.count(control.id)) added->Disable();
  }

  void addText(wxFileDialogCustomize& customizer, const DialogControlDef& control, const wxString& label) {
    auto value = m_request.texts.find(control.id);
    if (value == m_request.texts.end() || !value->second) return;
    wxFileDialogTextCtrl* field = customizer.AddTextCtrl(label);
    field->SetValue(fromUtf8(*value->second));
    m_texts.emplace_back(control.id, field);
  }

  // The hook keeps references, so the request, the template and the dialog must outlive it.
  const FileDialogRequest& m_request;
  const DialogDef& m_def;
  const wxFileDialog& m_dialog;
  std::vector<std::pair<UINT, wxFileDialogCheckBox*>> m_checks;
  std::vector<std::pair<UINT, wxFileDialogRadioButton*>> m_radios;
  std::vector<std::pair<UINT, wxFileDialogTextCtrl*>> m_texts;
  wxFileDialogStaticText* m_pPreview = nullptr;
  bool m_bLastWasRadio = false;
};

wxFileDialog* g_pShownDialog = nullptr;

}  // namespace

wxFileDialog* ShownToolkitFileDialog() { return g_pShownDialog; }

int ShowToolkitFileDialog(const FileDialogRequest& request, CString* path) {
  wxString filter = fromUtf8(request.filter);
  // A bar at the end would read as the start of another entry: "Text|*.txt|" becomes "Text|*.txt".
  if (filter.EndsWith("|")) filter.RemoveLast();
  // Several files can be chosen only when the caller supplies a list to receive them.
  long style = request.open ? wxFD_OPEN | (request.paths ? wxFD_MULTIPLE | wxFD_FILE_MUST_EXIST : 0)
                            : wxFD_SAVE | (request.askOverwrite ? wxFD_OVERWRITE_PROMPT : 0);
  wxFileDialog dialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, fromUtf8(request.title),
                      fromUtf8(request.initialFolder), fromUtf8(request.fileName), filter, style);
  // The request counts filters from 1, the toolkit from 0: 2 becomes 1, and 0, no choice, stays at
  // the first filter.
  dialog.SetFilterIndex(std::max(request.filterIndex - 1, 0));
  const CResourceSet* resources = AfxGetResourceSet();
  const DialogDef* def = request.templateId && resources ? resources->FindDialog(request.templateId) : nullptr;
  // Declared outside the condition because the dialog uses the hook until ShowModal has returned.
  std::unique_ptr<CExtraControls> extras;
  if (def) {
    extras = std::make_unique<CExtraControls>(request, *def, dialog);
    dialog.SetCustomizeHook(*extras);
  }
  g_pShownDialog = &dialog;
  const int answer = dialog.ShowModal();
  g_pShownDialog = nullptr;
  // On cancel neither the path nor the list of paths is touched.
  if (answer != wxID_OK) return IDCANCEL;
  *path = CString(dialog.GetPath().utf8_string());
  if (request.paths) {
    wxArrayString chosen;
    dialog.GetPaths(chosen);
    request.paths->clear();
    for (const wxString& one : chosen) request.paths->push_back(CString(one.utf8_string()));
  }
  return IDOK;
}
