#include "platform/ui/FontDialog.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr int kPixelsPerInch = 96;
constexpr int kTenthsPerInch = 720;

}  // namespace

int PointSize10OfLogFont(const LOGFONT& font) {
  const int pixels = std::abs(static_cast<int>(font.lfHeight));
  return (pixels * kTenthsPerInch + kPixelsPerInch / 2) / kPixelsPerInch;
}

LONG LogFontHeightOfPointSize10(int pointSize10) {
  return -static_cast<LONG>((std::abs(pointSize10) * kPixelsPerInch + kTenthsPerInch / 2) / kTenthsPerInch);
}

LOGFONT LogFontOfChoice(const LOGFONT& start, const FontChoice& choice) {
  LOGFONT font = start;
  std::memset(font.lfFaceName, 0, sizeof font.lfFaceName);
  std::strncpy(font.lfFaceName, choice.face.GetString(), LF_FACESIZE - 1);
  font.lfHeight = LogFontHeightOfPointSize10(choice.pointSize10);
  font.lfWidth = 0;
  font.lfWeight = choice.weight;
  font.lfItalic = choice.italic ? 1 : 0;
  return font;
}

CFontDialog::CFontDialog(const LOGFONT* initial, DWORD flags, CWnd*) : m_dwFlags(flags) {
  if (initial) m_lf = *initial;
  m_nPointSize10 = PointSize10OfLogFont(m_lf);
}

INT_PTR CFontDialog::DoModal() {
  FontChoice choice;
  if (GetUiService().ChooseFont(m_lf, m_dwFlags, &choice) != IDOK) return IDCANCEL;
  m_lf = LogFontOfChoice(m_lf, choice);
  m_nPointSize10 = choice.pointSize10;
  return IDOK;
}
