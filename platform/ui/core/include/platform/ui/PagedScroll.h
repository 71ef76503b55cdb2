// A view that scrolls its rows by pixels: the vertical bar over the whole height shown a
// page at a time, and a repaint that does not wait for the next idle time.
#pragma once

class CView;

// A page of 0 means everything fits: the bar then has no range.
void SetPagedVerticalBar(CView& view, int totalHeight, int pageHeight, int pos);
void RepaintNow(CView& view);
