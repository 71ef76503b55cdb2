#include "platform/ui/DocView.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)
IMPLEMENT_DYNAMIC(CView, CWnd)
IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)

namespace {

// Positions are 1-based indexes, so that null ends a walk.
POSITION positionOf(std::size_t index) { return reinterpret_cast<POSITION>(index + 1); }
std::size_t indexOf(POSITION pos) { return reinterpret_cast<std::size_t>(pos) - 1; }

}  // namespace

CDocument::~CDocument() {
  for (CView* view : m_views) view->m_pDocument = nullptr;
}

void CDocument::AddView(CView* view) {
  if (std::find(m_views.begin(), m_views.end(), view) != m_views.end()) return;
  m_views.push_back(view);
  view->m_pDocument = this;
}

void CDocument::RemoveView(CView* view) {
  std::erase(m_views, view);
  view->m_pDocument = nullptr;
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, CObject* hintObject) {
  for (CView* view : std::vector<CView*>(m_views))
    if (view != sender) view->OnUpdate(sender, hint, hintObject);
}

POSITION CDocument::GetFirstViewPosition() const { return m_views.empty() ? nullptr : positionOf(0); }

CView* CDocument::GetNextView(POSITION& pos) const {
  std::size_t index = indexOf(pos);
  pos = index + 1 < m_views.size() ? positionOf(index + 1) : nullptr;
  return m_views[index];
}

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) {
  if (CCmdTarget::OnCmdMsg(nID, nCode, pCmdUI)) return TRUE;
  return m_pTemplate && m_pTemplate->OnCmdMsg(nID, nCode, pCmdUI);
}

BEGIN_MESSAGE_MAP(CView, CWnd)
  ON_UPDATE_COMMAND_UI(ID_NEXT_PANE, OnUpdateNextPaneMenu)
  ON_UPDATE_COMMAND_UI(ID_PREV_PANE, OnUpdateNextPaneMenu)
  ON_COMMAND_RANGE(ID_NEXT_PANE, ID_PREV_PANE, OnNextPaneCmd)
END_MESSAGE_MAP()

CView::~CView() {
  if (m_pDocument) m_pDocument->RemoveView(this);
  if (m_pFrame && m_pFrame->GetActiveView() == this) m_pFrame->SetActiveView(nullptr);
}

void CView::OnUpdate(CView*, LPARAM, CObject*) {}

BOOL CView::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) {
  if (CWnd::OnCmdMsg(nID, nCode, pCmdUI)) return TRUE;
  return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pCmdUI);
}

void CView::OnUpdateNextPaneMenu(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }

void CView::OnNextPaneCmd(UINT) {}

CDocTemplate::CDocTemplate(UINT resourceId, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
                           const CRuntimeClass* viewClass)
    : m_nIDResource(resourceId), m_pDocClass(docClass), m_pFrameClass(frameClass), m_pViewClass(viewClass) {}

CDocTemplate::~CDocTemplate() = default;

CDocument* CDocTemplate::CreateNewDocument() {
  CObject* object = m_pDocClass ? m_pDocClass->CreateObject() : nullptr;
  auto* doc = dynamic_cast<CDocument*>(object);
  if (!doc) {
    delete object;
    return nullptr;
  }
  doc->m_pTemplate = this;
  m_docs.emplace_back(doc);
  return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* doc) {
  CObject* frameObject = m_pFrameClass ? m_pFrameClass->CreateObject() : nullptr;
  auto* frame = dynamic_cast<CFrameWnd*>(frameObject);
  if (!frame) {
    delete frameObject;
    return nullptr;
  }
  CObject* viewObject = m_pViewClass ? m_pViewClass->CreateObject() : nullptr;
  auto* view = dynamic_cast<CView*>(viewObject);
  if (!view) {
    delete viewObject;
    delete frame;
    return nullptr;
  }
  view->m_pFrame = frame;
  frame->AdoptView(view);
  if (doc) doc->AddView(view);
  frame->SetActiveView(view);
  return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* frame, CDocument*) {
  if (CView* view = frame->GetActiveView()) view->OnInitialUpdate();
}

void CDocTemplate::RemoveDocument(CDocument* doc) {
  std::erase_if(m_docs, [doc](const std::unique_ptr<CDocument>& d) { return d.get() == doc; });
}

void CDocTemplate::CloseAllDocuments(BOOL) {
  std::vector<CFrameWnd*> frames;
  for (const std::unique_ptr<CDocument>& doc : m_docs)
    for (CView* view : doc->m_views)
      if (view->m_pFrame && std::find(frames.begin(), frames.end(), view->m_pFrame) == frames.end())
        frames.push_back(view->m_pFrame);
  for (CFrameWnd* frame : frames)
    if (frame->IsWindow()) frame->DestroyWindow();
  // The child frames go with their views now, before the caller counts what is left.
  AfxPumpPostedMessages();
  m_docs.clear();
}

POSITION CDocTemplate::GetFirstDocPosition() const { return m_docs.empty() ? nullptr : positionOf(0); }

CDocument* CDocTemplate::GetNextDoc(POSITION& pos) const {
  std::size_t index = indexOf(pos);
  pos = index + 1 < m_docs.size() ? positionOf(index + 1) : nullptr;
  return m_docs[index].get();
}
