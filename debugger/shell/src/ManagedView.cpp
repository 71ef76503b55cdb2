#include "shell/ManagedView.h"

#include "platform/ui/Frame.h"
#include "shell/NqBaseApp.h"

void SetFrameRunningStyle(CView& view, BOOL running) {
  CFrameWnd* frame = view.GetParentFrame();
  if (!frame) return;
  if (running)
    frame->ModifyStyle(WS_THICKFRAME | WS_MAXIMIZEBOX, 0);
  else
    frame->ModifyStyle(0, WS_THICKFRAME | WS_MAXIMIZEBOX);
}

CView* ActivateFirstViewOf(CMultiDocTemplate* docTemplate) {
  POSITION pos = docTemplate ? docTemplate->GetFirstDocPosition() : nullptr;
  CDocument* doc = pos ? docTemplate->GetNextDoc(pos) : nullptr;
  POSITION viewPos = doc ? doc->GetFirstViewPosition() : nullptr;
  CView* view = viewPos ? doc->GetNextView(viewPos) : nullptr;
  if (auto* frame = view ? dynamic_cast<CMDIChildWnd*>(view->GetParentFrame()) : nullptr) frame->MDIActivate();
  return view;
}

CView* OpenReplicaWindow(CMultiDocTemplate* docTemplate, UINT frameResourceId) {
  if (!docTemplate) return nullptr;
  CDocument* doc = docTemplate->CreateNewDocument();
  CFrameWnd* frame = doc ? docTemplate->CreateNewFrame(doc) : nullptr;
  if (!frame || !frame->LoadFrame(frameResourceId)) {
    delete frame;
    if (doc) docTemplate->RemoveDocument(doc);
    return nullptr;
  }
  docTemplate->InitialUpdateFrame(frame, doc);
  frame->ShowWindow(SW_SHOWNORMAL);
  return frame->GetActiveView();
}

void ApplyPlacementKeepingSize(CFrameWnd* frame, WINDOWPLACEMENT placement) {
  if (!frame) return;
  WINDOWPLACEMENT present;
  if (frame->GetWindowPlacement(&present)) {
    const RECT& now = present.rcNormalPosition;
    RECT& at = placement.rcNormalPosition;
    at.right = at.left + (now.right - now.left);
    at.bottom = at.top + (now.bottom - now.top);
  }
  frame->SetWindowPlacement(&placement);
}

void OffsetReplicaPlacement(WINDOWPLACEMENT& placement) {
  RECT& r = placement.rcNormalPosition;
  r.left += 10;
  r.top += 10;
  r.right += 10;
  r.bottom += 10;
}

namespace {

// The status window's timer: the view rebuilds its time line on each tick.
constexpr UINT_PTR kStatusTimerId = 0x8022;
constexpr UINT kStatusTimerMs = 100;

}  // namespace

void ForStatusViews(const std::function<void(CView&, CStatusRefreshView&)>& action) {
  for (CMultiDocTemplate* docTemplate :
       {g_pStatusTemplate, g_pStatusAshlingTemplate, g_pStatusSimTemplate, g_pStatusPvW27IceTemplate}) {
    for (POSITION pos = docTemplate ? docTemplate->GetFirstDocPosition() : nullptr; pos;) {
      CDocument* doc = docTemplate->GetNextDoc(pos);
      POSITION v = doc->GetFirstViewPosition();
      CView* first = v ? doc->GetNextView(v) : nullptr;
      if (auto* status = dynamic_cast<CStatusRefreshView*>(first)) action(*first, *status);
    }
  }
}

void UpdateStatusPc() {
  ForStatusViews([](CView&, CStatusRefreshView& status) { status.UpdatePc(); });
}

void UpdateStatusTraceCounter() {
  ForStatusViews([](CView&, CStatusRefreshView& status) { status.UpdateTraceCounter(); });
}

void UpdateStatusAll() {
  ForStatusViews([](CView&, CStatusRefreshView& status) { status.UpdateAll(); });
}

void UpdateStatusCoverage() {
  ForStatusViews([](CView&, CStatusRefreshView& status) { status.UpdateCoverage(); });
}

void SetStatusCoverageColor(BYTE state) {
  ForStatusViews([state](CView&, CStatusRefreshView& status) { status.SetCoverageColor(state); });
}

void StartStatusTimers() {
  ForStatusViews([](CView& view, CStatusRefreshView& status) {
    status.EnableCoverageCalc(FALSE);
    status.SetCoverageColor(2);
    view.SetTimer(kStatusTimerId, kStatusTimerMs);
  });
}

void StopStatusTimers() {
  ForStatusViews([](CView& view, CStatusRefreshView& status) {
    view.KillTimer(kStatusTimerId);
    status.EnableCoverageCalc(TRUE);
  });
}

void MarkStatusCoverageStale() { SetStatusCoverageColor(2); }
