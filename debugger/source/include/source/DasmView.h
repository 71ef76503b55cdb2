// The disassembly window: code memory as one line per instruction or data word, with
// optional address, mark and object-code columns before the label and the instruction.
// The vertical scroll bar spans the whole code memory at one line height per 16-bit code
// word, so a position maps to an address; the window re-aligns its top line to the start
// of an instruction after every move and keeps the last page full.
#pragma once

#include <memory>
#include <ostream>
#include <vector>

#include "platform/ui/Dc.h"
#include "platform/ui/Font.h"
#include "shell/HeadingBars.h"
#include "shell/ManagedView.h"
#include "shell/NqBaseApp.h"
#include "source/CodeContextMenus.h"
#include "source/CodeFind.h"
#include "source/CodeSelection.h"
#include "source/DasmPage.h"

class CDasmView : public CView,
                  public CPlacedView<CNqBaseApp::dasmWinPlacement>,
                  public CFrameRunningView,
                  public CRunStartView,
                  public CCodeAddressView,
                  public CProjectRecordView,
                  public CFontView {
  DECLARE_DYNCREATE(CDasmView)
 public:
  static constexpr UINT kPopupMenuId = 111;

  CDasmView();
  ~CDasmView() override;

  CDasmDoc* GetDocument() const { return static_cast<CDasmDoc*>(CView::GetDocument()); }

  // Shows the address: on the top line when it lies in the first half window of code,
  // else half a window below the top; the last page stays full. An address beyond the
  // code-memory end shows 7002 and nothing moves.
  void JumpToAddress(CCodeAddress address, BOOL moveCursor);
  // The source window's Disassembly: the address shown with the cursor on it.
  void ShowCodeAddress(DWORD address) override;
  // Code memory or the maps changed: the code end again, the caches written back and
  // dropped, a repaint.
  void UpdateView() override;
  void ApplyFont() override;
  void SetFrameRunning(BOOL running) override;
  void RestorePlacement(CNqBaseApp::dasmWinPlacement placement) override;
  // Writes record 13 of the project file; TRUE.
  int WriteProjectRecord(std::ostream& out) override;
  // The placement record of the window as it stands.
  CNqBaseApp::dasmWinPlacement Placement() const;

  void LayoutColumns();
  void SetHeading();
  void DrawCursor(BOOL draw);
  void DrawHighlight(BOOL draw);
  // The highlighted text (a find hit or a double-clicked word) at a text column of a line.
  void SetHighlight(const CString& text, int line, int column);

  int OnCreate() override;
  void OnInitialUpdate() override;
  void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
  void OnDraw(CDC* pDC) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar) override;
  void OnDestroy() override;

  // --- Keys, mouse and the context menu (DasmViewInput.cpp). Keys are ignored while the
  // target runs or steps; clicks that need the target do nothing while it is blocked.
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnLButtonUp(UINT flags, CPoint point) override;
  // The address column jumps, the object-code column opens the code change dialog on the
  // line's instruction, the text picks a word.
  void OnLButtonDblClk(UINT flags, CPoint point) override;
  void OnRButtonDown(UINT flags, CPoint point) override;
  void OnMouseMove(UINT flags, CPoint point) override;
  // One instruction a wheel message, whatever its delta.
  BOOL OnMouseWheel(UINT flags, short zDelta, CPoint point) override;
  void OnContextMenu(CWnd* pWnd, CPoint point) override;
  // POPUPDASM greyed for the cursor line; FALSE without the menu resource.
  BOOL BuildContextMenu(CMenu* menu);
  DasmMenuFacts ContextMenuFacts() const;
  BOOL IsDragging() const { return m_bLButtonDown; }
  int HorzChars() const { return m_nHorzChars; }
  int TextStart() const { return m_xText; }
  int CodeColumnStart() const { return m_xCode; }

  // --- Find (DasmViewFind.cpp): the disassembly windows share one request; the search
  // walks code memory line by line with "Finding matches" open and the messages pumped,
  // and one search runs at a time.
  void OnEditFind();
  void OnUpdateEditFind(CCmdUI* pCmdUI);
  void OnFindNext();
  void OnFindPrevious();
  void StartFind(const FindRequest& request);
  void FindString();
  static FindRequest& FindState();

  void OnJumpToAddress();
  void OnJumpToPcLine();
  void OnMoveToSourceWindow();
  void OnUpdateMoveToSourceWindow(CCmdUI* pCmdUI);
  void OnReplicateWindow();
  void OnProperties();
  void OnEditCopy();
  void OnUpdateEditCopy(CCmdUI* pCmdUI);
  // Watch, and Tool > Add watch item while this window is active: the highlighted text
  // (or an empty one) to the watch window, which opens when none is, as an assembler
  // expression.
  void OnWatch();

  // --- Breakpoints of the cursor line's address (DasmViewBreakpoints.cpp). The toggle
  // relies on its enable rule and the context menu for the run state.
  void OnToggleBreakpoint();
  void OnUpdateToggleBreakpoint(CCmdUI* pCmdUI);
  void OnValidateBreakpoint();
  void OnListBreakpoints();
  void OnClearExecutedBits();
  void OnUpdateClearExecutedBits(CCmdUI* pCmdUI);
  // --- Run control (DasmViewRun.cpp): the run and step commands go to the main frame
  // (one instruction a step); Execute to cursor and Change program counter work from the
  // cursor line's address.
  void OnExecute();
  void OnResetAndRun();
  void OnStepIn();
  void OnStepOver();
  void OnStepOut();
  void OnReset();
  void OnUpdateReset(CCmdUI* pCmdUI);
  void OnExecuteToCursor();
  void OnUpdateExecuteToCursor(CCmdUI* pCmdUI);
  void OnChangePc();
  // Change value (DasmViewChange.cpp): the highlighted text's object, the text taken as an
  // assembler expression before a C one.
  void OnChangeValue();

  // --- What the window shows, for the tests and the other windows.
  const std::vector<DasmLine>& Lines() const { return m_lines; }
  CCodeAddress LineAddress(int line) const;
  int TopWord() const { return m_nTopWord; }
  int CursorLine() const { return m_nCursorLine; }
  int ScrollPos() const { return m_nScrollPos; }
  int VisibleLines() const { return m_nVisibleLines; }
  int LineHeight() const { return m_nLineHeight; }
  int CharWidth() const { return m_cCharWidth; }
  int TotalHeight() const { return m_nTotalHeight; }
  int PageHeight() const { return m_nPageHeight; }
  BOOL ReadFailed() const { return m_bReadFailed; }
  BOOL HasHighlight() const { return m_bHighlight; }
  const CString& HighlightText() const { return m_strHighlight; }
  BYTE PcTraceMode() const { return m_nPcTraceMode; }
  int PlacementIndex() const { return m_nPlacementIndex; }
  CDasmStatusBar* Heading() const { return m_pHeading.get(); }
  int RepaintCount() const { return m_nRepaints; }

  // Properties.
  BOOL m_bShowAddress = TRUE;
  BOOL m_bShowCode = TRUE;
  BOOL m_bShowAttribute = TRUE;
  BOOL m_bVectorAsData = FALSE;
  BYTE m_nPcTraceMode = 1;
  BOOL m_bNoTraceOnForceBreak = FALSE;

  DECLARE_MESSAGE_MAP()

 private:
  bool createFont();
  void measureFont();
  void setScrollRange();
  // The top aligned to an instruction start, moved back so that the last page is full.
  CCodeAddress alignTop(DWORD word);
  void setScrollPosition(int position);
  void repaint();
  bool followsPc() const;
  DWORD pcLinear() const;
  bool blocked() const;
  void removeHighlight();
  CPoint documentPoint(CPoint client) const;
  // The label and instruction text of the cursor line as cells.
  CellLine cursorLineCells();
  void openContextMenu(POINT screen);
  void onColumnKey(UINT nChar);
  // The object-code column's double click: the area check, the warning, the dialog.
  void changeCodeAt(CCodeAddress address);
  FindLines findLines(bool backward, DWORD lowest, DWORD highest);

  CFont m_font;
  LOGFONT m_logFont;
  int m_nLineHeight = 16;
  int m_cCharWidth = 8;
  int m_nTopWord = 0;
  int m_nVisibleLines = 0;
  int m_nCodeWords = 0;
  int m_nClickLine = 0;
  int m_nCursorLine = 0;
  CCodeAddress m_TopAddress;
  CCodeAddress m_SecondAddress;
  CCodeAddress m_BottomAddress;
  int m_nTotalHeight = 0;
  int m_nMinScroll = 16;
  int m_nPageHeight = 0;
  int m_nScrollPos = 0;
  int m_nClientHeight = 0;
  int m_nClientWidth = 0;
  int m_nLeftChars = 1;  // the margin and the shown columns before the text, in characters
  int m_xText = 0;
  int m_xAddress = 0;
  int m_xCode = 0;
  int m_xAttribute = 0;
  int m_nHorzChars = 0;
  BOOL m_bHighlight = FALSE;
  int m_xHighlight = 0;
  int m_yHighlight = 0;
  CString m_strHighlight;
  int m_nPlacementIndex = -1;
  std::unique_ptr<CDasmStatusBar> m_pHeading;
  int m_nHighlightColumn = -1;
  std::vector<CCodeAddress> m_pLineAddress;  // one entry per drawn line, for any height
  std::vector<DasmLine> m_lines;
  DWORD m_dwCodeEnd = 0;
  BOOL m_bReadFailed = FALSE;
  int m_nRepaints = 0;
  BOOL m_bLButtonDown = FALSE;
  CPoint m_ptDragAnchor;
  CPoint m_ptLButtonDown;
  CPoint m_ptContextMenu;
  CString m_strFindLine;
  int m_nFindLineBytes = 2;
};
