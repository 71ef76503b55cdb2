// The view frames of long operations and runs: disabled while the target is busy with a
// command, enabled again after it. The log, interrupt and real-time RAM windows are never
// touched.
#include "frame/ViewFrames.h"

#include <vector>

#include "platform/ui/Frame.h"
#include "shell/ManagedView.h"
#include "shell/NqBaseApp.h"
#include "target/ExecutedMemoryAccess.h"

namespace {

// A null template is skipped, so the callers below can list kinds without checking them. The
// position has already moved on when the action runs.
void forEachDocument(CMultiDocTemplate* docTemplate, const std::function<void(CDocument&)>& action) {
  if (!docTemplate) return;
  for (POSITION pos = docTemplate->GetFirstDocPosition(); pos;) action(*docTemplate->GetNextDoc(pos));
}

void enableFramesOf(std::initializer_list<CMultiDocTemplate*> templates, BOOL enable) {
  for (CMultiDocTemplate* docTemplate : templates)
    forEachDocument(docTemplate, [enable](CDocument& doc) {
      for (POSITION pos = doc.GetFirstViewPosition(); pos;)
        if (CFrameWnd* frame = doc.GetNextView(pos)->GetParentFrame()) frame->EnableWindow(enable);
    });
}

}  // namespace

void UpdateDocumentsOf(std::initializer_list<CMultiDocTemplate*> templates) {
  for (CMultiDocTemplate* docTemplate : templates)
    forEachDocument(docTemplate, [](CDocument& doc) { doc.UpdateAllViews(nullptr); });
}

// A view whose frame is missing or is no MDI child counts as not minimised, so one pass with true
// and one with false together reach each run-start view once.
void UpdateRunStartViewsOf(std::initializer_list<CMultiDocTemplate*> templates, bool minimised) {
  for (CMultiDocTemplate* docTemplate : templates)
    forEachDocument(docTemplate, [minimised](CDocument& doc) {
      for (POSITION pos = doc.GetFirstViewPosition(); pos;) {
        CView* view = doc.GetNextView(pos);
        auto* frame = dynamic_cast<CMDIChildWnd*>(view->GetParentFrame());
        auto* reading = dynamic_cast<CRunStartView*>(view);
        if (reading && (frame && frame->IsIconic()) == minimised) reading->UpdateView();
      }
    });
}

void ForFirstViewsOf(std::initializer_list<CMultiDocTemplate*> templates, const std::function<void(CView&)>& action) {
  for (CMultiDocTemplate* docTemplate : templates)
    forEachDocument(docTemplate, [&action](CDocument& doc) {
      POSITION pos = doc.GetFirstViewPosition();
      if (pos) action(*doc.GetNextView(pos));
    });
}

// The running and stepping flags are read at the call, so they must be set to the state meant
// before it. Disabling during a run, for example, turns off the register and memory frames but
// leaves the status and source frames as they are; disabling while stopped turns off the source
// frames too.
void CNqBaseApp::EnableViewFrames(BOOL enable) {
  const bool stopped = !m_bRunning && !m_bStepping;
  enableFramesOf({g_pRegisterTemplate, g_pRegister2Template}, enable);
  if (enable) {
    if (stopped) enableFramesOf({g_pStatusTemplate, g_pStatusAshlingTemplate, g_pStatusSimTemplate,
                                 g_pStatusPvW27IceTemplate}, TRUE);
  } else if (!m_bRunning) {
    enableFramesOf({g_pStatusTemplate, g_pStatusAshlingTemplate}, FALSE);
    // These two status kinds are switched on even though the call disables the others.
    enableFramesOf({g_pStatusSimTemplate, g_pStatusPvW27IceTemplate}, TRUE);
  }
  enableFramesOf({g_pDasmTemplate, g_pCodeTemplate, g_pDataTemplate, g_pGeneralTemplate, g_pSfrTemplate,
                  g_pTraceTemplate, g_pTraceSimTemplate, g_pStackTemplate},
                 enable);
  // While the target runs and RAM can be read meanwhile, the watch windows keep working.
  if (enable || !(m_bRunning && m_bHasRealtimeRamRead)) enableFramesOf({g_pWatchTemplate}, enable);
  if (stopped) enableFramesOf({g_pSourceTemplate}, enable);
}

