// Fonts of the views: a CFont is made from a LOGFONT, which keeps its 60-byte layout
// because project files and the settings store it. What the toolkit draws with is its
// back end's business (the named face when installed, else the fixed-pitch family); the
// object only says whether the record can be made into a font at all.
#pragma once

#include "platform/ui/WinTypes.h"

// Heights beyond this many pixels (either sign) are refused: no window draws them and
// the toolkit's fonts fail or take the whole screen.
constexpr LONG kMaxFontPixels = 1000;

// Whether the record can be made into a font: a face name ended within its 32 bytes, a
// height within the limit and a weight from 0 to 1000.
bool IsLogFontUsable(const LOGFONT& font);

// The drawing objects a device context selects (SelectObject gives the previous one).
class CGdiObject {
 public:
  virtual ~CGdiObject() = default;
  bool IsMade() const { return m_bMade; }
  void DeleteObject() { m_bMade = false; }

 protected:
  bool m_bMade = false;
};

class CFont : public CGdiObject {
 public:
  // FALSE (and the object keeps nothing) when the record cannot be made into a font.
  BOOL CreateFontIndirect(const LOGFONT* font);
  const LOGFONT& GetLogFont() const { return m_font; }

 private:
  LOGFONT m_font;
};

constexpr int PS_SOLID = 0;

// Pens are one pixel wide and solid: the views draw rules and frames with them.
class CPen : public CGdiObject {
 public:
  CPen() = default;
  CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
  BOOL CreatePen(int style, int width, COLORREF color);
  COLORREF GetColor() const { return m_color; }

 private:
  COLORREF m_color = 0;
};
