/*
 * Plays mouse, keyboard, scroll and wheel input into a view's canvas or a child window, and reads
 * back what the canvas shows. Clicks and keys go through the input simulator as real pointer and
 * key actions, while scrolling and the wheel are sent as ready-made events to the canvas. The
 * functions that play input run the event loop until it is idle before they return, so callers can
 * check the result at once. A view without a canvas is left alone.
 */
#include "platform/ui/ViewTesting.h"

#include <wx/menu.h>
#include <wx/uiaction.h>
#include <wx/window.h>

#include "../../src/WxBoundary.h"
#include "../../src/WxDrawing.h"
#include "../../src/WxViewCanvas.h"

namespace {

wxWindow* canvasOf(const CView& view) { return NativeViewCanvas(&view); }

void movePointer(wxWindow* canvas, CPoint client) {
  wxUIActionSimulator sim;
  // The simulator works in screen coordinates, so the client point is converted. The loop then
  // runs so that the move is handled before a click or key follows.
  sim.MouseMove(canvas->ClientToScreen(wxPoint(client.x, client.y)));
  RunUntilIdle(nullptr, 5000);
}

}  // namespace

void RepaintNativeView(const CView& view) {
  if (wxWindow* canvas = canvasOf(view)) {
    // Refresh only marks the canvas, without erasing its background, and Update paints it at once.
    canvas->Refresh(false);
    canvas->Update();
  }
  RunUntilIdle(nullptr, 5000);
}

void PressKeyInView(const CView& view, WORD virtualKey, BYTE modifiers) {
  wxWindow* canvas = canvasOf(view);
  if (!canvas) return;
  // Keys go where the pointer is when no window manager gives the focus.
  movePointer(canvas, CPoint(canvas->GetClientSize().x / 2, canvas->GetClientSize().y / 2));
  canvas->SetFocus();
  wxUIActionSimulator sim;
  sim.Char(NativeKeyOf(virtualKey), NativeModifiersOf(modifiers));
  RunUntilIdle(nullptr, 5000);
}

namespace {

// A click (or double click) at the point of the window, the pointer moved there first.
void clickAt(wxWindow* window, CPoint client, wxMouseButton button, bool twice) {
  // Null is accepted here, so the callers pass on their window without a check.
  if (!window) return;
  movePointer(window, client);
  wxUIActionSimulator sim;
  if (twice) sim.MouseDblClick(button);
  else sim.MouseClick(button);
  RunUntilIdle(nullptr, 5000);
}

}  // namespace

void ClickInView(const CView& view, CPoint client, bool right) {
  clickAt(canvasOf(view), client, right ? wxMOUSE_BTN_RIGHT : wxMOUSE_BTN_LEFT, false);
}

void DoubleClickInView(const CView& view, CPoint client) { clickAt(canvasOf(view), client, wxMOUSE_BTN_LEFT, true); }

void ClickInChild(const CMDIChildWnd& child, CPoint client) {
  clickAt(NativeChildClientArea(&child), client, wxMOUSE_BTN_LEFT, false);
}

void HoverInView(const CView& view, CPoint client) {
  if (wxWindow* canvas = canvasOf(view)) movePointer(canvas, client);
}

void ScrollNativeBar(const CView& view, UINT code, int position) {
  wxWindow* canvas = canvasOf(view);
  if (!canvas) return;
  // Line down is the starting value, so SB_LINEDOWN and any code not listed below end up as a line
  // down.
  wxEventType type = wxEVT_SCROLLWIN_LINEDOWN;
  switch (code) {
    case SB_LINEUP: type = wxEVT_SCROLLWIN_LINEUP; break;
    case SB_PAGEUP: type = wxEVT_SCROLLWIN_PAGEUP; break;
    case SB_PAGEDOWN: type = wxEVT_SCROLLWIN_PAGEDOWN; break;
    case SB_THUMBTRACK: type = wxEVT_SCROLLWIN_THUMBTRACK; break;
    // SB_THUMBPOSITION marks the end of a thumb drag, which wx reports as the release of the
    // thumb.
    case SB_THUMBPOSITION: type = wxEVT_SCROLLWIN_THUMBRELEASE; break;
    case SB_TOP: type = wxEVT_SCROLLWIN_TOP; break;
    case SB_BOTTOM: type = wxEVT_SCROLLWIN_BOTTOM; break;
    default: break;
  }
  wxScrollWinEvent event(type, position, wxVERTICAL);
  event.SetEventObject(canvas);
  canvas->GetEventHandler()->ProcessEvent(event);
  RunUntilIdle(nullptr, 5000);
}

