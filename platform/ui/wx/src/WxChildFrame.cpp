// Child frames on the main frame's desktop: windows that draw their own caption (title,
// minimise, maximise or restore, close) and border, move by the caption and size by the
// border's lower right corner, lie minimised as caption tiles along the desktop's foot
// and fill it when maximised. A press of a mouse button anywhere in a child activates it
// through the framework, which keeps the order; the window restacks itself on top when
// told, and the active child holds the keyboard focus, so that the keys reach the window
// the commands are routed to. A child that goes or hides with the focus leaves it to the
// desktop, never to nothing: keys that reach no window of ours would skip the frame's
// accelerators.
#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/eventfilter.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/weakref.h>

#include <map>

#include "WxBoundary.h"
#include "WxDrawing.h"
#include "WxViewCanvas.h"
#include "platform/ui/DialogBar.h"
#include "platform/ui/Frame.h"

namespace {

constexpr int kBorder = 3;
constexpr int kCaption = 20;
constexpr int kButton = 16;
constexpr int kIconWidth = 160;
constexpr int kIconHeight = kCaption + 2 * kBorder;
constexpr int kGrip = 10;  // the corner that sizes

wxString fromUtf8(const CString& text) { return wxString::FromUTF8(text.GetString()); }

enum class ChildState { Normal, Minimised, Maximised };
enum class Hit { None, Caption, Minimise, Maximise, Close, Grip };

class CWxChildWindow : public wxWindow {
 public:
  CWxChildWindow(wxWindow* desktop, CMDIChildWnd* owner)
      : wxWindow(desktop, wxID_ANY, wxDefaultPosition, wxSize(400, 300), wxFULL_REPAINT_ON_RESIZE),
        m_pOwner(owner) {
    m_pClientArea = new wxPanel(this, wxID_ANY);
    m_pClientArea->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    Bind(wxEVT_PAINT, &CWxChildWindow::OnPaint, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent&) { PlaceClientArea(); });
    Bind(wxEVT_LEFT_DOWN, &CWxChildWindow::OnLeftDown, this);
    Bind(wxEVT_LEFT_DCLICK, &CWxChildWindow::OnDoubleClick, this);
    Bind(wxEVT_LEFT_UP, &CWxChildWindow::OnLeftUp, this);
    Bind(wxEVT_MOTION, &CWxChildWindow::OnMotion, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { m_drag = Hit::None; });
    Bind(wxEVT_CHILD_FOCUS, &CWxChildWindow::OnChildFocus, this);
    m_normal = GetRect();
    if (s_nWindows++ == 0) wxEvtHandler::AddFilter(&s_pressFilter);
  }
  ~CWxChildWindow() override {
    if (--s_nWindows == 0) wxEvtHandler::RemoveFilter(&s_pressFilter);
  }

  void Detach() { m_pOwner = nullptr; }
  CMDIChildWnd* Owner() const { return m_pOwner; }
  wxWindow* ClientArea() const { return m_pClientArea; }
  // Without a sizing border the corner does not size; without a maximise box the
  // window is not maximised by the user.
  void SetStyle(bool sizable, bool maximizable) {
    m_bSizable = sizable;
    m_bMaximizable = maximizable;
    Refresh();
  }
  bool Sizable() const { return m_bSizable; }
  bool Maximizable() const { return m_bMaximizable; }

  void SetTitle(const wxString& title) {
    m_title = title;
    Refresh();
  }
  void SetActiveLook(bool active) {
    m_bActive = active;
    Refresh();
    if (active) TakeFocus();
  }
  // Before the window hides or goes: a focus inside it moves to the desktop, from where
  // the next active child takes it.
  void GiveUpFocus() {
    if (HoldsFocus(this)) GetParent()->SetFocus();
  }
  ChildState State() const { return m_state; }
  const wxRect& NormalRect() const { return m_normal; }

  void SetState(ChildState state) {
    if (state == m_state) return;
    if (m_state == ChildState::Normal) m_normal = GetRect();
    m_state = state;
    LayoutDesktop(GetParent());
  }
  void MoveTo(const wxRect& rect) {
    m_normal = rect;
    m_state = ChildState::Normal;
    LayoutDesktop(GetParent());
  }

