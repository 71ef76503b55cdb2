// The keys both code windows share: the cursor keys move the cursor row and scroll at
// the window's edges, F3 and Shift+F3 search when no accelerator table took them.
#pragma once

#include <functional>

#include "platform/afx/AfxTypes.h"

// Up and Down move the cursor row, scrolling one line instead in the top or the last
// visible row (Down not at all when the cursor may not go down); Page Up and Page Down
// scroll a page, the row kept. The scroll takes the scroll-bar code. False for another
// key.
bool MoveByCursorKey(UINT key, int& row, int visibleLines, bool mayGoDown, const std::function<void(UINT)>& scroll);
// F3 finds the next hit, Shift+F3 the previous one; false for another key.
bool SearchByKey(UINT key, const std::function<void()>& next, const std::function<void()>& previous);
