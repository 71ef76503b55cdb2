/*
 * Brings open windows up to date after a settings change. After a format change, views take their
 * new font in place, take it and repaint at once, or have their window closed and opened again
 * through the application's View toggle; the log view gets its font and colours directly. After a
 * mapping change no window is reopened: views and documents are told to redraw or update from the
 * new maps. Both entry points find their windows through the global document templates.
 */
#include "settings/WindowRefresh.h"

#include "frame/ViewFrames.h"
#include "log/LogView.h"
#include "shell/ManagedView.h"
#include "shell/NqBaseApp.h"

namespace {

void applyFont(CView& view) {
  if (auto* fontView = dynamic_cast<CFontView*>(&view)) fontView->ApplyFont();
}

void applyFontsOf(std::initializer_list<CMultiDocTemplate*> templates) { ForFirstViewsOf(templates, applyFont); }

void applyFontAndRedrawNow(CView& view) {
  applyFont(view);
  view.Invalidate();
  view.UpdateWindow();
}

// A null template counts as no documents, so its windows are never toggled.
int documentCount(CMultiDocTemplate* docTemplate) {
  int count = 0;
  if (docTemplate)
    for (POSITION pos = docTemplate->GetFirstDocPosition(); pos; docTemplate->GetNextDoc(pos)) ++count;
  return count;
}

// Closed and opened again by its View toggle, once for each window of these kinds.
void reopenWindowsOf(std::initializer_list<CMultiDocTemplate*> templates, CNqBaseApp& app, void (CNqBaseApp::*toggle)()) {
  // The count is read once per template, before its first toggle, because closing and reopening
  // alters the document list being counted. Two documents give four toggle calls.
  for (CMultiDocTemplate* docTemplate : templates)
    for (int n = documentCount(docTemplate); n > 0; --n) {
      (app.*toggle)();
      (app.*toggle)();
    }
}

void applyLogSettings(CNqBaseApp& app) {
  // The flag is tested first, so the view is looked up only after the log window has been created.
  CLogView* log = g_bLogWindowCreated ? FirstLogView() : nullptr;
  if (!log) return;
  log->SetFont(app.GetFontLog());
  log->SetColors(app.GetColorLogChar(), app.GetColorLogBack());
}

}  // namespace

void RefreshWindowsAfterFormat(CNqBaseApp& app) {
  applyFontsOf({g_pSourceTemplate});
  ForFirstViewsOf({g_pDasmTemplate}, applyFontAndRedrawNow);
  applyFontsOf({g_pTraceTemplate, g_pTraceSimTemplate});
  ForFirstViewsOf({g_pWatchTemplate}, applyFontAndRedrawNow);
  reopenWindowsOf({g_pWatchTemplate}, app, &CNqBaseApp::OnViewWatch);
  applyFontsOf({g_pCodeTemplate, g_pDataTemplate, g_pGeneralTemplate});
  applyLogSettings(app);
  reopenWindowsOf({g_pStatusTemplate, g_pStatusAshlingTemplate, g_pStatusSimTemplate, g_pStatusPvW27IceTemplate}, app,
                  &CNqBaseApp::OnViewStatus);
  reopenWindowsOf({g_pRegisterTemplate, g_pRegister2Template}, app, &CNqBaseApp::OnViewRegister);
  applyFontsOf({g_pSfrTemplate});
  reopenWindowsOf({g_pInterruptTemplate}, app, &CNqBaseApp::OnViewInterrupt);
}

void RefreshWindowsAfterMapping() {
  RedrawFirstViewsOf({g_pCodeTemplate});
  UpdateDocumentsOf({g_pGeneralTemplate, g_pDataTemplate});
  // Views of another class fail the cast and are passed over.
  ForFirstViewsOf({g_pDasmTemplate}, [](CView& view) {
    if (auto* dasm = dynamic_cast<CRunStartView*>(&view)) dasm->UpdateView();
  });
  UpdateDocumentsOf({g_pSfrTemplate, g_pWatchTemplate, g_pStackTemplate, g_pSourceTemplate, g_pTraceTemplate,
                     g_pTraceSimTemplate});
  UpdateStatusAll();
  UpdateDocumentsOf({g_pRegisterTemplate, g_pRegister2Template, g_pStackTemplate});
}
