// The control of a text view: the toolkit's multi-line text control, read-only, without
// word wrap, filling the child frame's client area.
#include <wx/fontenum.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <cstdlib>

#include "WxBoundary.h"
#include "platform/ui/TextView.h"

namespace {

wxColour colourOf(COLORREF c) { return wxColour(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// The font by pixel height and face; a face that is not installed gives the toolkit's
// fixed-pitch family.
wxFont fontOf(const LOGFONT& lf) {
  int pixels = std::abs(static_cast<int>(lf.lfHeight));
  wxFontInfo info = pixels ? wxFontInfo(wxSize(0, pixels)) : wxFontInfo();
  wxString face = wxString::FromUTF8(lf.lfFaceName);
  if (!face.empty() && wxFontEnumerator::IsValidFacename(face))
    info.FaceName(face);
  else
    info.Family(wxFONTFAMILY_TELETYPE);
  if (lf.lfWeight >= 700) info.Bold();
  if (lf.lfItalic) info.Italic();
  return wxFont(info);
}

class CWxTextViewPeer : public CTextViewPeer {
 public:
  explicit CWxTextViewPeer(wxWindow* parent)
      : m_pControl(new wxTextCtrl(parent, wxID_ANY, "", wxDefaultPosition, wxDefaultSize,
                                  wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP | wxHSCROLL)) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_pControl, 1, wxEXPAND);
    parent->SetSizer(sizer);
    parent->Layout();
    // The control goes with its child frame's window, which may go before the view.
    m_pControl->Bind(wxEVT_DESTROY, &CWxTextViewPeer::OnControlDestroyed, this);
  }
  ~CWxTextViewPeer() override {
    if (m_pControl) m_pControl->Unbind(wxEVT_DESTROY, &CWxTextViewPeer::OnControlDestroyed, this);
  }

  void ShowText(const std::string& text, std::size_t caret) override {
    if (!m_pControl) return;
    m_pControl->ChangeValue(wxString::FromUTF8(text));
    m_pControl->SetInsertionPoint(static_cast<long>(wxString::FromUTF8(text.substr(0, caret)).length()));
  }
  void AppendText(const std::string& text) override {
    if (m_pControl) m_pControl->AppendText(wxString::FromUTF8(text));
  }
  void SetFont(const LOGFONT& font) override {
    if (m_pControl) m_pControl->SetFont(fontOf(font));
  }
  void SetColors(COLORREF text, COLORREF back) override {
    if (!m_pControl) return;
    m_pControl->SetForegroundColour(colourOf(text));
    m_pControl->SetBackgroundColour(colourOf(back));
    m_pControl->SetDefaultStyle(wxTextAttr(colourOf(text), colourOf(back)));
  }

 private:
  void OnControlDestroyed(wxWindowDestroyEvent& event) {
    event.Skip();
    if (event.GetEventObject() == m_pControl) m_pControl = nullptr;
  }
  wxTextCtrl* m_pControl;
};

}  // namespace

std::unique_ptr<CTextViewPeer> CreateToolkitTextViewPeer(CTextView*, wxWindow* parent) {
  return std::make_unique<CWxTextViewPeer>(parent);
}
