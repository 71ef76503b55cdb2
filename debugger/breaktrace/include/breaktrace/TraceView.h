// The trace window: one row per record of the trace memory (up to 0x40000), the columns
// named by a heading bar, changed columns in a colour of their own and a one-pixel cursor
// line under the selected record. The view holds no trace data: each paint asks the
// document for the rows it shows. One view class serves every target, the simulator
// included. Scrolling is in pixels on whole rows; the top row is m_nScrollPos / row height.
#pragma once

#include <memory>
#include <ostream>
#include <vector>

#include "breaktrace/TraceDoc.h"
#include "breaktrace/TraceRowModel.h"
#include "platform/ui/Font.h"
#include "shell/HeadingBars.h"
#include "shell/ManagedView.h"
#include "shell/NqBaseApp.h"

class CMenu;

class CTraceView : public CView,
                   public CPlacedView<CNqBaseApp::traceWinPlacement>,
                   public CFrameRunningView,
                   public CProjectRecordView,
                   public CFontView {
  DECLARE_DYNCREATE(CTraceView)
 public:
  enum {
    kHeadingBarId = 0x65, kHeadingPaneId = 1471, kPopupMenu = 117,
    ID_TRACE_JUMP = 32921, ID_TRACE_LINK_SOURCE = 32974, ID_TRACE_LINK_DASM = 32992, ID_TRACE_CLEAR = 32922,
    ID_TRACE_SEARCH = 32924, ID_TRACE_SAVE = 32925, ID_TRACE_REPLICATE = 32926, ID_TRACE_PROPERTIES = 32990,
    ID_WINDOW_REPLICATE = 32820, ID_EDIT_FIND_TRACE = 57636
  };
  static constexpr BYTE kRecordType = 0x14;
  static constexpr int kSourceColumn = 48;

  CTraceView();
  ~CTraceView() override;
  CTraceDoc* GetDocument() const { return static_cast<CTraceDoc*>(CView::GetDocument()); }

  int OnCreate() override;
  void OnInitialUpdate() override;
  void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
  void OnDraw(CDC* pDC) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar) override;
  BOOL OnMouseWheel(UINT flags, short zDelta, CPoint point) override;
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnRButtonDown(UINT flags, CPoint point) override;
  void OnLButtonDblClk(UINT flags, CPoint point) override;
  void OnContextMenu(CWnd* wnd, CPoint point) override;
  void OnDestroy() override;

  void UpdateHeader();
  void DrawCursor(int show);
  // The fonts or colours of the settings changed.
  void ApplyFont() override;
  void SetFrameRunning(BOOL running) override;
  void RestorePlacement(CNqBaseApp::traceWinPlacement placement) override;
  // Record 0x14 of the project file; 1.
  int WriteProjectRecord(std::ostream& out) override;
  CNqBaseApp::traceWinPlacement Placement() const;

  // --- Commands (TraceViewCommands.cpp).
  void OnTraceJump();
  void OnTraceSearch();
  void OnTraceClear();
  void OnTraceSave();
  void OnTraceLinkSource();
  void OnTraceLinkDisassembly();
  void OnTraceProperties();
  void OnWindowReplicate();
  void OnUpdateTraceLinkSource(CCmdUI* pCmdUI);
  void OnUpdateTraceClear(CCmdUI* pCmdUI);
  void OnUpdateTraceSave(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }
  void OnUpdateEditFind(CCmdUI* pCmdUI);
  void OnUpdateHeading(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }
  // The steps after the dialogs, for the commands and the tests.
  void BringRecordIntoView(DWORD record);
  // The search of a confirmed dialog: the record found brought into view.
  void SearchTrace(const class CTraceSearchDialog& dialog);
  void SetDisplayMode(BOOL disassembly);
  // The save command after its dialog: the range checks and the save; FALSE when the
  // dialog is to be shown again.
  BOOL SaveRange(const CString& path, const CString& fileName, const CString& startText, const CString& endText);
  // The context menu with its entries greyed for the selected record.
  BOOL BuildContextMenu(CMenu* menu);

  // --- What the window shows, for the tests.
  DWORD FirstRecord() const { return m_nFirstRecord; }
  DWORD VisibleLines() const { return m_nVisibleLines; }
  DWORD RecordCount() const { return m_nRecordCount; }
  DWORD SelectedRecord() const { return m_nSelectedRecord; }
  int CursorLine() const { return m_nCursorLine; }
  BOOL Disassembly() const { return m_bDisassembly; }
  int LineHeight() const { return m_nLineHeight; }
  int CharWidth() const { return m_nCharWidth; }
  int ScrollPos() const { return m_nScrollPos; }
  int ScrollMax() const { return m_nScrollMax; }
  int PageHeight() const { return m_nPageHeight; }
  BOOL ReadFailed() const { return m_bReadFailed; }
  int RepaintCount() const { return m_nRepaints; }
  // Whether the cursor line is on screen now, and the rows of the last paint.
  bool CursorShown() const { return m_bCursorShown; }
  const std::vector<TraceRowPaint>& PaintedRows() const { return m_painted; }
  CTraceStatusBar& Heading() { return m_heading; }

  DECLARE_MESSAGE_MAP()

 private:
  bool blocked() const;
  int clientHeight() const { return m_nClientHeight; }
  int clientWidth() const { return m_nClientWidth; }
  void setScrollBar();
  void repaint();
  void scrollRange(int height);
  void selectLastRecord();
  void scrollBy(int step, bool thumb);
  int lineUpStep() const;
  int lineDownStep() const;
  int pageUpStep() const;
  int pageDownStep() const;
  COLORREF colourOf(TraceColour colour) const;
  void drawRow(CDC* pDC, const TraceRowPaint& paint, int y);
  void openContextMenu(CPoint screen);

  CFont m_fontView;
  CFont m_fontHeader;
  int m_nLineHeight = 14;
  signed char m_nCharWidth = 8;
  int m_nSourceColumn = kSourceColumn;
  DWORD m_nFirstRecord = 0;
  DWORD m_nVisibleLines = 0;
  DWORD m_nRecordCount = 0;
  DWORD m_nSelectedRecord = 0;
  int m_nCursorLine = 0;
  BOOL m_bDisassembly = 0;
  int m_nTotalHeight = 0;
  int m_nLineStep = 14;
  int m_nPageHeight = 0;
  int m_nScrollPos = 0;
  int m_nScrollMax = 0;
  CTraceStatusBar m_heading;
  BOOL m_bReadFailed = FALSE;
  int m_nClientWidth = 0;
  int m_nClientHeight = 0;
  bool m_bCursorShown = false;
  int m_nRepaints = 0;
  std::vector<TraceRowPaint> m_painted;
};
