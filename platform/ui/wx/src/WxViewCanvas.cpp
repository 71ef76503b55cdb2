// The canvas of a view that draws itself: a window with the two scroll bars filling the
// child frame's client area below its heading bars. Painting goes through a CDC over the
// toolkit's device context; keys, mouse, wheel and scroll-bar events go to the view as
// the framework's messages; a tool tip is a small pop-up window beside the mouse.
#include <wx/bitmap.h>
#include <wx/dcbuffer.h>
#include <wx/popupwin.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include "WxBoundary.h"
#include "WxDrawing.h"
#include "WxViewCanvas.h"
#include "platform/ui/Dc.h"
#include "platform/ui/DocView.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Resources.h"
#include "platform/ui/ToolTip.h"

#include <map>

namespace {

// The program's picture of an icon, made once; null when its resource set has none.
const wxBitmap* iconPicture(HICON icon) {
  // Map entries do not move when others are added, so the returned pointers stay good while the
  // cache grows. A missing picture is not remembered and is looked up again at the next call.
  static std::map<HICON, wxBitmap> made;
  if (auto it = made.find(icon); it != made.end()) return &it->second;
  const CResourceSet* set = AfxGetResourceSet();
  const char* const* xpm = set ? set->FindIcon(icon) : nullptr;
  if (!xpm) return nullptr;
  return &made.emplace(icon, wxBitmap(xpm)).first->second;
}

// The toolkit's device context as the framework draws on it.
class CWxDCSurface : public CDCSurface {
 public:
  explicit CWxDCSurface(wxDC& dc) : m_dc(dc) {}
  void DrawText(POINT at, const CString& text, const LOGFONT& font, COLORREF color, COLORREF back,
                bool opaque) override {
    // Font, colours and background mode are set at each call, so no drawing depends on what an
    // earlier one left in the context.
    m_dc.SetFont(FontOf(font));
    m_dc.SetTextForeground(ColourOf(color));
    m_dc.SetTextBackground(ColourOf(back));
    m_dc.SetBackgroundMode(opaque ? wxBRUSHSTYLE_SOLID : wxBRUSHSTYLE_TRANSPARENT);
    m_dc.DrawText(wxString::FromUTF8(text.str()), at.x, at.y);
  }
  // Uses the same font and UTF-8 conversion as DrawText(), so the measured size is that of the
  // text as drawn.
  CSize MeasureText(const LOGFONT& font, const CString& text) override {
    m_dc.SetFont(FontOf(font));
    const wxSize size = m_dc.GetTextExtent(wxString::FromUTF8(text.str()));
    return {size.x, size.y};
  }
  TEXTMETRIC Metrics(const LOGFONT& font) override {
    m_dc.SetFont(FontOf(font));
    const wxFontMetrics m = m_dc.GetFontMetrics();
    TEXTMETRIC tm;
    tm.tmHeight = m.height;
    tm.tmAscent = m.ascent;
    tm.tmDescent = m.descent;
    tm.tmInternalLeading = m.internalLeading;
    tm.tmExternalLeading = m.externalLeading;
    tm.tmAveCharWidth = m.averageWidth;
    // The toolkit's font metrics have no greatest width, so the width of a "W" is used.
    tm.tmMaxCharWidth = m_dc.GetTextExtent("W").x;
    return tm;
  }
  void FillRect(const RECT& r, COLORREF color) override {
    // Without a pen the rectangle has no outline in another colour. Right and bottom are
    // exclusive: left 10, top 20, right 30, bottom 25 fills 20 by 5 pixels.
    m_dc.SetPen(*wxTRANSPARENT_PEN);
    m_dc.SetBrush(wxBrush(ColourOf(color)));
    m_dc.DrawRectangle(r.left, r.top, r.right - r.left, r.bottom - r.top);
  }
  void DrawLine(POINT from, POINT to, COLORREF color) override {
    m_dc.SetPen(wxPen(ColourOf(color), 1));
    m_dc.DrawLine(from.x, from.y, to.x, to.y);
  }
  void DrawIcon(POINT at, HICON icon) override {
    if (const wxBitmap* picture = iconPicture(icon)) {
      m_dc.DrawBitmap(*picture, at.x, at.y, true);
      return;
    }
    // An icon the program has no picture for: a mark stands in.
    m_dc.SetPen(wxPen(wxColour(128, 0, 0)));
    m_dc.SetBrush(wxBrush(wxColour(200, 0, 0)));
    // The centre at 8, 8 and the radius of 6 keep the mark within the 16 by 16 pixels at the given
    // point.
    m_dc.DrawCircle(at.x + 8, at.y + 8, 6);
  }

