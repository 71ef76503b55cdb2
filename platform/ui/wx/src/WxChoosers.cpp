#include "WxChoosers.h"

#include <wx/button.h>
#include <wx/colordlg.h>
#include <wx/dialog.h>
#include <wx/dirdlg.h>
#include <wx/fontenum.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "WxDrawing.h"
#include "platform/ui/FontDialog.h"

namespace {

const char* const kStyles[] = {"Regular", "Italic", "Bold", "Bold Italic"};
const int kSizes[] = {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

std::string toUtf8(const wxString& text) { return std::string(text.utf8_str()); }

// The face list, the style list and the size list, and a sample in the font they make.
class CFontChooserDialog : public wxDialog {
 public:
  CFontChooserDialog(wxWindow* parent, const LOGFONT& initial, DWORD flags)
      : wxDialog(parent, wxID_ANY, "Font", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE) {
    wxArrayString faces = wxFontEnumerator::GetFacenames(wxFONTENCODING_SYSTEM, (flags & CF_FIXEDPITCHONLY) != 0);
    faces.Sort();
    m_pFaces = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxSize(220, 200), faces);
    m_pStyles = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxSize(110, 200));
    for (const char* style : kStyles) m_pStyles->Append(style);
    m_pSizes = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxSize(60, 200));
    for (int size : kSizes) m_pSizes->Append(wxString::Format("%d", size));
    m_pSample = new wxStaticText(this, wxID_ANY, "AaBbYyZz 0123", wxDefaultPosition, wxSize(-1, 60),
                                 wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE | wxBORDER_SUNKEN);
    auto* lists = new wxBoxSizer(wxHORIZONTAL);
    lists->Add(m_pFaces, 1, wxEXPAND | wxALL, 6);
    lists->Add(m_pStyles, 0, wxEXPAND | wxALL, 6);
    lists->Add(m_pSizes, 0, wxEXPAND | wxALL, 6);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(lists, 1, wxEXPAND);
    sizer->Add(m_pSample, 0, wxEXPAND | wxALL, 6);
    sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 6);
    SetSizerAndFit(sizer);
    Select(initial);
    for (wxListBox* list : {m_pFaces, m_pStyles, m_pSizes}) list->Bind(wxEVT_LISTBOX, &CFontChooserDialog::OnChoice, this);
    ShowSample();
  }

  FontChoice Choice() const {
    FontChoice choice;
    choice.face = toUtf8(m_pFaces->GetStringSelection()).c_str();
    const int style = std::max(m_pStyles->GetSelection(), 0);
    choice.weight = style >= 2 ? 700 : 400;
    choice.italic = style % 2 ? TRUE : FALSE;
    const int size = m_pSizes->GetSelection();
    choice.pointSize10 = (size >= 0 ? kSizes[size] : 10) * 10;
    return choice;
  }

 private:
  // The face the font is drawn in (the named one, or the one the toolkit stands in).
  void Select(const LOGFONT& initial) {
    const wxFont font = FontOf(initial);
    int face = m_pFaces->FindString(font.GetFaceName());
    if (face == wxNOT_FOUND) face = m_pFaces->FindString(wxString::FromUTF8(initial.lfFaceName));
    if (face != wxNOT_FOUND) m_pFaces->SetSelection(face);
    m_pStyles->SetSelection((initial.lfWeight > 400 ? 2 : 0) + (initial.lfItalic ? 1 : 0));
    const int points = (PointSize10OfLogFont(initial) + 5) / 10;
    const int* nearest = std::min_element(std::begin(kSizes), std::end(kSizes),
                                          [points](int a, int b) { return std::abs(a - points) < std::abs(b - points); });
    m_pSizes->SetSelection(static_cast<int>(nearest - std::begin(kSizes)));
  }
  void OnChoice(wxCommandEvent&) { ShowSample(); }
  void ShowSample() {
    if (m_pFaces->GetSelection() == wxNOT_FOUND) return;
    m_pSample->SetFont(FontOf(LogFontOfChoice(LOGFONT{}, Choice())));
    m_pSample->Refresh();
  }

  wxListBox* m_pFaces;
  wxListBox* m_pStyles;
  wxListBox* m_pSizes;
  wxStaticText* m_pSample;
};

}  // namespace

int ShowToolkitFolderChooser(wxWindow* parent, const CString& title, const CString& start, CString* chosen) {
  wxDirDialog dialog(parent, wxString::FromUTF8(title.GetString()), wxString::FromUTF8(start.GetString()),
                     wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
  if (dialog.ShowModal() != wxID_OK) return IDCANCEL;
  *chosen = toUtf8(dialog.GetPath()).c_str();
  return IDOK;
}

int ShowToolkitColorChooser(wxWindow* parent, COLORREF initial, COLORREF* chosen) {
  wxColourData data;
  data.SetColour(wxColour(initial & 0xFF, (initial >> 8) & 0xFF, (initial >> 16) & 0xFF));
  wxColourDialog dialog(parent, &data);
  if (dialog.ShowModal() != wxID_OK) return IDCANCEL;
  const wxColour c = dialog.GetColourData().GetColour();
  *chosen = RGB(c.Red(), c.Green(), c.Blue());
  return IDOK;
}

int ShowToolkitFontChooser(wxWindow* parent, const LOGFONT& initial, DWORD flags, FontChoice* chosen) {
  CFontChooserDialog dialog(parent, initial, flags);
  // A chooser without a face chosen has nothing to give back.
  if (dialog.ShowModal() != wxID_OK || dialog.Choice().face.IsEmpty()) return IDCANCEL;
  *chosen = dialog.Choice();
  return IDOK;
}
