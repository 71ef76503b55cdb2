// The first source window after an absolute file was read: the window of the file that
// holds "_main" (or the program counter), in the place of the source window that was
// open, scrolled to that address. Its file is searched as recorded (against the program's
// folder), in the source folders and in the program's folder.
#include <string>

#include "frame/MainFrame.h"
#include "frame/ViewFrames.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"
#include "source/SourceDoc.h"
#include "source/SourceFileSearch.h"
#include "source/SourceMapping.h"
#include "source/SourceView.h"
#include "source/SrcModuleSelectDialog.h"

namespace {

// The unit, file and address the window starts at; `scroll` when it is to show it.
struct StartPlace {
  CString unit, file;
  DWORD address = 0;
  bool scroll = false;
};

StartPlace startPlace(CNqBaseApp& app) {
  QuarnJ5& dbg = app.m_DbgInfo;
  StartPlace place;
  const bool main = FindMainAddress(dbg, &place.address);
  if (!main) ReadPcLinear(app.m_pRegisterCmd, &place.address);
  SourceLocation where;
  if (FindSourceLine(dbg, place.address, &where)) {
    place.unit = where.unit, place.file = where.file;
    place.scroll = true;
    return place;
  }
  place.scroll = main;
  if (CStringList* units = dbg.getUnitAll(); units && !units->IsEmpty()) {
    place.unit = units->GetHead();
    CStringList* files = dbg.getFileAll(place.unit);
    place.file = files && !files->IsEmpty() ? files->GetHead() : g_strProgramName + ".c";
  }
  return place;
}

void closeSourceSelection() {
  auto* frame = dynamic_cast<CMainFrame*>(GetNqBaseApp()->m_pMainWnd);
  if (!frame || !frame->m_pSrcSelectDialog) return;
  CSrcModuleSelectDialog* dialog = frame->m_pSrcSelectDialog;
  frame->m_pSrcSelectDialog = nullptr;
  frame->m_bSrcSelectOpen = 0;
  dialog->DestroyWindow();
}

}  // namespace

void CNqBaseApp::OpenMainSourceWindow(CString, int loadResult) {
  closeSourceSelection();
  if (!m_bDebugInfoLoaded || loadResult != 1) {
    CloseSourceWindows();
    return;
  }
  const StartPlace place = startPlace(*this);
  // The window that closes leaves its placement for the new one.
  CloseSourceWindows();
  const bool placed = !m_WinPlacements.source.IsEmpty();
  if (FindSourceFile(place.file.str(), SourceProgramFolder(), SourceFolders()).empty()) {
    const CString text = LoadResourceString(IDS_MAIN_SOURCE_NOT_FOUND) + "\n" + place.file;
    ShowMessage(text.GetString(), MB_ICONSTOP | MB_SYSTEMMODAL, static_cast<UINT>(-1));
    return;
  }
  CFrameWnd* frame = OpenSourceWindow();
  auto* view = frame ? dynamic_cast<CSourceView*>(frame->GetActiveView()) : nullptr;
  if (view) {
    view->ShowFile(place.unit, place.file);
    if (placed) {
      sourceWinPlacement first = m_WinPlacements.source.GetHead();
      first.strUnit.Empty(), first.strFile.Empty();
      first.nTopLine = first.nCursorRow = first.nScrollPos = 0;
      view->RestorePlacement(first);
    }
  }
  m_WinPlacements.source.RemoveAll();
  if (view && place.scroll) view->JumpToAddress(place.address, FALSE);
}

void ReloadOpenSourceViews() {
  if (!g_pSourceTemplate) return;
  for (POSITION d = g_pSourceTemplate->GetFirstDocPosition(); d;) {
    CDocument* doc = g_pSourceTemplate->GetNextDoc(d);
    for (POSITION v = doc->GetFirstViewPosition(); v;)
      if (auto* view = dynamic_cast<CSourceView*>(doc->GetNextView(v))) view->ReloadAfterProgramLoad();
  }
}
