// What the smoke tests need of a view that draws itself: input as the user gives it (keys
// and clicks through the toolkit's simulated input, the scroll bar's and the wheel's events
// as the toolkit sends them), the pop-up menus it opens, its tool tip and the heading bars
// and border of its child frame.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/DocView.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ToolkitTesting.h"

// Paints the whole view; a paint record set on it then holds this repaint alone.
void RepaintNativeView(const CView& view);
// A key with modifiers (FSHIFT, FCONTROL, FALT) into the view, the pointer over it.
void PressKeyInView(const CView& view, WORD virtualKey, BYTE modifiers);
// A click of the left or right button at the point of the view's client area, and a
// double click of the left one.
void ClickInView(const CView& view, CPoint client, bool right = false);
void DoubleClickInView(const CView& view, CPoint client);
// A click of the left button at the point of the child frame's client area (below its
// caption: its bars and its view), on whatever window lies there.
void ClickInChild(const CMDIChildWnd& child, CPoint client);
void HoverInView(const CView& view, CPoint client);
// The event the vertical scroll bar sends for the code (SB_LINEDOWN ..., SB_THUMBTRACK with
// the thumb's position).
void ScrollNativeBar(const CView& view, UINT code, int position = 0);
// Wheel notches over the view (positive: away from the user).
void TurnNativeWheel(const CView& view, int notches);
// The vertical scroll bar's position and range as the toolkit holds them.
int NativeScrollPos(const CView& view);
std::string NativeToolTip(const CView& view);
std::vector<std::string> ReadNativeChildHeading(const CMDIChildWnd& child);
bool NativeChildAllows(const CMDIChildWnd& child, bool* sizing, bool* maximising);
// The user drags the child frame's sizing corner by dx, dy, and double-clicks its caption.
void DragChildCorner(const CMDIChildWnd& child, int dx, int dy);
void DoubleClickChildCaption(const CMDIChildWnd& child);
// The next pop-up menus are answered by the function, which sees the items as built for
// the screen, instead of being shown; null shows them again.
void AnswerPopupMenus(std::function<UINT(const std::vector<NativeMenuItem>&)> answer);
