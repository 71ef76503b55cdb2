// The control of a text view: the toolkit's multi-line text control without word wrap,
// filling the child frame's client area. What the user types goes back to the view; the
// view's own changes are kept from being reported as the user's.
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "WxBoundary.h"
#include "WxDrawing.h"
#include "platform/ui/TextView.h"

namespace {

class CWxTextViewPeer : public CTextViewPeer {
 public:
  CWxTextViewPeer(CTextView* view, wxWindow* parent)
      : m_pView(view),
        m_pControl(new wxTextCtrl(parent, wxID_ANY, "", wxDefaultPosition, wxDefaultSize,
                                  wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP | wxHSCROLL)) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_pControl, 1, wxEXPAND);
    parent->SetSizer(sizer);
    parent->Layout();
    // The control goes with its child frame's window, which may go before the view.
    m_pControl->Bind(wxEVT_DESTROY, &CWxTextViewPeer::OnControlDestroyed, this);
    m_pControl->Bind(wxEVT_TEXT, &CWxTextViewPeer::OnTextChanged, this);
    m_pControl->Bind(wxEVT_CONTEXT_MENU, &CWxTextViewPeer::OnContextMenu, this);
  }
  ~CWxTextViewPeer() override {
    if (!m_pControl) return;
    m_pControl->Unbind(wxEVT_DESTROY, &CWxTextViewPeer::OnControlDestroyed, this);
    m_pControl->Unbind(wxEVT_TEXT, &CWxTextViewPeer::OnTextChanged, this);
    m_pControl->Unbind(wxEVT_CONTEXT_MENU, &CWxTextViewPeer::OnContextMenu, this);
  }

  void ShowText(const std::string& text, std::size_t caret) override {
    if (!m_pControl) return;
    m_pending.clear();  // the whole text, what waited to be appended included
    ProgramChange change(m_bProgramChange);
    m_pControl->ChangeValue(wxString::FromUTF8(text));
    m_pControl->SetInsertionPoint(static_cast<long>(wxString::FromUTF8(text.substr(0, caret)).length()));
  }
  // What is appended reaches the control at the next turn of the event loop, in one
  // piece: a listing of many lines costs the control one insert (and one layout of the
  // lines at the end) per turn rather than one per line.
  void AppendText(const std::string& text) override {
    if (!m_pControl) return;
    if (m_pending.empty()) {
      std::weak_ptr<bool> alive = m_alive;
      m_pControl->CallAfter([this, alive] {
        if (!alive.expired()) flushPending();
      });
    }
    m_pending += text;
  }
  void SetReadOnly(bool readOnly) override {
    if (m_pControl) m_pControl->SetEditable(!readOnly);
  }
  bool HasSelection() const override {
    long from = 0, to = 0;
    if (m_pControl) m_pControl->GetSelection(&from, &to);
    return from != to;
  }
  void Edit(UINT command) override {
    if (!m_pControl) return;
    flushPending();
    switch (command) {
      case ID_EDIT_CUT: m_pControl->Cut(); break;
      case ID_EDIT_COPY: m_pControl->Copy(); break;
      case ID_EDIT_PASTE: m_pControl->Paste(); break;
      case ID_EDIT_CLEAR:
        if (m_pControl->IsEditable()) m_pControl->RemoveSelection();
        break;
      case ID_EDIT_SELECT_ALL: m_pControl->SelectAll(); break;
      default: break;
    }
  }
  UINT TrackPopupMenu(const CMenu& model) override {
    return m_pControl ? ShowPopupMenu(m_pControl, model, wxPoint(0, 0)) : 0;
  }
  void SetFont(const LOGFONT& font) override {
    if (m_pControl) m_pControl->SetFont(FontOf(font));
  }
  void SetColors(COLORREF text, COLORREF back) override {
    if (!m_pControl) return;
    m_pControl->SetForegroundColour(ColourOf(text));
    m_pControl->SetBackgroundColour(ColourOf(back));
    m_pControl->SetDefaultStyle(wxTextAttr(ColourOf(text), ColourOf(back)));
  }

 private:
  struct ProgramChange {
    explicit ProgramChange(bool& flag) : m_flag(flag) { m_flag = true; }
    ~ProgramChange() { m_flag = false; }
    bool& m_flag;
  };

  void OnControlDestroyed(wxWindowDestroyEvent& event) {
    event.Skip();
    if (event.GetEventObject() == m_pControl) m_pControl = nullptr;
  }
  void flushPending() {
    if (m_pending.empty() || !m_pControl) return;
    ProgramChange change(m_bProgramChange);
    m_pControl->AppendText(wxString::FromUTF8(m_pending));
    m_pending.clear();
  }
  void OnTextChanged(wxCommandEvent& event) {
    event.Skip();
    if (m_bProgramChange || !m_pControl) return;
    // The user's edit meets the whole text: what waits goes in first.
    flushPending();
    const wxString value = m_pControl->GetValue();
    const std::size_t caret = value.Left(static_cast<size_t>(m_pControl->GetInsertionPoint())).utf8_str().length();
    m_pView->OnUserEdit(value.utf8_string(), caret);
  }

  // The view's own menu takes the place of the toolkit's.
  void OnContextMenu(wxContextMenuEvent&) { m_pView->OnContextMenu(m_pView, CPoint(-1, -1)); }

  CTextView* m_pView;
  wxTextCtrl* m_pControl;
  bool m_bProgramChange = false;
  std::string m_pending;
  // A turn of the loop that comes after the peer has gone does nothing.
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace

std::unique_ptr<CTextViewPeer> CreateToolkitTextViewPeer(CTextView* view, wxWindow* parent) {
  return std::make_unique<CWxTextViewPeer>(view, parent);
}
