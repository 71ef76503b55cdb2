/*
 * Opens a window from a document template of its own and puts that template in the caller's slot,
 * so refreshes sent through the slot land in a view that only counts them. Each one raises a total
 * shared by these views and the view's own count.
 */
#include "CountingWindow.h"

#include <gtest/gtest.h>

#include "frame/BaseDocView.h"
#include "shell/ManagedView.h"

namespace {

// Standing in for a status window too, each of its refreshes counts as an update.
class CCountingView : public CView, public CStatusRefreshView {
  DECLARE_DYNCREATE(CCountingView)
 public:
  void OnUpdate(CView*, LPARAM, CObject*) override { count(); }
  void UpdatePc() override { count(); }
  void UpdateTraceCounter() override { count(); }
  void UpdateAll() override { count(); }
  void UpdateCoverage() override { count(); }
  void count() { ++updates, ++own; }
  static int updates;
  int own = 0;
};
IMPLEMENT_DYNCREATE(CCountingView, CView)
int CCountingView::updates = 0;

}  // namespace

CountingWindow::CountingWindow(CNqBaseApp& app, CMultiDocTemplate*& slot) : m_slot(slot) {
  const UINT id = static_cast<UINT>(app.m_nFrameResourceId);
  auto* docTemplate =
      new CMultiDocTemplate(id, RUNTIME_CLASS(CNqBaseDoc), RUNTIME_CLASS(CChildFrame), RUNTIME_CLASS(CCountingView));
  app.AddDocTemplate(docTemplate);
  m_slot = docTemplate;
  CDocument* doc = m_pDoc = docTemplate->CreateNewDocument();
  m_pFrame = docTemplate->CreateNewFrame(doc);
  EXPECT_TRUE(m_pFrame->LoadFrame(id));
  docTemplate->InitialUpdateFrame(m_pFrame, doc);
  // The initial update already went through OnUpdate, so both counts restart here. The shared
  // total restarts for earlier windows too: after 3 updates of one, opening another makes
  // updates() 0 while the first's ownUpdates() stays 3.
  CCountingView::updates = 0;
  POSITION pos = doc->GetFirstViewPosition();
  if (auto* view = pos ? dynamic_cast<CCountingView*>(doc->GetNextView(pos)) : nullptr) view->own = 0;
}

// The slot ends null whatever it held before; the template stays registered with the application.
CountingWindow::~CountingWindow() { m_slot = nullptr; }

int CountingWindow::updates() const { return CCountingView::updates; }

int CountingWindow::ownUpdates() const {
  POSITION pos = m_pDoc->GetFirstViewPosition();
  // Looked up anew each time, so a document without a view gives 0.
  auto* view = pos ? dynamic_cast<CCountingView*>(m_pDoc->GetNextView(pos)) : nullptr;
  return view ? view->own : 0;
}