void TurnNativeWheel(const CView& view, int notches) {
  wxWindow* canvas = canvasOf(view);
  if (!canvas) return;
  wxMouseEvent event(wxEVT_MOUSEWHEEL);
  event.SetEventObject(canvas);
  // Handlers divide the rotation by the delta to get notches: 2 notches give 240 over 120. A
  // positive number turns the wheel away from the user, a negative one towards them.
  event.m_wheelRotation = notches * 120;
  event.m_wheelDelta = 120;
  event.m_wheelAxis = wxMOUSE_WHEEL_VERTICAL;
  event.SetPosition(wxPoint(5, 5));
  canvas->GetEventHandler()->ProcessEvent(event);
  RunUntilIdle(nullptr, 5000);
}

int NativeScrollPos(const CView& view) {
  wxWindow* canvas = canvasOf(view);
  // No canvas gives -1, which differs from a canvas scrolled to the top at 0.
  return canvas ? canvas->GetScrollPos(wxVERTICAL) : -1;
}

std::string NativeToolTip(const CView& view) { return NativeToolTipText(&view); }

std::vector<std::string> ReadNativeChildHeading(const CMDIChildWnd& child) { return NativeChildHeading(&child); }

bool NativeChildAllows(const CMDIChildWnd& child, bool* sizing, bool* maximising) {
  // Passing the address selects the overload that takes a pointer, so this is not a call to
  // itself.
  return NativeChildAllows(&child, sizing, maximising);
}

void AnswerPopupMenus(std::function<UINT(const std::vector<NativeMenuItem>&)> answer) {
  // An empty function removes the answer set before.
  if (!answer) return SetPopupMenuAnswer(nullptr);
  // The lambda keeps its own copy of answer, because it is called when a menu pops up, after this
  // function has returned. The items are handed over with the program's command ids instead of the
  // wx ones.
  SetPopupMenuAnswer([answer](const wxMenu& menu) {
    std::vector<NativeMenuItem> items;
    for (wxMenuItem* item : menu.GetMenuItems())
      items.push_back(item->IsSeparator() ? NativeMenuItem{0, "", true, false}
                                          : NativeMenuItem{static_cast<int>(CommandIdOfNative(item->GetId())),
                                                           item->GetItemLabel().utf8_string(), item->IsEnabled(),
                                                           false});
    return answer(items);
  });
}

namespace {

// The client area is a child of the window that also holds the caption and the border, so its
// parent is the one to drag or double-click.
wxWindow* childWindowOf(const CMDIChildWnd& child) {
  wxWindow* area = NativeChildClientArea(&child);
  return area ? area->GetParent() : nullptr;
}

}  // namespace

void DragChildCorner(const CMDIChildWnd& child, int dx, int dy) {
  wxWindow* window = childWindowOf(child);
  if (!window) return;
  // Three pixels in from the bottom right corner: a client size of 200 by 100 gives the point
  // (197, 97).
  const wxPoint corner = window->ClientToScreen(wxPoint(window->GetClientSize().x - 3, window->GetClientSize().y - 3));
  wxUIActionSimulator sim;
  sim.MouseMove(corner);
  // The loop runs after each step, so that the press, the move and the release are handled one by
  // one, in the order of a real drag.
  RunUntilIdle(nullptr, 5000);
  sim.MouseDown();
  RunUntilIdle(nullptr, 5000);
  sim.MouseMove(corner + wxPoint(dx, dy));
  RunUntilIdle(nullptr, 5000);
  sim.MouseUp();
  RunUntilIdle(nullptr, 5000);
}

void DoubleClickChildCaption(const CMDIChildWnd& child) {
  wxWindow* window = childWindowOf(child);
  if (!window) return;
  wxUIActionSimulator sim;
  // The point is in client coordinates of the outer window, near its top left, where the caption
  // is.
  sim.MouseMove(window->ClientToScreen(wxPoint(40, 10)));
  RunUntilIdle(nullptr, 5000);
  sim.MouseDblClick();
  RunUntilIdle(nullptr, 5000);
}
