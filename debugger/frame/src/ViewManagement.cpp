// The View toggles of the application object: one per window kind, their enable and
// check rules, the placements of closed windows, and the fan-out that takes the sizing
// border off the frames while the target runs. Windows are opened and closed only through
// the kinds' document templates; a kind whose template is missing or cannot make its
// document or frame opens nothing and keeps its counts.
#include "frame/ViewManagement.h"

#include "shell/DclLimits.h"
#include "shell/ManagedView.h"
#include "shell/NqBaseApp.h"

RegisterFormState g_RegDialogForm = {0x7, 298};
RegisterFormState g_RegDialog2Form = {0xF, 303};

namespace {

constexpr UINT_PTR kWatchTimer = 0x8022;
constexpr UINT kWatchPeriodMs = 10;

struct OpenedWindow {
  CDocument* doc = nullptr;
  CFrameWnd* frame = nullptr;
  CView* view = nullptr;
  explicit operator bool() const { return frame != nullptr; }
};

// New document, new frame, initial update, shown.
OpenedWindow openWindow(CNqBaseApp& app, CMultiDocTemplate* docTemplate) {
  if (!docTemplate) return {};
  CDocument* doc = docTemplate->CreateNewDocument();
  CFrameWnd* frame = doc ? docTemplate->CreateNewFrame(doc) : nullptr;
  if (!frame || !frame->LoadFrame(static_cast<UINT>(app.m_nFrameResourceId))) {
    delete frame;
    if (doc) docTemplate->RemoveDocument(doc);
    return {};
  }
  docTemplate->InitialUpdateFrame(frame, doc);
  frame->ShowWindow(SW_SHOWNORMAL);
  return {doc, frame, frame->GetActiveView()};
}

CView* firstViewOf(CDocument* doc) {
  POSITION pos = doc ? doc->GetFirstViewPosition() : nullptr;
  return pos ? doc->GetNextView(pos) : nullptr;
}

template <class Record>
void restore(CView* view, const Record& record) {
  if (auto* placed = dynamic_cast<CPlacedView<Record>*>(view)) placed->RestorePlacement(record);
}

// What a kind does to a window it has just opened, from a record or without one.
struct AfterOpen {
  void (*fromRecord)(const OpenedWindow&) = nullptr;
  void (*fresh)(const OpenedWindow&) = nullptr;
};

void refreshDocument(const OpenedWindow& w) { w.doc->UpdateAllViews(nullptr, 0); }

void redrawTrace(const OpenedWindow& w) {
  if (w.view) {
    w.view->Invalidate();
    w.view->UpdateWindow();
  }
  refreshDocument(w);
}

void showStackFromSp(const OpenedWindow& w) {
  if (auto* stack = dynamic_cast<CStackRefreshView*>(w.view)) stack->RefreshFromSp();
}

// Multi-window kinds: open one window per saved record (then forget the records), or one
// window; or close them all, the views saving their records on the way.
template <class Record>
void toggleMultiWindow(CNqBaseApp& app, CMultiDocTemplate* docTemplate, CList<Record>& saved, int32_t& count,
                       int32_t* serial, AfterOpen after = {}) {
  if (!docTemplate) return;
  if (count != 0) {
    saved.RemoveAll();
    docTemplate->CloseAllDocuments(TRUE);
    count = 0;
    if (serial) *serial = 0;
    return;
  }
  auto counted = [&] {
    ++count;
    if (serial) ++*serial;
  };
  if (saved.IsEmpty()) {
    if (OpenedWindow w = openWindow(app, docTemplate)) {
      if (after.fresh) after.fresh(w);
      counted();
    }
    return;
  }
  for (POSITION pos = saved.GetHeadPosition(); pos;) {
    const Record copy = saved.GetNext(pos);
    OpenedWindow w = openWindow(app, docTemplate);
    if (!w) continue;
    restore(w.view, copy);
    if (after.fromRecord) after.fromRecord(w);
    counted();
  }
  saved.RemoveAll();
}

// Single-window kinds: open it (applying the kept placement) or close it. The callback
// sees the new window.
template <class Then>
void toggleSingleWindow(CNqBaseApp& app, CMultiDocTemplate* docTemplate, int32_t& count, BOOL hasPlacement,
                        const WINDOWPLACEMENT& placement, Then then) {
  if (!docTemplate) return;
  if (count != 0) {
    docTemplate->CloseAllDocuments(TRUE);
    count = 0;
    return;
  }
  OpenedWindow w = openWindow(app, docTemplate);
  if (!w) return;
  if (hasPlacement) restore(firstViewOf(w.doc), placement);
  then(w);
  ++count;
}

CMultiDocTemplate* statusTemplateFor(int iceType) {
  switch (iceType) {
    case 3:
    case 7: return g_pStatusAshlingTemplate;
    case 8: return g_pStatusPvW27IceTemplate;
    case 4: return g_pStatusSimTemplate;
    default: return g_pStatusTemplate;
  }
}

void visitViews(std::initializer_list<CMultiDocTemplate*> templates, const std::function<void(CView&)>& action) {
  for (CMultiDocTemplate* docTemplate : templates) {
    if (!docTemplate) continue;
    for (POSITION pos = docTemplate->GetFirstDocPosition(); pos;) {
      CDocument* doc = docTemplate->GetNextDoc(pos);
      for (POSITION v = doc->GetFirstViewPosition(); v;) action(*doc->GetNextView(v));
    }
  }
}

}  // namespace

