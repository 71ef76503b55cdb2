#include "shell/HeadingBars.h"

#include <cstring>

#include "shell/NqBaseApp.h"

namespace {

constexpr DWORD kBarStyleBits = 0x40FFFF;

bool sameFont(const LOGFONT* a, const LOGFONT& b) { return a && std::memcmp(a, &b, sizeof b) == 0; }

}  // namespace

BOOL CHeadingStatusBar::CreateEx(CFrameWnd* parent, DWORD, DWORD style, UINT id) {
  if (!CStatusBar::Create(parent, style, id)) return FALSE;
  SetBarStyle(style & kBarStyleBits);
  return TRUE;
}

void CHeadingStatusBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {
  LOGFONT wanted;
  if (WindowFont(&wanted)) {
    CFont font;
    if (!font.CreateFontIndirect(&wanted)) return;
    // Set again only when it changed, so that idle updates do not redraw the bar.
    if (!sameFont(GetFont(), wanted)) SetFont(wanted);
  }
  CStatusBar::OnUpdateCmdUI(target, disableIfNoHandler);
}

#define VEXO_HEADING_BAR_FONT(Class, getter)         \
  bool Class::WindowFont(LOGFONT* font) const {      \
    const CNqBaseApp* app = GetNqBaseApp();          \
    if (!app) return false;                          \
    *font = app->getter();                           \
    return true;                                     \
  }
VEXO_HEADING_BAR_FONT(CSourceStatusBar, GetFontSource)
VEXO_HEADING_BAR_FONT(CDasmStatusBar, GetFontDasm)
VEXO_HEADING_BAR_FONT(CCodeStatusBar, GetFontCode)
VEXO_HEADING_BAR_FONT(CDataStatusBar, GetDataViewFont)
VEXO_HEADING_BAR_FONT(CGeneStatusBar, GetFontData)
VEXO_HEADING_BAR_FONT(CTraceStatusBar, GetFontTrace)
VEXO_HEADING_BAR_FONT(CSfrStatusBar, GetFontSfr)
#undef VEXO_HEADING_BAR_FONT
