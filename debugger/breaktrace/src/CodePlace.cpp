#include "breaktrace/CodePlace.h"

#include <cstring>

#include "frame/ViewFrames.h"
#include "shell/NqBaseApp.h"
#include "source/DasmView.h"
#include "source/SourceView.h"

namespace {

// The first view of the template's first document, opening a window with the command
// given when none is open.
template <class View>
View* firstView(CMultiDocTemplate* docTemplate, void (CNqBaseApp::*open)()) {
  View* found = nullptr;
  auto take = [&found](CView& view) {
    if (!found) found = dynamic_cast<View*>(&view);
  };
  ForFirstViewsOf({docTemplate}, take);
  if (!found) {
    (GetNqBaseApp()->*open)();
    ForFirstViewsOf({docTemplate}, take);
  }
  if (found)
    if (auto* child = dynamic_cast<CMDIChildWnd*>(found->GetParentFrame())) child->MDIActivate();
  return found;
}

}  // namespace

void DescribeCodeListFont(LOGFONT& font, const char* face) {
  font = LOGFONT{};
  font.lfHeight = 14;
  font.lfWidth = 7;
  font.lfCharSet = 128;
  font.lfPitchAndFamily = FIXED_PITCH;
  std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
}

void ShowCodePlace(QuarnJ5& symbols, DWORD linear) {
  if (symbols.findLine(linear)) {
    if (auto* view = firstView<CSourceView>(g_pSourceTemplate, &CNqBaseApp::OnViewSource))
      view->JumpToAddress(linear, TRUE);
  } else if (auto* view = firstView<CDasmView>(g_pDasmTemplate, &CNqBaseApp::OnViewDisassembly)) {
    view->JumpToAddress(CCodeAddress(linear), TRUE);
  }
}
