// The drawing and input half of CView: the canvas the back end makes, the scroll bars'
// state, and the translation of the canvas's reports into the handlers the views
// override (key flags with the auto-repeat bit, MK_ flags, the context menu from the
// mouse, the menu key and Shift+F10).
#include <algorithm>

#include "platform/ui/CWinApp.h"
#include "platform/ui/Dc.h"
#include "platform/ui/DocView.h"
#include "platform/ui/Keys.h"
#include "platform/ui/MenuPopup.h"
#include "platform/ui/ToolTip.h"
#include "platform/ui/ViewPeer.h"

// The default back end makes no canvas. The view methods test m_pViewPeer for this reason and keep
// their own state without one.
std::unique_ptr<CViewPeer> CWindowBackend::CreateViewPeer(CView*, CFrameWnd*) { return nullptr; }

namespace {

// Picks the state for SB_HORZ or SB_VERT, which serve as the array indexes. Any other bar gives
// null, which the callers treat as a failure.
CScrollBarState* barOf(CScrollBarState (&bars)[2], int bar) {
  return bar == SB_HORZ || bar == SB_VERT ? &bars[bar] : nullptr;
}

// A key is offered to the main frame's accelerator table before the view sees it: so a
// key pressed while a long operation pumps runs its command only when its rule enables
// it, whichever window has the focus.
bool takenByAccelerator(WORD virtualKey) {
  CWinApp* app = AfxGetApp();
  auto* frame = dynamic_cast<CFrameWnd*>(app ? app->m_pMainWnd : nullptr);
  if (!frame) return false;
  BYTE modifiers = 0;
  // GetKeyState returns a negative value while the key is held, because its top bit is set.
  if (GetKeyState(VK_SHIFT) < 0) modifiers |= FSHIFT;
  if (GetKeyState(VK_CONTROL) < 0) modifiers |= FCONTROL;
  if (GetKeyState(VK_MENU) < 0) modifiers |= FALT;
  return frame->TranslateAccelerator(virtualKey, modifiers);
}

}  // namespace

int CView::CreateViewWindow() {
  CWindowBackend* backend = AfxGetWindowBackend();
  // A canvas is made only for a view that wants one, has none yet and sits in a frame that already
  // has a peer.
  if (WantsCanvas() && !m_pViewPeer && backend && m_pFrame && m_pFrame->GetPeer())
    m_pViewPeer = backend->CreateViewPeer(this, m_pFrame);
  MarkCreated();
  // OnCreate runs after the canvas is made and the view is marked created, so an override can use
  // both. A result of -1 means refusal, and the canvas is dropped again.
  const int result = OnCreate();
  if (result == -1) m_pViewPeer.reset();
  return result;
}

void CView::CanvasGone() {
  m_pViewPeer.reset();
  // The flag is cleared directly, since no canvas is left for ReleaseCapture to tell.
  m_bCapture = FALSE;
}

BOOL CView::SetScrollInfo(int bar, const SCROLLINFO* info, BOOL redraw) {
  CScrollBarState* state = barOf(m_scroll, bar);
  if (!state || !info) return FALSE;
  state->Set(*info);
  // The canvas gets the merged state rather than the caller's structure, which may fill in only
  // the fields named by its mask.
  if (m_pViewPeer) m_pViewPeer->SetScrollBar(bar, state->Info(), redraw != FALSE);
  return TRUE;
}

BOOL CView::GetScrollInfo(int bar, SCROLLINFO* info, UINT mask) const {
  // barOf takes the bars by non-const reference, so this const method repeats its test.
  const CScrollBarState* state = bar == SB_HORZ || bar == SB_VERT ? &m_scroll[bar] : nullptr;
  if (!state || !info) return FALSE;
  state->Get(info, mask);
  return TRUE;
}

int CView::GetScrollPos(int bar) const { return bar == SB_HORZ || bar == SB_VERT ? m_scroll[bar].GetPos() : 0; }