int32_t ChooseRegisterForm(RegisterFormState& state, bool coprocessor) {
  static constexpr int32_t kForms[16] = {0, 293, 295, 297, 296, 294, 299, 298, 300, 301, 306, 302, 307, 304, 305, 303};
  BYTE mask = coprocessor ? state.groupMask & 0xF : state.groupMask & 0x7;
  if (mask == 0) mask = coprocessor ? 0xF : 0x7;
  state.groupMask = mask;
  state.formId = kForms[mask];
  return state.formId;
}

// --- The toggles.

// A code window reopened at its kept place shows the program counter as one that opens
// afresh does, when it follows the program counter: the update makes it look.
void CNqBaseApp::OnViewSource() {
  if (g_nSourceWindows != 0 && m_bStepping) return;  // a step keeps its source windows
  toggleMultiWindow(*this, g_pSourceTemplate, m_WinPlacements.source, g_nSourceWindows, nullptr, {refreshDocument});
}

void CNqBaseApp::OnViewDisassembly() {
  toggleMultiWindow(*this, g_pDasmTemplate, m_WinPlacements.dasm, g_nDasmWindows, &g_nDasmSerial, {refreshDocument});
}

void CNqBaseApp::OnViewCode() {
  toggleMultiWindow(*this, g_pCodeTemplate, m_WinPlacements.code, g_nCodeWindows, &g_nCodeSerial);
}

void CNqBaseApp::OnViewData() {
  toggleMultiWindow(*this, g_pDataTemplate, m_WinPlacements.data, g_nDataWindows, &g_nDataSerial);
}

void CNqBaseApp::OnViewGeneral() {
  toggleMultiWindow(*this, g_pGeneralTemplate, m_WinPlacements.gene, g_nGeneralWindows, &g_nGeneralSerial);
}

void CNqBaseApp::OnViewSfr() {
  toggleMultiWindow(*this, g_pSfrTemplate, m_WinPlacements.sfr, g_nSfrWindows, &g_nSfrSerial);
}

void CNqBaseApp::OnViewTrace() {
  toggleMultiWindow(*this, g_pTraceTemplate, m_WinPlacements.trace, g_nTraceWindows, &g_nTraceSerial,
                    {refreshDocument, redrawTrace});
}

void CNqBaseApp::OnViewStack() {
  toggleMultiWindow(*this, g_pStackTemplate, m_WinPlacements.stack, g_nStackWindows, &g_nStackSerial,
                    {refreshDocument, showStackFromSp});
}

void CNqBaseApp::OnViewStatus() {
  toggleSingleWindow(*this, statusTemplateFor(m_nIceType), g_nStatusWindows, m_bSavedStatusPlacement, m_wpStatus,
                     [](const OpenedWindow&) {});
  g_nStatusSerial = g_nStatusWindows;
}

