#include "platform/ui/FocusWindow.h"

namespace {

CWnd* g_pFocus = nullptr;

}  // namespace

void AfxSetFocusWindow(CWnd* window) { g_pFocus = window; }

CWnd* AfxGetFocusWindow() { return g_pFocus; }

void AfxForgetFocusWindow(const CWnd* window) {
  if (g_pFocus == window) g_pFocus = nullptr;
}
