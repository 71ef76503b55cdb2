// The toolkit's control of a read-only text object: the styled text control, which keeps
// a large text without slowing down as it grows. Text comes in at the end as raw bytes,
// so the object's byte offsets are the control's positions; no undo is kept. The user's
// selection, keys, double clicks and menus are told to the object (a double click jumps,
// it selects no word).
#include <wx/sizer.h>
#include <wx/stc/stc.h>

#include <memory>

#include "WxBoundary.h"
#include "WxDrawing.h"
#include "platform/ui/Keys.h"
#include "platform/ui/RichEditCtrl.h"

namespace {

// RawControlDown means the physical Control key on every platform, whereas ControlDown would mean
// Command on macOS. Shift and Control together give FSHIFT | FCONTROL.
BYTE modifiersOf(const wxKeyboardState& state) {
  return static_cast<BYTE>((state.ShiftDown() ? FSHIFT : 0) | (state.RawControlDown() ? FCONTROL : 0) |
                           (state.AltDown() ? FALT : 0));
}

// The parent window owns the control, so it can go before this peer does. OnDestroyed then sets
// m_pControl to null, and the overrides that use it do nothing or return a neutral value, such as
// a text width of 0.
class CWxRichEditPeer : public CRichEditPeer, public CNativeWindowHolder {
 public:
  CWxRichEditPeer(CRichEditCtrl* edit, wxWindow* parent)
      : m_pEdit(edit), m_pControl(new wxStyledTextCtrl(parent)), m_pAlive(std::make_shared<bool>(true)) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_pControl, 1, wxEXPAND | wxALL, 2);
    parent->SetSizer(sizer);
    // Positions count bytes of UTF-8, the same unit as the object's offsets; a two-byte letter
    // moves them by 2.
    m_pControl->SetCodePage(wxSTC_CP_UTF8);
    m_pControl->SetUndoCollection(false);
    // Margin 1 is the symbol margin, which has a width by default.
    m_pControl->SetMarginWidth(1, 0);
    // Turns off the control's built-in menu; the context menu handler in bind() tells the object
    // instead.
    m_pControl->UsePopUp(wxSTC_POPUP_NEVER);
    m_pControl->SetWrapMode(wxSTC_WRAP_NONE);
    m_pControl->SetCaretLineVisible(false);
    if (const LOGFONT* font = edit->GetFont()) SetFont(*font);
    SetTabWidth(edit->GetTabWidth());
    ShowText(edit->GetText());
    SetReadOnly(edit->IsReadOnly());
    // Bound last, so that no handler runs while the constructor is still filling the control.
    bind();
  }
  // Clearing the flag stops a queued Enter call that comes up after the peer has gone.
  ~CWxRichEditPeer() override {
    *m_pAlive = false;
    if (m_pControl) m_pControl->Unbind(wxEVT_DESTROY, &CWxRichEditPeer::OnDestroyed, this);
  }

  wxWindow* NativeWindow() const override { return m_pControl; }

  // --- CWndPeer and CControlPeer.
  void SetWindowText(const CString&) override {}
  void ShowWindow(int nCmdShow) override {
    if (m_pControl) m_pControl->Show(nCmdShow != 0);
  }
  void EnableWindow(BOOL enable) override {
    if (m_pControl) m_pControl->Enable(enable != 0);
  }
  void Refresh() override {}
  int TextWidth(const CString& text) const override {
    return m_pControl ? m_pControl->TextWidth(wxSTC_STYLE_DEFAULT, wxString::FromUTF8(text.str())) : 0;
  }
  void SetFocus() override {
    if (m_pControl) m_pControl->SetFocus();
  }
  void SetFont(const LOGFONT& font) override {
    if (!m_pControl) return;
    // StyleClearAll copies the default style over all the others, so the font must be set in the
    // default style first.
    m_pControl->StyleSetFont(wxSTC_STYLE_DEFAULT, FontOf(font));
    m_pControl->StyleClearAll();
  }

  // --- CRichEditPeer.
  void ShowText(const std::string& text) override {
    if (!m_pControl) return;
    // The control refuses the program's changes too while it is read-only; the guard lifts that
    // until the end of the scope.
    Writable writable(m_pControl);
    m_pControl->ClearAll();
    m_pControl->AppendTextRaw(text.data(), static_cast<int>(text.size()));
  }
  void AppendText(const std::string& text) override {
    // Returns early so that an empty append does not toggle the read-only state for nothing.
    if (!m_pControl || text.empty()) return;
    Writable writable(m_pControl);
    m_pControl->AppendTextRaw(text.data(), static_cast<int>(text.size()));
  }
  void ShowSelection(std::size_t start, std::size_t end) override {
    if (!m_pControl) return;
    m_bProgramSelection = true;
    m_pControl->SetSelection(static_cast<long>(start), static_cast<long>(end));
    m_pControl->EnsureCaretVisible();
    m_bProgramSelection = false;
  }
  void SetTabWidth(int characters) override {
    if (m_pControl) m_pControl->SetTabWidth(characters);
  }
  void SetReadOnly(BOOL readOnly) override {
    if (m_pControl) m_pControl->SetReadOnly(readOnly != 0);
  }
  UINT TrackPopupMenu(const CMenu& menu, CPoint screen) override {
    // The menu wants a point relative to the control, while the caller gives one on the screen.
    // Without a control nothing is shown and the result is 0.
    return m_pControl ? ShowPopupMenu(m_pControl, menu, m_pControl->ScreenToClient(wxPoint(screen.x, screen.y))) : 0;
  }
  CPoint ClientToScreen(CPoint client) const override {
    if (!m_pControl) return client;
    const wxPoint p = m_pControl->ClientToScreen(wxPoint(client.x, client.y));
    return CPoint(p.x, p.y);
  }

 private:
  // The program writes into the read-only control.
  struct Writable {
    // Remembers the state it finds instead of assuming read-only: during the constructor's
    // ShowText the control is still editable and is left so, until SetReadOnly applies the
    // object's setting.
    explicit Writable(wxStyledTextCtrl* control) : m_pControl(control), m_bReadOnly(control->GetReadOnly()) {
      m_pControl->SetReadOnly(false);
    }
    ~Writable() { m_pControl->SetReadOnly(m_bReadOnly); }
    wxStyledTextCtrl* m_pControl;
    bool m_bReadOnly;
  };

  void bind() {
    m_pControl->Bind(wxEVT_DESTROY, &CWxRichEditPeer::OnDestroyed, this);
    m_pControl->Bind(wxEVT_STC_UPDATEUI, [this](wxStyledTextEvent& e) {
      e.Skip();
      if (m_bProgramSelection) return;
      SafeCall([this] {
        // Start is the smaller offset whichever way the user dragged: a selection made from 20
        // back to 5 is reported as 5 and 20.
        m_pEdit->OnUserSelect(static_cast<std::size_t>(m_pControl->GetSelectionStart()),
                              static_cast<std::size_t>(m_pControl->GetSelectionEnd()));
      });
    });
    // The event is not skipped, so the control's own word selection does not run. The selection
    // collapses to the clicked position before the object hears of it: a click at byte 120 leaves
    // 120 to 120.
    m_pControl->Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent& e) {
      const long position = m_pControl->PositionFromPoint(e.GetPosition());
      m_pControl->SetSelection(position, position);
      SafeCall([&] { m_pEdit->OnUserDoubleClick(static_cast<std::size_t>(position)); });
    });
    m_pControl->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
      // Zero stands for a key without a virtual key code; the object is not asked and the control
      // handles it.
      const WORD key = VirtualKeyOf(e.GetKeyCode());
      BOOL taken = FALSE;
      if (key) SafeCall([&] { taken = m_pEdit->OnUserKeyDown(key, modifiersOf(e)); });
      // A key the object has taken is not skipped, so the control does not act on it as well.
      if (taken) return;
      e.Skip();
      if (key == VK_RETURN) CallEnterSoon();
    });
    m_pControl->Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent& e) {
      // A menu asked for from the keyboard has no mouse position and arrives as wxDefaultPosition,
      // which is handed on as (-1, -1); otherwise the point is in screen coordinates.
      const wxPoint at = e.GetPosition();
      SafeCall([&] { m_pEdit->OnUserContextMenu(at == wxDefaultPosition ? CPoint(-1, -1) : CPoint(at.x, at.y)); });
    });
    m_pControl->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) {
      // The control needs its own focus handling for the caret, so the event has to go on.
      e.Skip();
      SafeCall([this] { m_pEdit->OnUserEditFocus(); });
    });
  }

  // Enter reaches the control first, then the jump.
  void CallEnterSoon() {
    // A weak pointer, so that the queued call does not keep the flag alive after the peer.
    std::weak_ptr<bool> alive = m_pAlive;
    // The flag is tested before m_pControl, because reading that member of a deleted peer would
    // already be an error; the && order matters.
    m_pControl->CallAfter([this, alive] {
      if (std::shared_ptr<bool> living = alive.lock(); living && *living && m_pControl)
        SafeCall([this] { m_pEdit->OnUserEnter(); });
    });
  }

  void OnDestroyed(wxWindowDestroyEvent& e) {
    e.Skip();
    if (e.GetEventObject() == m_pControl) m_pControl = nullptr;
  }

  CRichEditCtrl* m_pEdit;
  wxStyledTextCtrl* m_pControl;
  std::shared_ptr<bool> m_pAlive;
  bool m_bProgramSelection = false;
};

}  // namespace

std::unique_ptr<CControlPeer> CreateToolkitRichEditPeer(CRichEditCtrl* edit, wxWindow* parent) {
  return std::make_unique<CWxRichEditPeer>(edit, parent);
}
