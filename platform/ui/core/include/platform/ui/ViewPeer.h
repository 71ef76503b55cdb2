// What a window back end does for a view that draws itself: its canvas in the child
// frame's client area with the two scroll bars, painting through a CDC, the capture of
// the mouse, pop-up menus at a point and a tool tip. The view object keeps the state
// (scroll ranges and positions, the capture); the canvas shows it and reports input.
#pragma once

#include <memory>

#include "platform/afx/CString.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Scroll.h"

class CMenu;

class CToolTipPeer {
 public:
  virtual ~CToolTipPeer() = default;
  // Shows the tip with the text near the point (the view's client coordinates).
  virtual void Show(const CString& text, POINT client) = 0;
  virtual void Hide() = 0;
};

class CViewPeer {
 public:
  virtual ~CViewPeer() = default;
  // The part to paint again (null: all) at the next paint.
  virtual void Invalidate(const RECT* rect) = 0;
  // Paints what is invalid now.
  virtual void Update() = 0;
  virtual RECT GetClientRect() const = 0;
  virtual void SetScrollBar(int bar, const SCROLLINFO& info, bool redraw) = 0;
  // Moves the canvas's pixels by dx, dy and marks what was uncovered invalid.
  virtual void Scroll(int dx, int dy) = 0;
  virtual void SetCapture(bool capture) = 0;
  // No painting reaches the screen while locked.
  virtual void LockUpdate(bool lock) = 0;
  virtual POINT ClientToScreen(POINT client) const = 0;
  virtual POINT ScreenToClient(POINT screen) const = 0;
  // Shows the menu at the point (screen coordinates) until the user chooses or cancels:
  // the command, 0 for none.
  virtual UINT TrackPopupMenu(const CMenu& menu, POINT screen) = 0;
  virtual void SetFocus() = 0;
  virtual std::unique_ptr<CToolTipPeer> CreateToolTip() = 0;
};
