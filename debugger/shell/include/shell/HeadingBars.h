// The heading bars of the debugger's windows: a status bar docked at the top edge of a
// window's child frame that shows the captions of its columns, in the font of the window
// so that the captions line up with the columns. Seven bars take their window kind's font
// again at every idle update (a font change in the settings reaches them so); the stack
// window's bar keeps whatever font its owner sets.
#pragma once

#include "platform/ui/Font.h"
#include "platform/ui/Frame.h"

class CHeadingStatusBar : public CStatusBar {
 public:
  BOOL Create(CFrameWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT id = AFX_IDW_STATUS_BAR) {
    return CreateEx(parent, 0, style, id);
  }
  // The bar keeps the control-bar bits of the style (0x40FFFF) as its bar style.
  BOOL CreateEx(CFrameWnd* parent, DWORD controlStyle, DWORD style, UINT id);
  // The window's font first (when it can be made; else the previous one stays), then the
  // panes' update.
  void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

 protected:
  // The window kind's font; false for a bar that keeps its owner's.
  virtual bool WindowFont(LOGFONT*) const { return false; }
};

#define VEXO_HEADING_BAR(Class, getter)                  \
  class Class : public CHeadingStatusBar {               \
   protected:                                            \
    bool WindowFont(LOGFONT* font) const override;       \
  };
VEXO_HEADING_BAR(CSourceStatusBar, GetFontSource)
VEXO_HEADING_BAR(CDasmStatusBar, GetFontDasm)
VEXO_HEADING_BAR(CCodeStatusBar, GetFontCode)
VEXO_HEADING_BAR(CDataStatusBar, GetDataViewFont)
VEXO_HEADING_BAR(CGeneStatusBar, GetFontData)
VEXO_HEADING_BAR(CTraceStatusBar, GetFontTrace)
VEXO_HEADING_BAR(CSfrStatusBar, GetFontSfr)
#undef VEXO_HEADING_BAR

// The stack window's bar.
class CMyStatusBar : public CHeadingStatusBar {};
