// The context menu of a watch tab's page: the page has no window of its own, so the menu
// opens over the tab view that hosts it, and the command chosen runs through the page's
// own message map. Nothing opens while the target runs, steps or the application is busy.
#pragma once

#include <functional>

#include "platform/ui/DocView.h"
#include "platform/ui/Menu.h"

// The host's top-left corner in screen coordinates (the keys' place of the menu).
CPoint PageTopLeftOnScreen(const CView* host);
// Whether a screen point lies in the page's area (cx by cy at the host's corner).
bool PointOnPage(const CView* host, CPoint screen, int cx, int cy);
// The pop-up of the menu resource at the screen point, greyed by `enable`; `track`
// replaces the host's tracking in tests. The chosen command goes to the page.
void ShowPageMenu(CView& page, CView* host, UINT menuId, const std::function<void(CMenu&)>& enable,
                  UINT (*track)(const CMenu& menu, CPoint screen), CPoint screen);