  // Where the window goes in its state: minimised ones in a row at the foot in the
  // desktop's order, a maximised one over the whole desktop.
  void Place(int iconSlot) {
    wxSize desktop = GetParent()->GetClientSize();
    if (m_state == ChildState::Minimised)
      SetSize(iconSlot * kIconWidth, desktop.y - kIconHeight, kIconWidth, kIconHeight);
    else if (m_state == ChildState::Maximised)
      SetSize(0, 0, desktop.x, desktop.y);
    else
      SetSize(m_normal);
    PlaceClientArea();
  }

  void BringToTop() {
    // Re-inserting a window as its parent's last child restacks it on top under GTK.
    wxWindow* desktop = GetParent();
    if (desktop->GetChildren().GetLast()->GetData() == this) return;
    Reparent(m_pHolder ? m_pHolder : (m_pHolder = new wxWindow(desktop->GetParent(), wxID_ANY)));
    m_pHolder->Hide();
    Reparent(desktop);
    LayoutDesktop(desktop);
  }

  static void LayoutDesktop(wxWindow* desktop) {
    int slot = 0;
    for (wxWindow* child : desktop->GetChildren())
      if (auto* window = dynamic_cast<CWxChildWindow*>(child))
        window->Place(window->State() == ChildState::Minimised ? slot++ : 0);
  }

 private:
  wxRect ButtonRect(int fromRight) const {
    return wxRect(GetClientSize().x - kBorder - (fromRight + 1) * (kButton + 2), kBorder + 2, kButton, kCaption - 4);
  }
  Hit HitTest(const wxPoint& p) const {
    if (ButtonRect(0).Contains(p)) return Hit::Close;
    if (ButtonRect(1).Contains(p)) return Hit::Maximise;
    if (ButtonRect(2).Contains(p)) return Hit::Minimise;
    wxSize size = GetClientSize();
    if (m_bSizable && m_state == ChildState::Normal && p.x >= size.x - kGrip && p.y >= size.y - kGrip) return Hit::Grip;
    if (p.y < kBorder + kCaption) return Hit::Caption;
    return Hit::None;
  }

  void PlaceClientArea() {
    wxSize size = GetClientSize();
    bool open = m_state != ChildState::Minimised;
    // A caption tile takes the keys itself.
    if (!open && HoldsFocus(m_pClientArea)) SetFocus();
    m_pClientArea->Show(open);
    if (open)
      m_pClientArea->SetSize(kBorder, kBorder + kCaption, std::max(size.x - 2 * kBorder, 0),
                             std::max(size.y - 2 * kBorder - kCaption, 0));
  }

