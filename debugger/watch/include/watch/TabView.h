// A view that shows tabs and, in the area they leave, the view of the chosen tab (its
// page). A page exists only while its tab is chosen: the tab view saves the state of the
// page it leaves (placement, column widths, a copy of every watch item) in the
// application's watch tab records and fills the page it makes from the record of its
// tab. The page draws into the tab view's canvas, which hands it the mouse and the keys;
// a page has no window of its own. While the target runs, steps or is busy a tab change
// is refused, except on the simulator and the newer emulators (kinds 4, 7 and 8).
#pragma once

#include <memory>

#include "platform/ui/DocView.h"
#include "platform/ui/TabCtrl.h"
#include "shell/NqBaseApp.h"


// What the tab view asks of the view of a tab.
class CTabPage {
 public:
  virtual ~CTabPage() = default;
  // A copy of the item as a new last row.
  virtual void AddWatchNode(const CWatchItemNode& item) = 0;
  // The page's placement, its column widths and a copy of each of its items (appended).
  virtual void GetViewState(WINDOWPLACEMENT* placement, LONG* widths, CList<CWatchItemNode>* items) = 0;
  virtual void SetViewState(const WINDOWPLACEMENT& placement, const LONG* widths) = 0;
  // The page's area in the tab view's canvas changed (its top-left corner is 0, 0).
  virtual void OnPageSize(int cx, int cy) = 0;
  virtual void PaintPage(CDC& dc) = 0;
  // A mouse message (WM_LBUTTONDOWN ...) at the point of the page's area.
  virtual void OnPageMouse(UINT message, UINT flags, CPoint point) = 0;
  virtual void OnPageWheel(short delta) = 0;
  virtual void OnPageKeyDown(UINT key, UINT repeat, UINT flags) = 0;
  virtual void OnPageSysKeyDown(UINT key, UINT repeat, UINT flags) = 0;
  // The context menu at the screen point; (-1, -1) from the menu key.
  virtual void OnPageContextMenu(CPoint screen) = 0;
  // Set by the tab view: the view that shows the page.
  CView* m_pHostView = nullptr;
};

class CTabView : public CView {
  DECLARE_DYNAMIC(CTabView)
 public:
  CTabView() = default;
  ~CTabView() override;

  CTabCtrl& GetTabCtrl() { return m_tabs; }
  // A tab with the text and page id at the index (-1 after the last); its index.
  int AddPage(LPCTSTR text, UINT pageId, int index = -1);
  // Makes the tab's page the current one; FALSE when the tab does not exist, its id has
  // no view class or the page cannot be made.
  virtual BOOL SelectPage(int index);
  // The user chose another tab.
  virtual void OnSelChange(NMHDR* hdr, LRESULT* result);
  virtual void OnSelChanging(NMHDR* hdr, LRESULT* result);
  // The view class of a page id; the id the page keeps, 0 for an id without a class.
  virtual UINT GetPageClass(UINT pageId, const CRuntimeClass** viewClass) = 0;
  // The user clicked the tab: asked, then changed.
  void OnUserSelectTab(int index);

  CView* GetPage() const { return m_pPage.get(); }
  CTabPage* GetPageInterface() const { return m_pPageFace; }
  UINT GetPageId() const { return m_nPageId; }
  // The inner frame's rectangle in the canvas: the client area without the tab strip.
  RECT GetDisplayRect() const;
  // Sizes the inner frame to the tab control's display area and tells the page.
  void FitPage();
  // The size of a tab and the height of the strip.
  void SetItemSize(int cx, int cy);
  int TabAt(CPoint point) const;

  // --- The canvas.
  void OnDraw(CDC* dc) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnLButtonUp(UINT flags, CPoint point) override;
  void OnLButtonDblClk(UINT flags, CPoint point) override;
  void OnRButtonDown(UINT flags, CPoint point) override;
  void OnMouseMove(UINT flags, CPoint point) override;
  BOOL OnMouseWheel(UINT flags, short delta, CPoint point) override;
  void OnContextMenu(CWnd* wnd, CPoint point) override;
  // Commands go to the page first.
  BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) override;

 protected:
  void OnDestroy() override;
  // Saves the current page's state into its tab's record.
  void savePage();
  void paintTabs(CDC& dc) const;
  // The page's part of the canvas, and the point in it.
  CPoint toPage(CPoint point) const;
  bool onPage(CPoint point) const;

  CTabCtrl m_tabs;
  std::unique_ptr<CView> m_pPage;
  CTabPage* m_pPageFace = nullptr;
  UINT m_nPageId = 0;
  CSize m_itemSize{80, 20};
  RECT m_rcClient{};
};
