/*
 * Finds the watch window's main view through the first document of its template, opening the
 * window when needed, and passes expressions and files on to it.
 */
#include "watch/WatchWindowAccess.h"

#include "shell/NqBaseApp.h"
#include "watch/WatchMainView.h"

CWatchMainView* FindWatchMainView() {
  POSITION pos = g_pWatchTemplate ? g_pWatchTemplate->GetFirstDocPosition() : nullptr;
  CDocument* doc = pos ? g_pWatchTemplate->GetNextDoc(pos) : nullptr;
  POSITION v = doc ? doc->GetFirstViewPosition() : nullptr;
  return v ? dynamic_cast<CWatchMainView*>(doc->GetNextView(v)) : nullptr;
}

CWatchMainView* OpenWatchMainView() {
  if (CWatchMainView* view = FindWatchMainView()) return view;
  if (CNqBaseApp* app = GetNqBaseApp()) app->OnViewWatch();
  // The search is repeated because the command returns no view; the result can still be null,
  // which both callers below check.
  return FindWatchMainView();
}

void AddToWatchWindow(const CString& text, int mode) {
  if (CWatchMainView* view = OpenWatchMainView()) view->AddWatchItem(text, static_cast<DWORD>(mode));
}

int LoadIntoWatchWindow(const CString& path) {
  CWatchMainView* view = OpenWatchMainView();
  return view ? view->LoadWatchItemFile(path) : -1;
}
