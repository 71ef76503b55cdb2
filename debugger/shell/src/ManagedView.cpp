#include "shell/ManagedView.h"

void SetFrameRunningStyle(CView& view, BOOL running) {
  CFrameWnd* frame = view.GetParentFrame();
  if (!frame) return;
  if (running)
    frame->ModifyStyle(WS_THICKFRAME | WS_MAXIMIZEBOX, 0);
  else
    frame->ModifyStyle(0, WS_THICKFRAME | WS_MAXIMIZEBOX);
}