 private:
  wxDC& m_dc;
};

// The framework's key state follows the modifiers the event saw (a modifier pressed while
// another window had the focus is known so too).
void syncModifiers(const wxKeyboardState& state) {
  // RawControlDown() is the key marked Ctrl on every platform; on macOS ControlDown() would mean
  // the Command key.
  const std::pair<bool, WORD> modifiers[] = {
      {state.ShiftDown(), VK_SHIFT}, {state.RawControlDown(), VK_CONTROL}, {state.AltDown(), VK_MENU}};
  // A negative key state means down. Only differences are passed on, so a held Shift is not
  // reported again with every mouse move.
  for (auto [down, key] : modifiers) {
    if (down && GetKeyState(key) >= 0) AfxKeyWentDown(key);
    if (!down && GetKeyState(key) < 0) AfxKeyWentUp(key);
  }
}

UINT buttonsOf(const wxMouseEvent& e) {
  return (e.LeftIsDown() ? MK_LBUTTON : 0) | (e.RightIsDown() ? MK_RBUTTON : 0) | (e.MiddleIsDown() ? MK_MBUTTON : 0);
}

int orientOf(int bar) { return bar == SB_VERT ? wxVERTICAL : wxHORIZONTAL; }

// The pop-up is made at the first Show() and then reused, with only its text, size and place
// changing.
class CWxToolTipPeer : public CToolTipPeer {
 public:
  explicit CWxToolTipPeer(wxWindow* owner) : m_pOwner(owner) {}
  ~CWxToolTipPeer() override {
    if (m_pPopup) m_pPopup->Destroy();
  }
  void Show(const CString& text, POINT client) override {
    if (!m_pOwner) return;
    // The weak reference turns null when the pop-up is destroyed, so m_pLabel, a child of the
    // pop-up, is used only while it exists.
    if (!m_pPopup) {
      m_pPopup = new wxPopupWindow(m_pOwner);
      m_pPopup->SetBackgroundColour(wxColour(255, 255, 225));
      m_pLabel = new wxStaticText(m_pPopup, wxID_ANY, "");
      auto* sizer = new wxBoxSizer(wxVERTICAL);
      sizer->Add(m_pLabel, 0, wxALL, 3);
      m_pPopup->SetSizer(sizer);
    }
    m_pLabel->SetLabel(wxString::FromUTF8(text.str()));
    // Fitted after each new label, or a longer tip would be cut off at the size of the last one.
    m_pPopup->GetSizer()->Fit(m_pPopup);
    // The size of 0 by 20 is an area to keep clear: the tip opens 20 pixels below the point, or
    // above the point where the screen has no room below.
    m_pPopup->Position(m_pOwner->ClientToScreen(wxPoint(client.x, client.y)), wxSize(0, 20));
    m_pPopup->Show();
    m_text = text.str();
  }
  void Hide() override {
    if (m_pPopup) m_pPopup->Hide();
    m_text.clear();
  }
  std::string ShownText() const { return m_pPopup && m_pPopup->IsShown() ? m_text : std::string(); }