void CNqBaseApp::OnViewRegister() {
  if (g_nRegisterWindows == 0) {
    if (m_bHasCoprocessor)
      ChooseRegisterForm(g_RegDialog2Form, true);
    else
      ChooseRegisterForm(g_RegDialogForm, false);
  }
  toggleSingleWindow(*this, m_bHasCoprocessor ? g_pRegister2Template : g_pRegisterTemplate, g_nRegisterWindows,
                     m_bSavedRegisterPlacement, m_wpRegister, [](const OpenedWindow&) {});
  g_nRegisterSerial = g_nRegisterWindows;
}

void CNqBaseApp::OnViewInterrupt() {
  toggleSingleWindow(*this, g_pInterruptTemplate, g_nInterruptWindows, m_bSavedInterruptPlacement, m_wpInterrupt,
                     [](const OpenedWindow&) {});
  g_nInterruptSerial = g_nInterruptWindows;
}

void CNqBaseApp::OnViewWatch() {
  const bool opening = g_nWatchWindows == 0;
  toggleSingleWindow(*this, g_pWatchTemplate, g_nWatchWindows, m_bSavedWatchPlacement, m_wpWatch,
                     [this](const OpenedWindow& w) {
                       CView* view = firstViewOf(w.doc);
                       if (auto* watch = dynamic_cast<CWatchLayoutView*>(view)) watch->LayoutTabs();
                       // A running target is polled from the start when the window had a place.
                       if (view && m_bSavedWatchPlacement && m_bRunning) view->SetTimer(kWatchTimer, kWatchPeriodMs);
                     });
  if (!opening)
    g_nWatchSerial = 0;
  else if (g_nWatchWindows != 0)
    ++g_nWatchSerial;
}

void CNqBaseApp::OnViewRealTimeRam() {
  if (!g_pRealTimeRamTemplate) return;
  if (g_nRealTimeRamWindows != 0) {
    m_WinPlacements.realtimeData.RemoveAll();
    g_pRealTimeRamTemplate->CloseAllDocuments(TRUE);
    g_nRealTimeRamWindows = g_nRealTimeRamSerial = 0;
    return;
  }
  OpenedWindow w = openWindow(*this, g_pRealTimeRamTemplate);
  if (!w) return;
  // Only the first record counts, and the list stays.
  if (m_bSavedRealTimeRamPlacement && !m_WinPlacements.realtimeData.IsEmpty())
    restore(firstViewOf(w.doc), m_WinPlacements.realtimeData.GetHead());
  ++g_nRealTimeRamWindows;
  g_nRealTimeRamSerial = g_nRealTimeRamWindows;
}

// --- The rules: a check mark while the kind has windows; enabled as the table says.

namespace {

bool idle(const CNqBaseApp& a) { return !a.m_bRunning && !a.m_bStepping && !a.m_bBusy && !a.m_bMacroRunning; }
bool idleOrRunning(const CNqBaseApp& a) { return !a.m_bStepping && !a.m_bBusy && !a.m_bMacroRunning; }

void rule(CCmdUI* ui, int32_t count, bool enabled) {
  ui->SetCheck(count != 0 ? 1 : 0);
  ui->Enable(enabled);
}

}  // namespace

