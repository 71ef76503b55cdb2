#include "platform/ui/Font.h"

#include <cstring>

bool IsLogFontUsable(const LOGFONT& font) {
  if (std::memchr(font.lfFaceName, 0, LF_FACESIZE) == nullptr) return false;
  if (font.lfHeight > kMaxFontPixels || font.lfHeight < -kMaxFontPixels) return false;
  return font.lfWeight >= 0 && font.lfWeight <= 1000;
}

BOOL CFont::CreateFontIndirect(const LOGFONT* font) {
  m_bMade = font && IsLogFontUsable(*font);
  m_font = m_bMade ? *font : LOGFONT{};
  return m_bMade;
}

BOOL CPen::CreatePen(int, int, COLORREF color) {
  m_color = color;
  m_bMade = true;
  return TRUE;
}
