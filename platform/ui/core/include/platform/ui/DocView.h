// Documents, views and the templates that make them. A template owns its documents; a
// document knows its views; a view knows its document and routes the commands it does
// not handle to it. The template makes the frame and view objects from their run-time
// classes; the frame's window comes with the back end.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/Frame.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Scroll.h"
#include "platform/ui/ViewPeer.h"

class CDC;
class CDCSurface;
class CScrollBar;

class CDocTemplate;
class CView;

class CDocument : public CCmdTarget {
  DECLARE_DYNAMIC(CDocument)
 public:
  ~CDocument() override;

  virtual BOOL OnNewDocument() { return TRUE; }
  // Asked before a frame of the document closes by its close box.
  virtual BOOL CanCloseFrame(CFrameWnd*) { return TRUE; }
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

  // --- A view that draws itself (ViewWindow.cpp). Its canvas is made when its frame's
  // window is; a view whose OnCreate gives -1 fails the frame's creation.
  virtual void OnDraw(CDC*) {}
  virtual void OnSize(UINT, int, int) {}
  virtual void OnVScroll(UINT, UINT, CScrollBar*) {}
  virtual void OnHScroll(UINT, UINT, CScrollBar*) {}
  virtual void OnKeyDown(UINT, UINT, UINT) {}
  virtual void OnKeyUp(UINT, UINT, UINT) {}
  // F10 and keys with Alt; Shift+F10 asks for the context menu at (-1, -1).
  virtual void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  virtual void OnChar(UINT, UINT, UINT) {}
  virtual void OnLButtonDown(UINT, CPoint) {}
  virtual void OnLButtonUp(UINT, CPoint) {}
  virtual void OnLButtonDblClk(UINT, CPoint) {}
  virtual void OnRButtonDown(UINT, CPoint) {}
  // Asks for the context menu at the point (screen coordinates).
  virtual void OnRButtonUp(UINT nFlags, CPoint point);
  virtual void OnMouseMove(UINT, CPoint) {}
  virtual BOOL OnMouseWheel(UINT, short, CPoint) { return FALSE; }
  // The point in screen coordinates; (-1, -1) from the keyboard.
  virtual void OnContextMenu(CWnd*, CPoint) {}

  BOOL SetScrollInfo(int bar, const SCROLLINFO* info, BOOL redraw = TRUE);
  BOOL GetScrollInfo(int bar, SCROLLINFO* info, UINT mask = SIF_ALL) const;
  int GetScrollPos(int bar) const;
  int SetScrollPos(int bar, int pos, BOOL redraw = TRUE);
  void ScrollWindow(int dx, int dy);
  void GetClientRect(RECT* rect) const;
  void Invalidate(BOOL erase = TRUE);
  void InvalidateRect(const RECT* rect, BOOL erase = TRUE);
  void UpdateWindow();
  BOOL LockWindowUpdate();
  void UnlockWindowUpdate();
  void SetCapture();
  void ReleaseCapture();
  BOOL HasCapture() const { return m_bCapture; }
  void SetFocus();
  void ClientToScreen(POINT* point) const;
  void ScreenToClient(POINT* point) const;
  // Shows the menu at the point (screen coordinates; the view's top-left corner for -1,
  // -1). With TPM_RETURNCMD the command chosen comes back; otherwise it runs through the
  // view's routing, then the main window's. 0 when nothing was chosen.
  UINT TrackPopupMenu(const CMenu& menu, UINT flags, int x, int y);
  CViewPeer* GetViewPeer() const { return m_pViewPeer.get(); }

  // The back end's reports. The canvas paints through this; a record a test asked for
  // holds the latest paint.
  void PaintCanvas(CDCSurface& surface);
  void SetPaintRecord(class CDrawRecord* record) { m_pPaintRecord = record; }
  void CanvasResized(int cx, int cy);
  // A scroll-bar event: the track position moves while the thumb is dragged, the
  // position only through the view's handler.
  void CanvasScrolled(int bar, UINT code, int trackPos);
  // TRUE when the main frame's accelerator table took the key (the view did not see it).
  BOOL CanvasKeyDown(WORD virtualKey);
  void CanvasKeyUp(WORD virtualKey);
  void CanvasChar(UINT ch);
  // A mouse message (WM_LBUTTONDOWN ... WM_MOUSEMOVE) with the buttons held (MK_).
  void CanvasMouse(UINT message, UINT buttons, CPoint client);
  void CanvasWheel(int zDelta, UINT buttons, CPoint client);
  // The menu key.
  void CanvasContextKey();
  // The canvas went with its window.
  void CanvasGone();

  // Makes the canvas (when a back end can) and runs OnCreate: its result.
  virtual int CreateViewWindow();

  DECLARE_MESSAGE_MAP()

 protected:
  // Views with a control of their own (text, form and list views) make no canvas.
  virtual BOOL WantsCanvas() const { return TRUE; }
  // Shows the menu at the point and gives the command chosen (0 for none): on the
  // canvas, or, in a view without one, on what stands in its place.
  virtual UINT PopupMenuAt(const CMenu& menu, POINT screen);

 private:
  friend class CDocument;
  friend class CDocTemplate;
  CDocument* m_pDocument = nullptr;
  CFrameWnd* m_pFrame = nullptr;
  std::unique_ptr<CViewPeer> m_pViewPeer;
  CScrollBarState m_scroll[2];
  class CDrawRecord* m_pPaintRecord = nullptr;
  BOOL m_bCapture = FALSE;
  BOOL m_bLocked = FALSE;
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
  // Destroys the frames of every view of every document now (each view hears OnDestroy
  // and goes) and forgets the documents.
  void CloseAllDocuments(BOOL endSession);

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
