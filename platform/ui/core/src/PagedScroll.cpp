#include "platform/ui/PagedScroll.h"

#include "platform/ui/DocView.h"

void SetPagedVerticalBar(CView& view, int totalHeight, int pageHeight, int pos) {
  SCROLLINFO info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMin = 0;
  info.nMax = pageHeight ? totalHeight : 0;
  info.nPage = static_cast<UINT>(pageHeight);
  info.nPos = pos;
  view.SetScrollInfo(SB_VERT, &info);
}

void RepaintNow(CView& view) {
  view.Invalidate();
  view.UpdateWindow();
}
