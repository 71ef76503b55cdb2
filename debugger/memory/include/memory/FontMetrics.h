// The character width (of "a", a signed byte as the windows keep it) and the line height
// of a font, measured before any paint.
#pragma once

#include <algorithm>

#include "platform/ui/Dc.h"

inline void MeasureFont(CFont& font, int* charWidth, int* lineHeight) {
  CDC dc;
  dc.SelectObject(&font);
  TEXTMETRIC tm;
  dc.GetTextMetrics(&tm);
  *charWidth = std::max<int>(1, static_cast<signed char>(dc.GetTextExtent("a").cx));
  *lineHeight = std::max<int>(1, tm.tmHeight);
}
