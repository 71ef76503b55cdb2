// Documents, views and the templates that make them. A template owns its documents; a
// document knows its views; a view knows its document and routes the commands it does
// not handle to it. The template makes the frame and view objects from their run-time
// classes; the frame's window comes with the back end.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/Frame.h"

class CDocTemplate;
class CView;

class CDocument : public CCmdTarget {
  DECLARE_DYNAMIC(CDocument)
 public:
  ~CDocument() override;

  virtual BOOL OnNewDocument() { return TRUE; }
  void AddView(CView* view);
  void RemoveView(CView* view);
  // Tells every view but the sender to update itself.
  void UpdateAllViews(CView* sender, LPARAM hint = 0, CObject* hintObject = nullptr);
  POSITION GetFirstViewPosition() const;
  CView* GetNextView(POSITION& pos) const;

  BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) override;

 private:
  friend class CDocTemplate;
  std::vector<CView*> m_views;
  CDocTemplate* m_pTemplate = nullptr;
};

class CView : public CWnd {
  DECLARE_DYNAMIC(CView)
 public:
  ~CView() override;
  CDocument* GetDocument() const { return m_pDocument; }
  CFrameWnd* GetParentFrame() const { return m_pFrame; }

  virtual void OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }
  virtual void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject);

  // The view first, then its document.
  BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) override;

  // Next and previous pane move between the panes of a split view; views here are not
  // split, so the commands are disabled.
  void OnUpdateNextPaneMenu(CCmdUI* pCmdUI);
  void OnNextPaneCmd(UINT id);

  DECLARE_MESSAGE_MAP()

 private:
  friend class CDocument;
  friend class CDocTemplate;
  CDocument* m_pDocument = nullptr;
  CFrameWnd* m_pFrame = nullptr;
};

class CDocTemplate : public CCmdTarget {
  DECLARE_DYNAMIC(CDocTemplate)
 public:
  CDocTemplate(UINT resourceId, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
               const CRuntimeClass* viewClass);
  ~CDocTemplate() override;

  UINT GetResourceId() const { return m_nIDResource; }
  // A new document of the template's class, owned by the template; null when the class
  // cannot be created.
  CDocument* CreateNewDocument();
  // A new frame object for the document with one view of the template's class attached;
  // the frame belongs to the caller (its window, once made, to the framework).
  CFrameWnd* CreateNewFrame(CDocument* doc);
  void InitialUpdateFrame(CFrameWnd* frame, CDocument* doc);
  void RemoveDocument(CDocument* doc);

  POSITION GetFirstDocPosition() const;
  CDocument* GetNextDoc(POSITION& pos) const;

 private:
  UINT m_nIDResource;
  const CRuntimeClass* m_pDocClass;
  const CRuntimeClass* m_pFrameClass;
  const CRuntimeClass* m_pViewClass;
  std::vector<std::unique_ptr<CDocument>> m_docs;
};

class CMultiDocTemplate : public CDocTemplate {
  DECLARE_DYNAMIC(CMultiDocTemplate)
 public:
  using CDocTemplate::CDocTemplate;
};