int CView::SetScrollPos(int bar, int pos, BOOL redraw) {
  CScrollBarState* state = barOf(m_scroll, bar);
  // An unknown bar returns 0, which a caller cannot tell from a previous position of 0.
  if (!state) return 0;
  const int previous = state->SetPos(pos);
  if (m_pViewPeer) m_pViewPeer->SetScrollBar(bar, state->Info(), redraw != FALSE);
  return previous;
}

void CView::ScrollWindow(int dx, int dy) {
  if (m_pViewPeer) m_pViewPeer->Scroll(dx, dy);
}

void CView::GetClientRect(RECT* rect) const {
  if (rect) *rect = m_pViewPeer ? m_pViewPeer->GetClientRect() : RECT{};
}

void CView::Invalidate(BOOL) {
  if (m_pViewPeer) m_pViewPeer->Invalidate(nullptr);
}

void CView::InvalidateRect(const RECT* rect, BOOL) {
  if (m_pViewPeer) m_pViewPeer->Invalidate(rect);
}

void CView::UpdateWindow() {
  if (m_pViewPeer) m_pViewPeer->Update();
}

BOOL CView::LockWindowUpdate() {
  // Locks do not nest: a second call returns FALSE and changes nothing, and a single unlock ends
  // the lock.
  if (m_bLocked) return FALSE;
  m_bLocked = TRUE;
  if (m_pViewPeer) m_pViewPeer->LockUpdate(true);
  return TRUE;
}

void CView::UnlockWindowUpdate() {
  if (!m_bLocked) return;
  m_bLocked = FALSE;
  if (m_pViewPeer) m_pViewPeer->LockUpdate(false);
}

void CView::SetCapture() {
  m_bCapture = TRUE;
  if (m_pViewPeer) m_pViewPeer->SetCapture(true);
}

void CView::ReleaseCapture() {
  // Releasing without a capture does nothing, so the canvas is told only about a capture this view
  // took.
  if (!m_bCapture) return;
  m_bCapture = FALSE;
  if (m_pViewPeer) m_pViewPeer->SetCapture(false);
}

void CView::SetFocus() {
  if (m_pViewPeer) m_pViewPeer->SetFocus();
}

void CView::ClientToScreen(POINT* point) const {
  if (point && m_pViewPeer) *point = m_pViewPeer->ClientToScreen(*point);
}

void CView::ScreenToClient(POINT* point) const {
  if (point && m_pViewPeer) *point = m_pViewPeer->ScreenToClient(*point);
}

UINT CView::PopupMenuAt(const CMenu& menu, POINT screen) {
  if (!m_pViewPeer) return 0;
  // The point (-1, -1) marks a menu opened from the keyboard, with no mouse position; it then
  // opens at the top left of the client area.
  if (screen.x == -1 && screen.y == -1) screen = m_pViewPeer->ClientToScreen(POINT{0, 0});
  return m_pViewPeer->TrackPopupMenu(menu, screen);
}

UINT CView::TrackPopupMenu(const CMenu& menu, UINT flags, int x, int y) {
  if (menu.GetMenuItemCount() == 0) return 0;
  const UINT chosen = PopupMenuAt(menu, POINT{x, y});
  // Zero means nothing was chosen. With TPM_RETURNCMD the caller runs the command itself, so it is
  // not sent here as well.
  if (chosen == 0 || (flags & TPM_RETURNCMD)) return chosen;
  // The view's own command route gets the choice first, and the main window only if that route
  // does not handle it. The id is returned in both cases.
  if (!OnCmdMsg(chosen, CN_COMMAND, nullptr)) {
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd) app->m_pMainWnd->OnCmdMsg(chosen, CN_COMMAND, nullptr);
  }
  return chosen;
}

void CView::PaintCanvas(CDCSurface& surface) {
  CDC dc(&surface);
  // Every paint draws the whole view, and the toolkit may add paints of its own late (a
  // scroll's): the record holds the latest paint alone.
  if (m_pPaintRecord) m_pPaintRecord->Clear();
  dc.SetRecord(m_pPaintRecord);
  OnDraw(&dc);
}

