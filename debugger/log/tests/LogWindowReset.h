// The end of a test that opened the log window in a frame without a window: the frame's
// child windows are destroyed and the log window's globals forgotten, so that the next
// test creates it anew.
#pragma once

#include <vector>

#include "log/LogView.h"

inline void ForgetLogWindow(CMDIFrameWnd& frame) {
  for (CMDIChildWnd* child : std::vector<CMDIChildWnd*>(frame.Children())) child->DestroyWindow();
  AfxPumpPostedMessages();
  g_pLogTemplate = nullptr;
  g_pLogDoc = nullptr;
  g_pLogFrame = nullptr;
  g_bLogWindowCreated = 0;
  g_nLogWindows = 0;
}
