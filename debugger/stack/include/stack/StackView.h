// The stack window: the bytes of the stack one row per data address (Normal), or the
// call chain by function (Function, and Details with the same rows under three
// headings). Rows are 14 pixels high; scrolling is in pixels, on whole rows.
#pragma once

#include <ostream>

#include "platform/ui/DocView.h"
#include "platform/ui/Font.h"
#include "platform/ui/Keys.h"
#include "shell/HeadingBars.h"
#include "shell/ManagedView.h"
#include "shell/NqBaseApp.h"
#include "stack/StackDoc.h"

class CStackView : public CView,
                   public CPlacedView<CNqBaseApp::stackWinPlacement>,
                   public CFrameRunningView,
                   public CStackRefreshView,
                   public CProjectRecordView {
  DECLARE_DYNCREATE(CStackView)
 public:
  enum { kHeadingBarId = 101, kContextMenu = 118, kAnalysis = 32927, kProperties = 32928, kWindowUpdate = 32819 };
  static constexpr BYTE kRecordType = 23;
  static constexpr int kLineHeight = 14;
  static constexpr int kCharWidth = 7;

  CStackView();
  ~CStackView() override;
  CStackDoc* GetDocument() const { return static_cast<CStackDoc*>(CView::GetDocument()); }

  // The window's state, as the tests and the project file see it.
  int DisplayMode() const { return m_nDisplayMode; }
  int Radix() const { return m_nRadix; }
  DWORD RowCount() const { return m_nRowCount; }
  LONG FirstVisibleRow() const { return m_nFirstRow; }
  LONG VisibleRows() const { return m_nVisibleRows; }
  LONG ScrollPosition() const { return m_nScrollPos; }
  LONG PageHeight() const { return m_nPageHeight; }
  BOOL Unreadable() const { return m_bUnreadable; }
  CMyStatusBar& Heading() { return m_heading; }
  void SetRadix(int radix) { m_nRadix = radix; }

  void SetDisplayMode(int mode);
  void CenterOnSP();
  void RefreshFromSp() override { CenterOnSP(); }
  void SetFrameRunning(BOOL running) override;
  void RestorePlacement(CNqBaseApp::stackWinPlacement placement) override;
  // Record 23: the frame's placement, first row, scroll position, display mode, radix.
  int WriteProjectRecord(std::ostream& out) override;

  int OnCreate() override;
  void OnInitialUpdate() override;
  void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
  void OnDraw(CDC* pDC) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar) override;
  BOOL OnMouseWheel(UINT flags, short zDelta, CPoint point) override;
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  void OnContextMenu(CWnd* wnd, CPoint point) override;
  void OnDestroy() override;

  void OnProperties();
  void OnWindowUpdate();
  void OnUpdateAnalysis(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
  // The heading panes show their texts.
  void OnUpdateHeading(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }

  DECLARE_MESSAGE_MAP()

 private:
  void SetHeaders();
  void refreshRows();
  // The scroll range for the row count from the top (the Function and Details modes, a
  // mode change).
  void scrollToTop();
  void scrollBy(int step);
  void setScrollBar();
  void repaint();
  LONG clientHeight() const;
  LONG clientWidth() const;

  CFont m_rowFont;
  CFont m_headingFont;
  LONG m_nFirstRow = 0;
  LONG m_nVisibleRows = 0;
  DWORD m_nRowCount = 0;
  LONG m_nTotalHeight = 0;
  LONG m_nLineStep = kLineHeight;
  LONG m_nPageHeight = 0;
  LONG m_nHorzOffset = 0;
  LONG m_nScrollPos = 0;
  int m_nRadix = 0;
  CMyStatusBar m_heading;
  BOOL m_bUnreadable = FALSE;
  int m_nDisplayMode = CStackDoc::kNormal;
  LONG m_nClientWidth = 0;   // the client area's size, as the last size event gave it
  LONG m_nClientHeight = 0;
};
