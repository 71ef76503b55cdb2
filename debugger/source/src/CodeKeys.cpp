/*
 * Turns cursor, page and F3 keys into row moves, scrolling and searches; the result tells whether
 * the key was used.
 */
#include "source/CodeKeys.h"

#include "platform/ui/Keys.h"
#include "platform/ui/Scroll.h"

bool MoveByCursorKey(UINT key, int& row, int visibleLines, bool mayGoDown, const std::function<void(UINT)>& scroll) {
  switch (key) {
    case VK_UP:
      // At the top or bottom edge the row stays and the text scrolls instead.
      if (row == 0) scroll(SB_LINEUP);
      else --row;
      return true;
    case VK_DOWN:
      if (!mayGoDown) return true;
      if (row >= visibleLines - 1) scroll(SB_LINEDOWN);
      else ++row;
      return true;
    case VK_PRIOR: scroll(SB_PAGEUP); return true;
    case VK_NEXT: scroll(SB_PAGEDOWN); return true;
    default: return false;
  }
}

bool SearchByKey(UINT key, const std::function<void()>& next, const std::function<void()>& previous) {
  if (key != VK_F3) return false;
  // A negative state means that Shift is held down.
  if (GetKeyState(VK_SHIFT) < 0) previous();
  else next();
  return true;
}