 private:
  // Both may go with the canvas before the tip does.
  wxWeakRef<wxWindow> m_pOwner;
  wxWeakRef<wxPopupWindow> m_pPopup;
  wxStaticText* m_pLabel = nullptr;
  std::string m_text;
};

class CWxCanvas;

// Peer and canvas point at each other and either may go first. The canvas's destructor calls
// CanvasDestroyed() and the peer's calls Detach(), so neither is left with a pointer to the other.
// Without a canvas the methods do nothing or return an empty or unchanged value.
class CWxViewPeer : public CViewPeer {
 public:
  CWxViewPeer(CView* view, wxWindow* area);
  ~CWxViewPeer() override;
  void CanvasDestroyed() { m_pCanvas = nullptr; m_pToolTip = nullptr; }

  void Invalidate(const RECT* rect) override;
  void Update() override;
  RECT GetClientRect() const override;
  void SetScrollBar(int bar, const SCROLLINFO& info, bool redraw) override;
  void Scroll(int dx, int dy) override;
  void SetCapture(bool capture) override;
  void LockUpdate(bool lock) override;
  POINT ClientToScreen(POINT client) const override;
  POINT ScreenToClient(POINT screen) const override;
  UINT TrackPopupMenu(const CMenu& menu, POINT screen) override;
  void SetFocus() override;
  std::unique_ptr<CToolTipPeer> CreateToolTip() override;
  CWxCanvas* Canvas() const { return m_pCanvas; }
  CWxToolTipPeer* ToolTip() const { return m_pToolTip; }

