#include "shell/ManagedView.h"

#include "platform/ui/Frame.h"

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

void OffsetReplicaPlacement(WINDOWPLACEMENT& placement) {
  RECT& r = placement.rcNormalPosition;
  r.left += 10;
  r.top += 10;
  r.right += 10;
  r.bottom += 10;
}