void CNqBaseApp::OnUpdateViewSource(CCmdUI* ui) { rule(ui, g_nSourceWindows, m_bDebugInfoLoaded && idleOrRunning(*this)); }
void CNqBaseApp::OnUpdateViewDisassembly(CCmdUI* ui) { rule(ui, g_nDasmWindows, idle(*this)); }
void CNqBaseApp::OnUpdateViewCode(CCmdUI* ui) { rule(ui, g_nCodeWindows, idle(*this)); }
void CNqBaseApp::OnUpdateViewData(CCmdUI* ui) { rule(ui, g_nDataWindows, idle(*this)); }
void CNqBaseApp::OnUpdateViewGeneral(CCmdUI* ui) {
  rule(ui, g_nGeneralWindows, idle(*this) && DclLimits.lastSegment > 0);
}
void CNqBaseApp::OnUpdateViewStatus(CCmdUI* ui) { rule(ui, g_nStatusWindows, idleOrRunning(*this)); }
void CNqBaseApp::OnUpdateViewRegister(CCmdUI* ui) { rule(ui, g_nRegisterWindows, idle(*this)); }
void CNqBaseApp::OnUpdateViewSfr(CCmdUI* ui) { rule(ui, g_nSfrWindows, idle(*this)); }
void CNqBaseApp::OnUpdateViewTrace(CCmdUI* ui) { rule(ui, g_nTraceWindows, idle(*this) && m_bHasTrace); }
void CNqBaseApp::OnUpdateViewStack(CCmdUI* ui) { rule(ui, g_nStackWindows, idle(*this)); }
void CNqBaseApp::OnUpdateViewWatch(CCmdUI* ui) { rule(ui, g_nWatchWindows, idle(*this)); }
void CNqBaseApp::OnUpdateViewInterrupt(CCmdUI* ui) {
  rule(ui, g_nInterruptWindows, idleOrRunning(*this) && m_nInterruptFactors > 0);
}
void CNqBaseApp::OnUpdateViewRealTimeRam(CCmdUI* ui) {
  rule(ui, g_nRealTimeRamWindows, idleOrRunning(*this) && m_nInterruptFactors > 0);
}

// --- Placements the views save when their windows go.

void CNqBaseApp::AddSourceWinPlacement(sourceWinPlacement p) { m_WinPlacements.source.AddTail(p); m_bSavedSourcePlacement = 1; }
void CNqBaseApp::AddDasmWinPlacement(dasmWinPlacement p) { m_WinPlacements.dasm.AddTail(p); m_bSavedDasmPlacement = 1; }
void CNqBaseApp::AddCodeWinPlacement(codeWinPlacement p) { m_WinPlacements.code.AddTail(p); m_bSavedCodePlacement = 1; }
void CNqBaseApp::AddDataWinPlacement(dataWinPlacement p) { m_WinPlacements.data.AddTail(p); m_bSavedDataPlacement = 1; }
void CNqBaseApp::AddGeneWinPlacement(geneWinPlacement p) { m_WinPlacements.gene.AddTail(p); m_bSavedGeneralPlacement = 1; }
void CNqBaseApp::AddSfrWinPlacement(sfrWinPlacement p) { m_WinPlacements.sfr.AddTail(p); m_bSavedSfrPlacement = 1; }
void CNqBaseApp::AddTraceWinPlacement(traceWinPlacement p) { m_WinPlacements.trace.AddTail(p); m_bSavedTracePlacement = 1; }
void CNqBaseApp::AddStackWinPlacement(stackWinPlacement p) { m_WinPlacements.stack.AddTail(p); m_bSavedStackPlacement = 1; }
void CNqBaseApp::AddRealtimeDataWinPlacement(realtimeDataWinPlacement p) {
  m_WinPlacements.realtimeData.AddTail(p);
  m_bSavedRealTimeRamPlacement = 1;
}
void CNqBaseApp::SetRegisterPlacement(WINDOWPLACEMENT p) { m_wpRegister = p; m_bSavedRegisterPlacement = 1; }
void CNqBaseApp::SetStatusPlacement(WINDOWPLACEMENT p) { m_wpStatus = p; m_bSavedStatusPlacement = 1; }
void CNqBaseApp::SetWatchPlacement(WINDOWPLACEMENT p) { m_wpWatch = p; m_bSavedWatchPlacement = 1; }
void CNqBaseApp::SetInterruptPlacement(WINDOWPLACEMENT p) { m_wpInterrupt = p; m_bSavedInterruptPlacement = 1; }

// --- Runs: the frames of these kinds can be neither sized nor maximised meanwhile.

void CNqBaseApp::SetViewFramesRunning(BOOL running) {
  visitViews({g_pDasmTemplate, g_pCodeTemplate, g_pDataTemplate, g_pGeneralTemplate, g_pSfrTemplate, g_pTraceTemplate,
              g_pTraceSimTemplate, g_pStackTemplate},
             [running](CView& view) {
               if (auto* runningView = dynamic_cast<CFrameRunningView*>(&view)) runningView->SetFrameRunning(running);
             });
}

CView* OpenTemplateWindow(CNqBaseApp& app, CMultiDocTemplate* docTemplate) {
  return openWindow(app, docTemplate).view;
}