  void OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    wxSize size = GetClientSize();
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.DrawRectangle(0, 0, size.x, size.y);
    // The toolkit's theme gives no caption colours of its own: a dark blue and a grey.
    wxColour caption = m_bActive ? wxColour(0, 84, 166) : wxColour(128, 128, 128);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(caption));
    dc.DrawRectangle(kBorder, kBorder, size.x - 2 * kBorder, kCaption);
    dc.SetTextForeground(*wxWHITE);
    dc.SetFont(GetFont().Bold());
    dc.SetClippingRegion(kBorder + 4, kBorder, std::max(size.x - 2 * kBorder - 3 * (kButton + 2) - 8, 0), kCaption);
    dc.DrawText(m_title, kBorder + 4, kBorder + (kCaption - dc.GetCharHeight()) / 2);
    dc.DestroyClippingRegion();
    dc.SetPen(*wxBLACK_PEN);
    for (int i = 0; i < 3; ++i) {
      wxRect r = ButtonRect(i);
      dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
      dc.DrawRectangle(r);
      wxRect in = r.Deflate(4, 3);
      if (i == 0) {
        dc.DrawLine(in.GetTopLeft(), in.GetBottomRight() + wxPoint(1, 1));
        dc.DrawLine(in.GetTopRight(), in.GetBottomLeft() + wxPoint(-1, 1));
      } else if (i == 1) {
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.SetPen(m_bMaximizable ? *wxBLACK_PEN : *wxGREY_PEN);
        dc.DrawRectangle(m_state == ChildState::Maximised ? in.Deflate(1, 1) : in);
        dc.SetPen(*wxBLACK_PEN);
      } else {
        dc.DrawLine(in.GetLeft(), in.GetBottom(), in.GetRight() + 1, in.GetBottom());
      }
    }
  }

  void Activate() {
    CMDIChildWnd* owner = m_pOwner;
    if (owner && !m_bActive) SafeCall([owner] { owner->MDIActivate(); });
  }

  // Whether the keyboard focus lies in the window or below it.
  static bool HoldsFocus(wxWindow* window) {
    for (wxWindow* w = wxWindow::FindFocus(); w; w = w->IsTopLevel() ? nullptr : w->GetParent())
      if (w == window) return true;
    return false;
  }
  // The window that had the focus last in this child, while it is still there to take it.
  wxWindow* LastFocus() const {
    wxWindow* last = m_pLastFocus;
    for (wxWindow* w = last; w; w = w->IsTopLevel() ? nullptr : w->GetParent())
      if (w == this) return last->IsShownOnScreen() && last->IsEnabled() ? last : nullptr;
    return nullptr;
  }
  static wxWindow* FirstFocusable(wxWindow* window) {
    for (wxWindow* child : window->GetChildren()) {
      if (!child->IsShown() || child->IsTopLevel()) continue;
      if (child->AcceptsFocus() && child->IsEnabled()) return child;
      if (wxWindow* inner = FirstFocusable(child)) return inner;
    }
    return nullptr;
  }
  // The active child holds the focus: where it had it last, else its first window that
  // takes it. A focus in another top-level window (a dialog) stays where it is.
  void TakeFocus() {
    wxWindow* focus = wxWindow::FindFocus();
    if (HoldsFocus(this) || (focus && wxGetTopLevelParent(focus) != wxGetTopLevelParent(this))) return;
    if (!IsShown()) return GetParent()->SetFocus();
    wxWindow* target = LastFocus();
    if (!target && m_state != ChildState::Minimised) target = FirstFocusable(m_pClientArea);
    (target ? target : this)->SetFocus();
  }
  // Where the focus goes inside the child is where it comes back to. A focus that the
  // program moves into an inactive child does not activate it: only the user's press does.
  void OnChildFocus(wxChildFocusEvent& event) {
    event.Skip();
    wxWindow* focus = wxWindow::FindFocus();
    if (focus && focus != this && HoldsFocus(this)) m_pLastFocus = focus;
  }

  // A press of any mouse button anywhere in a child frame activates it before the window
  // under the mouse sees the press.
  class CPressFilter : public wxEventFilter {
   public:
    int FilterEvent(wxEvent& event) override {
      const wxEventType type = event.GetEventType();
      if (type != wxEVT_LEFT_DOWN && type != wxEVT_RIGHT_DOWN && type != wxEVT_MIDDLE_DOWN && type != wxEVT_LEFT_DCLICK)
        return Event_Skip;
      for (auto* w = dynamic_cast<wxWindow*>(event.GetEventObject()); w && !w->IsTopLevel(); w = w->GetParent())
        if (auto* child = dynamic_cast<CWxChildWindow*>(w)) {
          child->Activate();
          break;
        }
      return Event_Skip;
    }
  };
  static inline CPressFilter s_pressFilter;
  static inline int s_nWindows = 0;
  // A state the user chose: the framework hears of it once the window is in it.
  void ChooseState(ChildState state) {
    if (state == ChildState::Maximised && !m_bMaximizable) return;
    SetState(state);
    CMDIChildWnd* owner = m_pOwner;
    if (owner) SafeCall([owner] { owner->OnChildStateChanged(); });
  }

  void OnLeftDown(wxMouseEvent& event) {
    Activate();
    m_pressed = HitTest(event.GetPosition());
    if (m_pressed == Hit::Caption && m_state == ChildState::Normal) m_drag = Hit::Caption;
    if (m_pressed == Hit::Grip) m_drag = Hit::Grip;
    if (m_drag != Hit::None) {
      m_dragStart = ClientToScreen(event.GetPosition());
      m_dragFrom = GetRect();
      CaptureMouse();
    }
  }
  void OnMotion(wxMouseEvent& event) {
    if (m_drag == Hit::None) return;
    wxPoint delta = ClientToScreen(event.GetPosition()) - m_dragStart;
    wxRect r = m_dragFrom;
    if (m_drag == Hit::Caption) r.Offset(delta);
    else r.SetSize(wxSize(std::max(r.width + delta.x, 120), std::max(r.height + delta.y, kIconHeight + 20)));
    m_normal = r;
    SetSize(r);
  }
  void OnLeftUp(wxMouseEvent& event) {
    if (m_drag != Hit::None) {
      m_drag = Hit::None;
      if (HasCapture()) ReleaseMouse();
      return;
    }
    Hit hit = HitTest(event.GetPosition());
    if (hit != m_pressed) return;
    m_pressed = Hit::None;
    if (hit == Hit::Minimise) ChooseState(m_state == ChildState::Minimised ? ChildState::Normal : ChildState::Minimised);
    if (hit == Hit::Maximise) ChooseState(m_state == ChildState::Maximised ? ChildState::Normal : ChildState::Maximised);
    if (hit == Hit::Close) {
      // The frame may be gone once this returns.
      CMDIChildWnd* owner = m_pOwner;
      if (owner) SafeCall([owner] { owner->SendMessage(WM_CLOSE); });
    }
  }
  void OnDoubleClick(wxMouseEvent& event) {
    if (HitTest(event.GetPosition()) == Hit::Caption)
      ChooseState(m_state == ChildState::Normal ? ChildState::Maximised : ChildState::Normal);
  }

  CMDIChildWnd* m_pOwner;
  wxPanel* m_pClientArea;
  wxWeakRef<wxWindow> m_pLastFocus;
  wxWindow* m_pHolder = nullptr;
  wxString m_title;
  bool m_bActive = false;
  bool m_bSizable = true;
  bool m_bMaximizable = true;
  ChildState m_state = ChildState::Normal;
  wxRect m_normal;
  Hit m_pressed = Hit::None;
  Hit m_drag = Hit::None;
  wxPoint m_dragStart;
  wxRect m_dragFrom;
};

