// The canvas of a view that draws itself (WxViewCanvas.cpp).
#pragma once

#include <memory>
#include <string>
#include <vector>

class CMDIChildWnd;

class CView;
class CViewPeer;
class wxWindow;

// The canvas in the child frame's client area, below its heading bars.
std::unique_ptr<CViewPeer> CreateToolkitViewPeer(CView* view, wxWindow* area);
// The canvas window of the view, or null.
wxWindow* NativeViewCanvas(const CView* view);
// The text of the view's tool tip while it is shown, else empty.
std::string NativeToolTipText(const CView* view);
// The texts of a child frame's heading bars, pane by pane.
std::vector<std::string> NativeChildHeading(const CMDIChildWnd* child);
// Whether the user may size and maximise the child frame; false without a window.
bool NativeChildAllows(const CMDIChildWnd* child, bool* sizing, bool* maximising);
