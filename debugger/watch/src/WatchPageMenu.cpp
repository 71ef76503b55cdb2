/*
 * Shows a watch page's popup menu at a screen point and sends the chosen command to the page, once
 * the target is idle and a host view exists.
 */
#include "watch/WatchPageMenu.h"

#include "platform/ui/MenuPopup.h"
#include "watch/WatchBusy.h"

CPoint PageTopLeftOnScreen(const CView* host) {
  CPoint point(0, 0);
  if (host) host->ClientToScreen(&point);
  return point;
}

bool PointOnPage(const CView* host, CPoint screen, int cx, int cy) {
  if (!host) return false;
  CPoint client = screen;
  host->ScreenToClient(&client);
  return client.x >= 0 && client.y >= 0 && client.x < cx && client.y < cy;
}

void ShowPageMenu(CView& page, CView* host, UINT menuId, const std::function<void(CMenu&)>& enable,
                  UINT (*track)(const CMenu& menu, CPoint screen), CPoint screen) {
  if (WatchTargetBusy() || !host) return;
  CMenu menu;
  if (!LoadPopupMenu(menuId, 0, &menu)) return;
  enable(menu);
  // TPM_RETURNCMD makes the call return the chosen id instead of posting WM_COMMAND; 0 means the
  // menu was dismissed.
  const UINT chosen = track ? track(menu, screen) : host->TrackPopupMenu(menu, TPM_RIGHTBUTTON | TPM_RETURNCMD, screen.x, screen.y);
  if (chosen) page.OnCmdMsg(chosen, CN_COMMAND, nullptr);
  host->Invalidate();
}