void CView::CanvasResized(int cx, int cy) { OnSize(0, cx, cy); }

void CView::CanvasScrolled(int bar, UINT code, int trackPos) {
  CScrollBarState* state = barOf(m_scroll, bar);
  if (!state) return;
  // The track position is stored before the handler runs, so a handler that asks the bar's state
  // finds the same value as its pos argument. For codes other than the two thumb codes, pos is 0.
  if (code == SB_THUMBTRACK || code == SB_THUMBPOSITION) state->SetTrackPos(trackPos);
  const UINT pos = code == SB_THUMBTRACK || code == SB_THUMBPOSITION ? static_cast<UINT>(state->GetTrackPos()) : 0;
  if (bar == SB_VERT)
    OnVScroll(code, pos, nullptr);
  else
    OnHScroll(code, pos, nullptr);
}

BOOL CView::CanvasKeyDown(WORD virtualKey) {
  // The press is recorded even when an accelerator then takes the key, so it pairs with
  // AfxKeyWentUp in CanvasKeyUp.
  const UINT flags = AfxKeyWentDown(virtualKey);
  // TRUE tells the canvas that an accelerator used the key. A key handed to the view's own
  // handlers returns FALSE, whatever they did with it.
  if (takenByAccelerator(virtualKey)) return TRUE;
  // F10 and keys pressed with Alt held take the system route, where the base OnSysKeyDown turns
  // Shift+F10 into a context menu. This test comes first, so Alt with the menu key goes there too.
  if (virtualKey == VK_F10 || (flags & KF_ALTDOWN))
    OnSysKeyDown(virtualKey, 1, flags);
  else if (virtualKey == VK_APPS)
    CanvasContextKey();
  else
    OnKeyDown(virtualKey, 1, flags);
  return FALSE;
}

void CView::CanvasKeyUp(WORD virtualKey) {
  AfxKeyWentUp(virtualKey);
  OnKeyUp(virtualKey, 1, 0);
}

void CView::CanvasChar(UINT ch) { OnChar(ch, 1, 0); }

void CView::OnSysKeyDown(UINT nChar, UINT, UINT) {
  if (nChar == VK_F10 && GetKeyState(VK_SHIFT) < 0) OnContextMenu(this, CPoint(-1, -1));
}

void CView::CanvasContextKey() { OnContextMenu(this, CPoint(-1, -1)); }

void CView::OnRButtonUp(UINT, CPoint point) {
  // The context menu handler expects screen coordinates, while the mouse report is in client ones.
  // Without a canvas the point stays unchanged.
  ClientToScreen(&point);
  OnContextMenu(this, point);
}

void CView::CanvasMouse(UINT message, UINT buttons, CPoint client) {
  // The buttons are converted to MK_ flags once for all the handlers below; a message not in the
  // list is ignored.
  const UINT flags = AfxMouseKeyFlags(buttons);
  switch (message) {
    case WM_LBUTTONDOWN: OnLButtonDown(flags, client); break;
    case WM_LBUTTONUP: OnLButtonUp(flags, client); break;
    case WM_LBUTTONDBLCLK: OnLButtonDblClk(flags, client); break;
    case WM_RBUTTONDOWN: OnRButtonDown(flags, client); break;
    case WM_RBUTTONUP: OnRButtonUp(flags, client); break;
    case WM_MOUSEMOVE: OnMouseMove(flags, client); break;
    default: break;
  }
}

void CView::CanvasWheel(int zDelta, UINT buttons, CPoint client) {
  // Unlike the other mouse handlers, OnMouseWheel receives a screen point.
  ClientToScreen(&client);
  // The delta is limited before it is narrowed to short: 40000 becomes 32767, where a bare cast
  // would wrap to -25536 and reverse the direction.
  OnMouseWheel(AfxMouseKeyFlags(buttons), static_cast<short>(std::clamp(zDelta, -32768, 32767)), client);
}
