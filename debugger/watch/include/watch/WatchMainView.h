// The watch window's main view: the tabs along the bottom edge ("Watch 1" to "Watch 4",
// and "Realtime" where the target reads RAM while it runs) and the view of the active
// tab above them. Other windows add expressions through it
// (AddWatchItem opens the add-watch dialog of the active tab, AddWatchItemCopy adds an
// item without one); a ".wi" file opened through the application is read into the active
// tab. Keys reach the active tab's tree: Shift+Up and Shift+Down move the selected item
// even while the target runs, Insert, Delete and the menu key only when it does not.
#pragma once

#include <string>

#include "platform/ui/Font.h"
#include "shell/ManagedView.h"
#include "watch/TabView.h"

class CRealTimeWatchView;
class CWatchTreeListView;

// The page ids of the tabs: the four C watch tabs, then the real-time tab.
constexpr UINT kWatchPageFirst = 122;
constexpr UINT kWatchPageLast = 125;
constexpr UINT kRealTimeWatchPage = 126;

class CWatchMainView : public CTabView,
                       public CWatchLayoutView,
                       public CPlacedView<WINDOWPLACEMENT>,
                       public CWatchItemSink,
                       public CWatchTabSwitch,
                       public CProjectRecordView,
                       public CFontView {
  DECLARE_DYNCREATE(CWatchMainView)
 public:
  CWatchMainView();
  ~CWatchMainView() override;

  void OnInitialUpdate() override;
  void OnUpdate(CView*, LPARAM, CObject*) override {}
  UINT GetPageClass(UINT pageId, const CRuntimeClass** viewClass) override;

  void AddWatchItem(const CString& text, DWORD mode);
  void AddWatchItemCopy(const CWatchItemNode& item);
  // The register and SFR windows' items.
  void AddWatchItem(const CString& expression, int callerKind) override {
    AddWatchItem(expression, static_cast<DWORD>(callerKind));
  }
  void AddWatchItemNode(const CWatchItemNode& item) override { AddWatchItemCopy(item); }
  // 1 when the file was read, -1 when it was refused or no tab is active.
  int LoadWatchItemFile(const CString& path);
  void ClearActiveTab();
  // The real-time tab's items evaluated and shown again, when it is the active tab.
  void UpdateRealTimeWatchIfSimulator();
  BOOL SelectWatchTab(int index) override { return SelectPage(index); }
  void ApplyWatchFont();
  void ApplyFont() override { ApplyWatchFont(); }
  void SetFramePlacement(WINDOWPLACEMENT placement);
  void FitTabFrame() { FitPage(); }
  void LayoutTabs() override { FitTabFrame(); }
  void RestorePlacement(WINDOWPLACEMENT placement) override { SetFramePlacement(placement); }
  // The project file's record of the window: the frame's placement and the five tabs' items,
  // the active tab's taken from its view first. -1, with nothing written, when it does not
  // fit (an expression of 128 characters or more, more than 65,535 bytes).
  int WriteProjectRecord(std::ostream& out) override;
  std::string ProjectRecordFailure() const override { return m_strRecordFailure; }

  void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
  void OnSysKeyDown(UINT key, UINT repeat, UINT flags) override;
  void OnContextMenu(CWnd* wnd, CPoint point) override;
  void OnTimer(UINT_PTR id) override;

  // The C watch tab's view when one is active, else null; the same for the real-time tab.
  CWatchTreeListView* ActiveTreeView() const;
  CRealTimeWatchView* ActiveRealTimeView() const;
  const LOGFONT& TabFont() const { return m_TabFont.GetLogFont(); }

 private:
  CFont m_TabFont;
  CFont m_WatchFont;
  std::string m_strRecordFailure;
};