 private:
  CWxCanvas* m_pCanvas;
  CWxToolTipPeer* m_pToolTip = nullptr;
};

// Turns the toolkit's events into calls on the view, each through SafeCall. After Detach() the
// window may live on; its handlers then find no view and pass nothing on. wxWANTS_CHARS brings it
// keys such as Tab and Enter that a parent might take for navigation.
class CWxCanvas : public wxWindow {
 public:
  CWxCanvas(wxWindow* parent, CView* view, CWxViewPeer* peer)
      : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL | wxHSCROLL | wxWANTS_CHARS),
        m_pView(view), m_pPeer(peer) {
    // wxAutoBufferedPaintDC in OnPaint() requires this style. The background is then never erased
    // on its own, and OnPaint() has to clear it.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(*wxWHITE);
    Bind(wxEVT_PAINT, &CWxCanvas::OnPaint, this);
    Bind(wxEVT_SIZE, &CWxCanvas::OnSize, this);
    Bind(wxEVT_KEY_DOWN, &CWxCanvas::OnKeyDown, this);
    Bind(wxEVT_KEY_UP, &CWxCanvas::OnKeyUp, this);
    Bind(wxEVT_CHAR, &CWxCanvas::OnChar, this);
    Bind(wxEVT_KILL_FOCUS, [](wxFocusEvent& e) {
      // Keys let go while another window has the focus send no key-up here, so they would
      // otherwise stay down in the framework's key state.
      AfxReleaseAllKeys();
      e.Skip();
    });
    for (auto type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP, wxEVT_MOTION})
      Bind(type, &CWxCanvas::OnMouse, this);
    Bind(wxEVT_MOUSEWHEEL, &CWxCanvas::OnWheel, this);
    // The toolkit demands a handler for a lost capture from a window that captures the mouse. The
    // view is told through its own ReleaseCapture().
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) {
      if (m_pView) m_pView->ReleaseCapture();
    });
    // Keys and the right button ask for the context menu through the view's own handlers.
    Bind(wxEVT_CONTEXT_MENU, [](wxContextMenuEvent&) {});
    for (auto type : {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP, wxEVT_SCROLLWIN_LINEDOWN,
                      wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN, wxEVT_SCROLLWIN_THUMBTRACK,
                      wxEVT_SCROLLWIN_THUMBRELEASE})
      Bind(type, &CWxCanvas::OnScroll, this);
  }
  ~CWxCanvas() override {
    if (m_pPeer) m_pPeer->CanvasDestroyed();
  }
  void Detach() {
    m_pView = nullptr;
    m_pPeer = nullptr;
  }
  void SetLocked(bool locked) { m_bLocked = locked; }
  // Index 1 is the vertical bar and 0 the horizontal one, here and in OnScroll().
  void SetMinimum(int bar, int min) { m_min[bar == SB_VERT] = min; }

 private:
  void OnPaint(wxPaintEvent&) {
    // The paint context is made even when nothing will be drawn, because a paint event has to be
    // answered with one. A locked or detached canvas shows only its background.
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    if (!m_pView || m_bLocked) return;
    CView* view = m_pView;
    SafeCall([&] {
      CWxDCSurface surface(dc);
      view->PaintCanvas(surface);
    });
  }
  void OnSize(wxSizeEvent& event) {
    event.Skip();
    const wxSize size = GetClientSize();
    if (CView* view = m_pView) SafeCall([=] { view->CanvasResized(size.x, size.y); });
    // Asked for after the view has heard the new size, so the whole canvas is drawn by the new
    // layout.
    Refresh(false);
  }
  void OnKeyDown(wxKeyEvent& event) {
    // Comes before the view's handler, which may ask GetKeyState() for Shift or Ctrl.
    syncModifiers(event);
    const WORD key = VirtualKeyOf(event.GetKeyCode());
    CView* view = m_pView;
    // A key without a virtual key is skipped, so it can still arrive as a character in OnChar().
    if (!view || !key) return event.Skip();
    BOOL taken = FALSE;
    SafeCall([&] { taken = view->CanvasKeyDown(key); });
    // A key the accelerators took is done; others go on to become characters.
    if (!taken) event.Skip();
  }
  void OnKeyUp(wxKeyEvent& event) {
    event.Skip();
    const WORD key = VirtualKeyOf(event.GetKeyCode());
    if (CView* view = m_pView; view && key) SafeCall([=] { view->CanvasKeyUp(key); });
    // Last here, unlike in OnKeyDown(): the release of a modifier reaches CanvasKeyUp() before
    // this call changes the key state.
    syncModifiers(event);
  }
  void OnChar(wxKeyEvent& event) {
    const wxChar ch = event.GetUnicodeKey();
    // Characters below 0x20, such as Enter, Tab and Backspace, and combinations with Ctrl or Alt
    // have already been offered to the view as key-downs and are not text.
    if (ch == WXK_NONE || ch < 0x20 || event.RawControlDown() || event.AltDown()) return;
    if (CView* view = m_pView) SafeCall([=] { view->CanvasChar(static_cast<UINT>(ch)); });
  }
  void OnMouse(wxMouseEvent& event) {
    event.Skip();
    syncModifiers(event);
    // Motion is the one bound event without a line of its own below, so it keeps this value.
    UINT message = WM_MOUSEMOVE;
    if (event.GetEventType() == wxEVT_LEFT_DOWN) message = WM_LBUTTONDOWN;
    if (event.GetEventType() == wxEVT_LEFT_UP) message = WM_LBUTTONUP;
    if (event.GetEventType() == wxEVT_LEFT_DCLICK) message = WM_LBUTTONDBLCLK;
    if (event.GetEventType() == wxEVT_RIGHT_DOWN) message = WM_RBUTTONDOWN;
    if (event.GetEventType() == wxEVT_RIGHT_UP) message = WM_RBUTTONUP;
    // The focus is taken before the view hears of the press, so the keys that follow come to this
    // canvas.
    if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN) SetFocus();
    const CPoint at(event.GetX(), event.GetY());
    const UINT buttons = buttonsOf(event);
    if (CView* view = m_pView) SafeCall([=] { view->CanvasMouse(message, buttons, at); });
  }
  void OnWheel(wxMouseEvent& event) {
    if (event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL || event.GetWheelDelta() == 0) return event.Skip();
    syncModifiers(event);
    // Brings the toolkit's step to the Windows unit of 120 a notch. Multiplying first keeps small
    // turns: a rotation of 1 with a delta of 3 gives 40, where dividing first would give 0. The
    // test above rules out a delta of zero.
    const int zDelta = event.GetWheelRotation() * WHEEL_DELTA / event.GetWheelDelta();
    const CPoint at(event.GetX(), event.GetY());
    const UINT buttons = buttonsOf(event);
    if (CView* view = m_pView) SafeCall([=] { view->CanvasWheel(zDelta, buttons, at); });
  }
  void OnScroll(wxScrollWinEvent& event) {
    const int bar = event.GetOrientation() == wxVERTICAL ? SB_VERT : SB_HORZ;
    const wxEventType type = event.GetEventType();
    UINT code = SB_ENDSCROLL;
    if (type == wxEVT_SCROLLWIN_TOP) code = SB_TOP;
    if (type == wxEVT_SCROLLWIN_BOTTOM) code = SB_BOTTOM;
    if (type == wxEVT_SCROLLWIN_LINEUP) code = SB_LINEUP;
    if (type == wxEVT_SCROLLWIN_LINEDOWN) code = SB_LINEDOWN;
    if (type == wxEVT_SCROLLWIN_PAGEUP) code = SB_PAGEUP;
    if (type == wxEVT_SCROLLWIN_PAGEDOWN) code = SB_PAGEDOWN;
    if (type == wxEVT_SCROLLWIN_THUMBTRACK) code = SB_THUMBTRACK;
    if (type == wxEVT_SCROLLWIN_THUMBRELEASE) code = SB_THUMBPOSITION;
    // The toolkit's bar starts at 0, so the view's minimum is added back: with a minimum of 5,
    // position 10 is 15 to the view.
    const int track = event.GetPosition() + m_min[bar == SB_VERT];
    CView* view = m_pView;
    if (!view) return;
    SafeCall([=] {
      view->CanvasScrolled(bar, code, track);
      // Windows ends a drag of the thumb with two messages, the final position and the end of
      // scrolling; the toolkit's one release event stands for both.
      if (code == SB_THUMBPOSITION) view->CanvasScrolled(bar, SB_ENDSCROLL, track);
    });
  }

  CView* m_pView;
  CWxViewPeer* m_pPeer;
  bool m_bLocked = false;
  int m_min[2] = {0, 0};
};