class CWxChildFramePeer : public CChildFramePeer {
 public:
  CWxChildFramePeer(CMDIChildWnd* owner, wxWindow* desktop) : m_pWindow(new CWxChildWindow(desktop, owner)) {
    m_pWindow->Bind(wxEVT_DESTROY, &CWxChildFramePeer::OnWindowDestroyed, this);
    // A new child opens one step below and right of the last one, as the system's do.
    int count = 0;
    for (wxWindow* child : desktop->GetChildren()) count += dynamic_cast<CWxChildWindow*>(child) ? 1 : 0;
    int offset = 24 * ((count - 1) % 8);
    m_pWindow->MoveTo(wxRect(offset, offset, desktop->GetClientSize().x * 2 / 3, desktop->GetClientSize().y * 2 / 3));
    StyleChanged(owner->GetStyle());
  }
  ~CWxChildFramePeer() override { DestroyWindow(); }

  void SetWindowText(const CString& text) override {
    if (m_pWindow) m_pWindow->SetTitle(fromUtf8(text));
  }
  void ShowWindow(int nCmdShow) override {
    if (!m_pWindow) return;
    if (nCmdShow == SW_HIDE) {
      m_pWindow->GiveUpFocus();
      m_pWindow->Hide();
      return;
    }
    if (nCmdShow == SW_SHOWMINIMIZED) m_pWindow->SetState(ChildState::Minimised);
    if (nCmdShow == SW_SHOWMAXIMIZED) m_pWindow->SetState(ChildState::Maximised);
    if (nCmdShow == SW_RESTORE || nCmdShow == SW_SHOWNORMAL) m_pWindow->SetState(ChildState::Normal);
    m_pWindow->Show();
  }
  void EnableWindow(BOOL enable) override {
    if (m_pWindow) m_pWindow->Enable(enable != 0);
  }
  BOOL GetWindowPlacement(WINDOWPLACEMENT* wp) const override {
    if (!m_pWindow) return FALSE;
    const wxRect& r = m_pWindow->NormalRect();
    *wp = WINDOWPLACEMENT{};
    wp->length = sizeof(WINDOWPLACEMENT);
    ChildState state = m_pWindow->State();
    wp->showCmd = !m_pWindow->IsShown()               ? SW_HIDE
                  : state == ChildState::Minimised ? SW_SHOWMINIMIZED
                  : state == ChildState::Maximised ? SW_SHOWMAXIMIZED
                                                   : SW_SHOWNORMAL;
    wp->rcNormalPosition = RECT{r.x, r.y, r.x + r.width, r.y + r.height};
    return TRUE;
  }
  BOOL SetWindowPlacement(const WINDOWPLACEMENT& wp) override {
    if (!m_pWindow) return FALSE;
    const RECT& r = wp.rcNormalPosition;
    m_pWindow->MoveTo(wxRect(r.left, r.top, std::max<LONG>(r.right - r.left, 120), std::max<LONG>(r.bottom - r.top, 60)));
    ShowWindow(static_cast<int>(wp.showCmd));
    return TRUE;
  }
  void DestroyWindow() override {
    if (!m_pWindow) return;
    CWxChildWindow* window = m_pWindow;
    m_pWindow = nullptr;
    m_headings.clear();
    m_dialogBars.clear();
    window->Unbind(wxEVT_DESTROY, &CWxChildFramePeer::OnWindowDestroyed, this);
    window->Detach();
    window->GiveUpFocus();
    window->Hide();
    // The close that got here may run in the window's own handler.
    wxTheApp->ScheduleForDestruction(window);
  }