// Calls OnUpdate directly, so further views of the same document are not told.
void RedrawFirstViewsOf(std::initializer_list<CMultiDocTemplate*> templates) {
  ForFirstViewsOf(templates, [](CView& view) { view.OnUpdate(nullptr, 0, nullptr); });
}

void RefreshInterruptWindows() {
  CNqBaseApp& a = *GetNqBaseApp();
  // The settings are fetched before the windows update; other emulator types go straight to the
  // update.
  if (a.m_nIceType == 4 && a.m_pfnSim.GetInterruptSetting) a.m_pfnSim.GetInterruptSetting(a.m_InterruptSettings);
  UpdateDocumentsOf({g_pInterruptTemplate});
}

void RefreshSymbolViews() {
  UpdateStatusPc();
  RedrawFirstViewsOf({g_pDasmTemplate});
  UpdateDocumentsOf({g_pWatchTemplate, g_pTraceTemplate, g_pTraceSimTemplate});
}

void CloseDocumentsOf(CMultiDocTemplate* docTemplate, int32_t& openCount) {
  if (docTemplate) {
    // Each pass starts again at the first document, and the loop ends only because RemoveDocument
    // takes that one out of the template.
    while (POSITION pos = docTemplate->GetFirstDocPosition()) {
      CDocument* doc = docTemplate->GetNextDoc(pos);
      // The frames are collected first, because destroying a frame destroys its view and would
      // change the list being walked.
      std::vector<CFrameWnd*> frames;
      for (POSITION v = doc->GetFirstViewPosition(); v;)
        if (CFrameWnd* frame = doc->GetNextView(v)->GetParentFrame()) frames.push_back(frame);
      for (CFrameWnd* frame : frames) frame->DestroyWindow();
      docTemplate->RemoveDocument(doc);
    }
  }
  // The count is zeroed even when there is no template.
  openCount = 0;
}

void CloseSourceWindows() {
  // Old placements go before the windows close, because closing views save their own: two open
  // windows leave two records, not two added to the earlier ones.
  GetNqBaseApp()->m_WinPlacements.source.RemoveAll();
  CloseDocumentsOf(g_pSourceTemplate, g_nSourceWindows);
}

void RedrawCodeWindows() {
  for (CMultiDocTemplate* docTemplate : {g_pSourceTemplate, g_pDasmTemplate}) {
    for (POSITION docPos = docTemplate ? docTemplate->GetFirstDocPosition() : nullptr; docPos;) {
      CDocument* doc = docTemplate->GetNextDoc(docPos);
      for (POSITION pos = doc->GetFirstViewPosition(); pos;) {
        CView* view = doc->GetNextView(pos);
        view->Invalidate(TRUE);
        // Paints at once instead of waiting for the message queue, so whatever the views draw from
        // must be up to date before this call.
        view->UpdateWindow();
      }
    }
  }
}

// The order matters: the executed memory is cleared before the code windows repaint, or they would
// draw the old marks again, and the count is zeroed before the status views refresh their
// coverage. Without an emulator command object the windows and the count are still reset.
void ResetExecutedMarks(CNqBaseApp& app) {
  if (app.m_pEmuSystemCmd) app.m_pEmuSystemCmd->ClearExecutedMemory();
  RedrawCodeWindows();
  app.m_nCoverageCount = 0;
  ForStatusViews([](CView&, CStatusRefreshView& status) {
    status.UpdateAllWithCoverage();
    status.SetCoverageColor(2);
  });
}