// The canvas gets this pointer while the peer is still being built; its constructor only stores
// it.
CWxViewPeer::CWxViewPeer(CView* view, wxWindow* area) : m_pCanvas(new CWxCanvas(area, view, this)) {
  wxSizer* sizer = area->GetSizer();
  if (!sizer) {
    sizer = new wxBoxSizer(wxVERTICAL);
    area->SetSizer(sizer);
  }
  // Above a dialog bar that the frame made first: that bar stays at the foot.
  std::size_t at = 0;
  const wxSizerItemList& items = sizer->GetChildren();
  for (const wxSizerItem* item : items) {
    // With a heading bar and then a dialog bar in the sizer, the loop stops at 1 and the canvas
    // goes between them. Without a dialog bar it goes to the end.
    if (item->GetWindow() && item->GetWindow()->GetName() == kDialogBarName) break;
    ++at;
  }
  sizer->Insert(at, m_pCanvas, 1, wxEXPAND);
  // The area may have its size already, and no size event would then come to place the new canvas.
  area->Layout();
}

CWxViewPeer::~CWxViewPeer() {
  // The canvas goes with its child frame's window; it no longer reaches the view.
  if (m_pCanvas) m_pCanvas->Detach();
}

// A null rectangle means the whole canvas. Nothing is erased beforehand, since OnPaint() clears
// the background in its buffer.
void CWxViewPeer::Invalidate(const RECT* r) {
  if (!m_pCanvas) return;
  if (!r) return m_pCanvas->Refresh(false);
  const wxRect rect(r->left, r->top, r->right - r->left, r->bottom - r->top);
  m_pCanvas->Refresh(false, &rect);
}

void CWxViewPeer::Update() {
  if (m_pCanvas) m_pCanvas->Update();
}