  void BringToTop() override {
    if (m_pWindow) m_pWindow->BringToTop();
  }
  void SetActiveLook(BOOL active) override {
    if (m_pWindow) m_pWindow->SetActiveLook(active != 0);
  }
  BOOL IsIconic() const override { return m_pWindow && m_pWindow->State() == ChildState::Minimised; }
  BOOL IsZoomed() const override { return m_pWindow && m_pWindow->State() == ChildState::Maximised; }
  void MoveWindow(const RECT& r) override {
    if (m_pWindow) m_pWindow->MoveTo(wxRect(r.left, r.top, r.right - r.left, r.bottom - r.top));
  }
  wxWindow* ClientArea() const { return m_pWindow ? m_pWindow->ClientArea() : nullptr; }
  CWxChildWindow* Window() const { return m_pWindow; }

  void StyleChanged(DWORD style) override {
    if (m_pWindow) m_pWindow->SetStyle((style & WS_THICKFRAME) != 0, (style & WS_MAXIMIZEBOX) != 0);
  }
  // A heading bar: a status bar at the top of the client area, in the bar's font.
  void ControlBarChanged(CControlBar* bar) override {
    if (auto* dialogBar = dynamic_cast<CDialogBar*>(bar)) return DialogBarChanged(dialogBar);
    auto* status = dynamic_cast<CStatusBar*>(bar);
    wxWindow* area = ClientArea();
    if (!status || !area) return;
    wxStatusBar*& native = m_headings[bar];
    if (!native) {
      native = new wxStatusBar(area, wxID_ANY, 0);
      wxSizer* sizer = area->GetSizer();
      if (!sizer) {
        sizer = new wxBoxSizer(wxVERTICAL);
        area->SetSizer(sizer);
      }
      sizer->Insert(0, native, 0, wxEXPAND);
    }
    const auto& panes = status->Panes();
    std::vector<int> widths;
    for (const CStatusBar::Pane& pane : panes) widths.push_back(pane.width > 0 ? pane.width : -1);
    if (!widths.empty()) native->SetFieldsCount(static_cast<int>(widths.size()), widths.data());
    if (const LOGFONT* font = status->GetFont()) {
      native->SetFont(FontOf(*font));
      native->SetMinHeight(native->GetCharHeight() + 6);
    }
    for (std::size_t i = 0; i < panes.size(); ++i)
      native->SetStatusText(fromUtf8(panes[i].text), static_cast<int>(i));
    native->Show(status->IsVisible() != 0);
    area->Layout();
  }
  // A dialog bar: its labels and buttons in a row along the bottom of the client area.
  void DialogBarChanged(CDialogBar* bar) {
    wxWindow* area = ClientArea();
    const DialogDef* def = bar->Template();
    if (!area || !def) return;
    wxPanel*& panel = m_dialogBars[bar];
    if (!panel) {
      panel = new wxPanel(area, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, kDialogBarName);
      auto* row = new wxBoxSizer(wxHORIZONTAL);
      for (int i = 0; i < def->count; ++i) {
        const DialogControlDef& control = def->controls[i];
        const wxString text = fromUtf8(bar->GetDlgItemText(control.id));
        if (control.kind == ControlKind::Combo) {
          auto* choice = new wxChoice(panel, static_cast<int>(control.id));
          const UINT id = control.id;
          choice->Bind(wxEVT_CHOICE, [bar, id](wxCommandEvent& event) {
            const int index = event.GetSelection();
            SafeCall([bar, id, index] { bar->Choose(id, index); });
          });
          row->Add(choice, 0, wxALL, 1);
        } else if (control.kind == ControlKind::Button) {
          auto* button = new wxButton(panel, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
          const UINT id = control.id;
          button->Bind(wxEVT_BUTTON, [bar, id](wxCommandEvent&) { SafeCall([bar, id] { bar->Click(id); }); });
          row->Add(button, 0, wxALL, 1);
        } else {
          auto* label = new wxStaticText(panel, control.id == IDC_STATIC ? static_cast<int>(wxID_ANY) : static_cast<int>(control.id), text);
          row->Add(label, 1, wxALIGN_CENTER_VERTICAL | wxALL, 2);
        }
      }
      panel->SetSizer(row);
    }
    // Below whatever the client area holds, the view too when it came later.
    wxSizer* sizer = area->GetSizer();
    if (!sizer) {
      sizer = new wxBoxSizer(wxVERTICAL);
      area->SetSizer(sizer);
    }
    sizer->Detach(panel);
    sizer->Add(panel, 0, wxEXPAND);
    for (int i = 0; i < def->count; ++i) {
      const DialogControlDef& control = def->controls[i];
      if (control.kind == ControlKind::Button || control.id == IDC_STATIC) continue;
      wxWindow* native = panel->FindWindow(static_cast<int>(control.id));
      if (auto* choice = dynamic_cast<wxChoice*>(native)) {
        wxArrayString items;
        for (const CString& item : bar->GetComboItems(control.id)) items.Add(fromUtf8(item));
        if (choice->GetStrings() != items) choice->Set(items);
        choice->SetSelection(bar->GetComboSelection(control.id));
      } else if (native) {
        native->SetLabel(fromUtf8(bar->GetDlgItemText(control.id)));
      }
    }
    panel->Show(bar->IsVisible() != 0);
    area->Layout();
  }
  std::vector<std::string> HeadingTexts() const {
    std::vector<std::string> texts;
    if (!m_pWindow) return texts;
    for (const auto& [bar, native] : m_headings)
      for (int i = 0; native && i < native->GetFieldsCount(); ++i) texts.push_back(native->GetStatusText(i).utf8_string());
    return texts;
  }

 private:
  void OnWindowDestroyed(wxWindowDestroyEvent& event) {
    event.Skip();
    if (event.GetEventObject() != m_pWindow) return;
    // The desktop went with the main frame.
    CMDIChildWnd* owner = m_pWindow->Owner();
    m_pWindow = nullptr;
    m_headings.clear();
    m_dialogBars.clear();
    if (owner) owner->OnPeerDestroyed();
  }

  CWxChildWindow* m_pWindow;
  std::map<CControlBar*, wxStatusBar*> m_headings;
  std::map<CControlBar*, wxPanel*> m_dialogBars;
};

}  // namespace

