// The real-time RAM monitor (View > Realtime RAM monitor on the newer emulators): the
// monitored area of data memory as a table of bytes that keeps changing while the target
// runs. The window reads nothing itself: the main frame samples the area into the
// application's image, and the view copies its area out of the image on its timer and
// rewrites only the cells whose value changed. Bytes per row are shared by every monitor
// window; the segment is the window's own. A closed window's state is kept in the
// application (the last one closed) and written into the project file as record 33.
#pragma once

#include <ostream>
#include <vector>

#include "memory/RealTimeRamRows.h"
#include "platform/ui/DocView.h"
#include "platform/ui/Menu.h"
#include "shell/ManagedView.h"
#include "shell/NqBaseApp.h"
#include "shell/ReportList.h"

class CRealTimeRamDoc : public CDocument {
  DECLARE_DYNCREATE(CRealTimeRamDoc)
 public:
  CString m_strTitle;
  CRealTimeRamDoc();
};

class CRealTimeRamView : public CView,
                         public CPlacedView<CNqBaseApp::realtimeDataWinPlacement>,
                         public CRealtimeRamListView,
                         public CProjectRecordView {
  DECLARE_DYNCREATE(CRealTimeRamView)
 public:
  enum { ID_JUMP = 33120, ID_PROPERTY = 33121 };
  static constexpr UINT kPopupMenu = 326;
  static constexpr int kMinBytesPerRow = 8, kMaxBytesPerRow = 32;
  // Bytes per row of every monitor window.
  static inline int s_nBytesPerRow = 16;
  // Shows the context menu at the screen point and gives the command chosen (0 none):
  // the view's pop-up unless a test sets its own.
  static inline UINT (*s_trackMenu)(const CMenu& menu, CPoint screen) = nullptr;

  CRealTimeRamView();
  ~CRealTimeRamView() override;

  int OnCreate() override;
  void OnInitialUpdate() override;
  void OnUpdate(CView*, LPARAM, CObject*) override {}
  void OnDraw(CDC* dc) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar) override;
  void OnHScroll(UINT code, UINT pos, CScrollBar* bar) override;
  BOOL OnMouseWheel(UINT flags, short delta, CPoint point) override;
  void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnContextMenu(CWnd* wnd, CPoint point) override;
  void OnTimer(UINT_PTR id) override;
  void OnDestroy() override;

  // The cells from the image, under the lock (the rows made anew when asked).
  void UpdateList(BOOL deleteRows) override;
  // Placement, top row, bytes per row and segment of a kept state or record 33.
  void RestorePlacement(CNqBaseApp::realtimeDataWinPlacement state) override;
  // Record 33 of the window; 1.
  int WriteProjectRecord(std::ostream& out) override;
  // The record's payload read back into the window: FALSE when it is damaged (the window
  // as it was). The monitored segment is the record's, or 0 when it has no data RAM.
  BOOL RestoreFromRecord(const std::vector<BYTE>& payload);
  // The window's state as the project and the kept states hold it.
  CNqBaseApp::realtimeDataWinPlacement State() const;

  void OnJump();
  void OnProperty();
  // The cells of the area's offsets after the last refresh (what the window shows).
  const std::vector<BYTE>& Shown() const { return m_previous; }
  const RealtimeRamLayout& Layout() const { return m_layout; }
  CReportList& List() { return m_list; }

  DECLARE_MESSAGE_MAP()

 private:
  // The columns for the bytes per row and the area the application holds now.
  void buildColumns();
  void copyArea(std::vector<BYTE>& into);
  void setScrollBars();
  void scrollRows(int top);
  void scrollSideways(int offset);
  bool inputIgnored() const;

  CReportList m_list{true};
  LOGFONT m_font;
  RealtimeRamLayout m_layout;
  std::vector<BYTE> m_current;
  std::vector<BYTE> m_previous;
  bool m_bRefreshing = false;
  int m_cx = 0, m_cy = 0;
  SCROLLINFO m_lastBars[2];
  bool m_bBarsSet[2] = {false, false};
};