RECT CWxViewPeer::GetClientRect() const {
  if (!m_pCanvas) return {};
  const wxSize size = m_pCanvas->GetClientSize();
  return RECT{0, 0, size.x, size.y};
}

void CWxViewPeer::SetScrollBar(int bar, const SCROLLINFO& info, bool redraw) {
  if (!m_pCanvas) return;
  // nMax is inclusive: with nMin 1, nMax 100, nPage 20 and nPos 5 the toolkit gets range 100,
  // thumb 20 and position 4. A page of 0 becomes a thumb of 1.
  const int range = info.nMax - info.nMin + 1;
  m_pCanvas->SetMinimum(bar, info.nMin);
  m_pCanvas->SetScrollbar(orientOf(bar), info.nPos - info.nMin, std::max<int>(1, static_cast<int>(info.nPage)), range,
                          redraw);
}

void CWxViewPeer::Scroll(int dx, int dy) {
  if (m_pCanvas) m_pCanvas->ScrollWindow(dx, dy);
}

// The tests let the view repeat either call. The toolkit stacks captures and objects to a release
// without one, as after a capture that was lost.
void CWxViewPeer::SetCapture(bool capture) {
  if (!m_pCanvas) return;
  if (capture && !m_pCanvas->HasCapture()) m_pCanvas->CaptureMouse();
  if (!capture && m_pCanvas->HasCapture()) m_pCanvas->ReleaseMouse();
}

void CWxViewPeer::LockUpdate(bool lock) {
  if (!m_pCanvas) return;
  m_pCanvas->SetLocked(lock);
  // Paints during the lock left only the background, so the whole canvas is drawn again.
  if (!lock) m_pCanvas->Refresh(false);
}

POINT CWxViewPeer::ClientToScreen(POINT client) const {
  if (!m_pCanvas) return client;
  const wxPoint p = m_pCanvas->ClientToScreen(wxPoint(client.x, client.y));
  return POINT{p.x, p.y};
}

POINT CWxViewPeer::ScreenToClient(POINT screen) const {
  if (!m_pCanvas) return screen;
  const wxPoint p = m_pCanvas->ScreenToClient(wxPoint(screen.x, screen.y));
  return POINT{p.x, p.y};
}

// Returns 0, no command, when the canvas has gone.
UINT CWxViewPeer::TrackPopupMenu(const CMenu& menu, POINT screen) {
  if (!m_pCanvas) return 0;
  return ShowPopupMenu(m_pCanvas, menu, m_pCanvas->ScreenToClient(wxPoint(screen.x, screen.y)));
}

void CWxViewPeer::SetFocus() {
  if (m_pCanvas) m_pCanvas->SetFocus();
}

// The caller owns the tip. Without a canvas there is none, and the result is null.
std::unique_ptr<CToolTipPeer> CWxViewPeer::CreateToolTip() {
  if (!m_pCanvas) return nullptr;
  auto tip = std::make_unique<CWxToolTipPeer>(m_pCanvas);
  m_pToolTip = tip.get();
  return tip;
}

}  // namespace

std::unique_ptr<CViewPeer> CreateToolkitViewPeer(CView* view, wxWindow* area) {
  return std::make_unique<CWxViewPeer>(view, area);
}

// Null for a null view, for a view without a peer of this kind, and once the canvas has been
// destroyed.
wxWindow* NativeViewCanvas(const CView* view) {
  auto* peer = dynamic_cast<CWxViewPeer*>(view ? view->GetViewPeer() : nullptr);
  return peer ? peer->Canvas() : nullptr;
}

// Empty as well while the tip is hidden, since ShownText() looks at the pop-up itself.
std::string NativeToolTipText(const CView* view) {
  auto* peer = dynamic_cast<CWxViewPeer*>(view ? view->GetViewPeer() : nullptr);
  return peer && peer->ToolTip() ? peer->ToolTip()->ShownText() : std::string();
}