std::vector<std::string> NativeChildHeading(const CMDIChildWnd* child) {
  auto* peer = dynamic_cast<CWxChildFramePeer*>(child ? child->GetChildPeer() : nullptr);
  return peer ? peer->HeadingTexts() : std::vector<std::string>{};
}

bool NativeChildAllows(const CMDIChildWnd* child, bool* sizing, bool* maximising) {
  auto* peer = dynamic_cast<CWxChildFramePeer*>(child ? child->GetChildPeer() : nullptr);
  if (!peer || !peer->Window()) return false;
  *sizing = peer->Window()->Sizable();
  *maximising = peer->Window()->Maximizable();
  return true;
}

std::unique_ptr<CChildFramePeer> CreateToolkitChildFramePeer(CMDIChildWnd* child, wxWindow* desktop) {
  return std::make_unique<CWxChildFramePeer>(child, desktop);
}

void LayoutDesktop(wxWindow* desktop) { CWxChildWindow::LayoutDesktop(desktop); }

wxWindow* NativeChildClientArea(const CMDIChildWnd* child) {
  auto* peer = dynamic_cast<CWxChildFramePeer*>(child ? child->GetChildPeer() : nullptr);
  return peer ? peer->ClientArea() : nullptr;
}

RECT DesktopArrangeArea(wxWindow* desktop) {
  wxSize size = desktop->GetClientSize();
  bool icons = false;
  for (wxWindow* child : desktop->GetChildren())
    if (auto* window = dynamic_cast<CWxChildWindow*>(child); window && window->IsShown())
      icons |= window->State() == ChildState::Minimised;
  return RECT{0, 0, size.x, size.y - (icons ? kIconHeight : 0)};
}
