// The SFR window: the device's special function registers, two text lines per register
// (name and bit names; value and bit values), read through the SFR memory object when
// painted. A cursor mark ">" selects the register that Change, Watch and Enter act on;
// letters and digits select by the beginning of a name; Find selects by an SFR or bit
// name. After the first row that cannot be read, rows show "N/A" without reading until
// the next update of the document. Several windows may be open ("SFR", "SFR2" ...).
#pragma once

#include <memory>
#include <ostream>
#include <vector>

#include "memory/SfrRows.h"
#include "platform/ui/DocView.h"
#include "platform/ui/Font.h"
#include "shell/HeadingBars.h"
#include "shell/ManagedView.h"
#include "shell/NqBaseApp.h"

class CSfrDoc : public CDocument {
  DECLARE_DYNCREATE(CSfrDoc)
 public:
  CSfrDoc();
  CString m_strTitle;  // "SFR", or "SFR<n>" after the first
  CSfrMemoryAccess* GetSfrMem() const { return m_pSfrMem; }
  CSfrRows& Rows() { return *m_pRows; }
  // The row's texts (the caller empties the bit texts): 0 without access or value.
  virtual int FormatRow(int row, CString& name, CString& bitNames, CString& value, CString& bitValues);
  // Reads and writes through another port from now on (tests).
  void SetPort(std::unique_ptr<CSfrPort> port);

 private:
  CSfrMemoryAccess* m_pSfrMem = nullptr;
  std::unique_ptr<CSfrPort> m_pPort;
  std::unique_ptr<CSfrRows> m_pRows;
};

class CSfrView : public CView,
                 public CPlacedView<CNqBaseApp::sfrWinPlacement>,
                 public CFrameRunningView,
                 public CProjectRecordView,
                 public CFontView {
  DECLARE_DYNCREATE(CSfrView)
 public:
  enum : UINT {
    ID_CHANGE = 32874, ID_FIND = 32875, ID_WATCH = 32876, ID_REPLICATE = 32877, ID_WINDOW_REPLICATE = 32820,
    ID_EDIT_FIND = 57636
  };
  CSfrView();
  ~CSfrView() override;
  CSfrDoc* GetSfrDocument() const { return static_cast<CSfrDoc*>(GetDocument()); }
  CSfrRows& Rows() const { return GetSfrDocument()->Rows(); }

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
  BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) override;

  // The cursor on the row of the SFR or of the SFR that holds the bit; nothing when no
  // row has the name.
  void FindSfr(const CString& name);
  void RestorePlacement(CNqBaseApp::sfrWinPlacement placement) override;
  int WriteProjectRecord(std::ostream& out) override;
  void AddToWatch() { OnWatch(); }
  void SetFrameRunning(BOOL running) override;
  void ApplyFont() override;

  void OnChangeSfr();
  void OnFindSfr();
  void OnWatch();
  void OnReplicateWindow();
  // The row's cursor selection (by Find and type-ahead).
  void SelectRow(int row);

  // --- State (pixels or rows).
  int m_nLineHeight = 16, m_nRowHeight = 32, m_nCharWidth = 8;
  int m_nTopRow = 0, m_nVisibleRows = 0, m_nRowCount = 0;
  int m_nCursorRow = 0, m_nCursorLine = 0;
  int m_nTotalHeight = 0, m_nPage = 0, m_nVPos = 0;
  int m_nClientWidth = 0, m_nClientHeight = 0;
  LONG m_nReserved = -1;
  BOOL m_bReadFailed = FALSE;
  CString m_strTypeAhead;

 private:
  bool idle() const;
  void measure();
  void setScrollBar();
  void scrollBy(int delta, bool redrawNow);
  int largestPosition() const { return std::max(0, m_nTotalHeight - m_nPage); }
  void selectAt(CPoint point);
  void openPopupAtTopLeft();
  void drawCursor(bool show);
  void fitLastRow();

  CFont m_font;
  std::unique_ptr<CSfrStatusBar> m_header;
};

// Record 0x13 read back (its body: placement, top row, cursor line, scroll position,
// reserved word, check byte): an SFR window opened with that state. FALSE for a body of
// another length or a wrong check byte.
BOOL OpenSfrWindowFromRecord(CNqBaseApp& app, const std::vector<BYTE>& body);
