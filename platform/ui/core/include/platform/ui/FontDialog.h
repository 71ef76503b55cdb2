// The font chooser as the programs use it: started from a LOGFONT, it gives the chosen
// font back as a LOGFONT and its size in tenths of a point, through the user-interface
// service. Sizes and heights meet at 96 pixels to the inch, the measure the views' fonts
// are drawn at (a LOGFONT's negative height is the character height in pixels).
#pragma once

#include "platform/ui/UiService.h"
#include "platform/ui/Wnd.h"

// The chooser's flags, with their original values (a chooser without CF_EFFECTS offers
// no effects).
constexpr DWORD CF_SCREENFONTS = 0x00000001;
constexpr DWORD CF_INITTOLOGFONTSTRUCT = 0x00000040;
constexpr DWORD CF_EFFECTS = 0x00000100;
constexpr DWORD CF_SCRIPTSONLY = 0x00000400;
constexpr DWORD CF_FIXEDPITCHONLY = 0x00004000;
constexpr DWORD CF_NOSCRIPTSEL = 0x00800000;
constexpr DWORD CF_NOVERTFONTS = 0x01000000;

// The size of a font's height in tenths of a point (0 for height 0), and the negative
// height of a size, both rounded to the nearest.
int PointSize10OfLogFont(const LOGFONT& font);
LONG LogFontHeightOfPointSize10(int pointSize10);
// The font the choice makes of the font the chooser started with: the face, height,
// weight and italic of the choice, width 0 (the face's own), every other field kept.
LOGFONT LogFontOfChoice(const LOGFONT& start, const FontChoice& choice);

class CFontDialog {
 public:
  explicit CFontDialog(const LOGFONT* initial = nullptr, DWORD flags = CF_EFFECTS | CF_SCREENFONTS,
                       CWnd* parent = nullptr);
  // IDOK when a font was chosen, else IDCANCEL.
  INT_PTR DoModal();
  void GetCurrentFont(LOGFONT* font) const { *font = m_lf; }
  // The chosen size in tenths of a point.
  int GetSize() const { return m_nPointSize10; }
  CString GetFaceName() const { return CString(m_lf.lfFaceName); }
  LONG GetWeight() const { return m_lf.lfWeight; }
  BOOL IsItalic() const { return m_lf.lfItalic ? TRUE : FALSE; }

  LOGFONT m_lf;  // the font it starts with; after OK the font chosen

 private:
  DWORD m_dwFlags;
  int m_nPointSize10 = 0;
};
