// The source window's view: the lines of its CSourceDoc with up to three columns on the
// left (line number, breakpoint and executed marks, the line's first code address), the
// program counter's line in its own colours and the cursor line underlined; a heading bar
// on the frame names the columns. It scrolls by whole lines and follows the program
// counter by its trace mode when the documents update.
//
// What it shows is computed without drawing: Rows() gives the rows for the top line and
// the visible lines (what OnDraw then paints), so the window's behaviour is tested
// headless. Scroll positions are pixels, always whole lines.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "platform/ui/Dc.h"
#include "platform/ui/DocView.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ToolTip.h"
#include "shell/HeadingBars.h"
#include "shell/ManagedView.h"
#include "shell/NqBaseApp.h"
#include "source/CodeContextMenus.h"
#include "source/CodeFind.h"
#include "source/CodeSelection.h"
#include "source/SourceMapping.h"
#include "source/SourceTip.h"

class CSourceDoc;
class CCodeMemoryAccess;
class CDataMemoryAccess;
class CGeneralMemoryAccess;
class CPermBrkPointCollection;

// The mark icons of the program.
constexpr HICON kMarkNone = 228;
constexpr HICON kMarkBreakEnabled = 230;
constexpr HICON kMarkBreakDisabled = 232;
constexpr HICON kMarkExecuted = 249;

// One row as the window shows it.
struct SourceRow {
  int line = 0;              // 0-based
  CString number;            // "%05d" of the 1-based line
  bool hasCode = false;
  bool showsAddress = false;  // a line with code within the code end
  DWORD address = 0;          // the shown range's start
  CString addressText;        // " %01X:%04lXH"
  HICON breakMark = 0;        // 0 when the mark column is hidden or nothing is drawn
  HICON executedMark = 0;
  bool pcLine = false;
  bool cursor = false;
  CString text;               // tabs expanded
  std::string shown;          // what is drawn from the first column on
};

class CSourceView : public CView,
                    public CPlacedView<CNqBaseApp::sourceWinPlacement>,
                    public CCodeAddressView,
                    public CProjectRecordView,
                    public CFontView {
  DECLARE_DYNCREATE(CSourceView)
 public:
  CSourceView();
  ~CSourceView() override;

  CSourceDoc* GetDocument() const;

  // --- Model.
  std::vector<SourceRow> Rows();
  int GetTopLine() const { return m_nTopLine; }
  int GetCursorLine() const { return m_nCursorLine; }
  int GetCursorRow() const { return m_nCursorRow; }
  int GetVisibleLines() const { return m_nVisibleLines; }
  int GetScrollPosition() const { return m_yScrollPos; }
  int GetLineHeight() const { return m_nLineHeight; }
  int GetFirstColumn() const { return m_nFirstColumn; }
  void SetFirstColumn(int column) { m_nFirstColumn = column; }
  BYTE GetTraceMode() const { return m_nTraceMode; }
  int GetTabWidth() const { return m_nTabWidth; }
  CString GetHeadingText() const;
  CSourceStatusBar* GetHeadingBar() const { return m_pHeadingBar; }
  int TextStart() const { return m_xText; }

  // --- Framework.
  int OnCreate() override;
  void OnInitialUpdate() override;
  void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
  void OnDraw(CDC* pDC) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar) override;
  BOOL OnMouseWheel(UINT flags, short zDelta, CPoint point) override;
  void OnDestroy() override;

  void LayoutColumns();
  void SetColumnHeadings();
  void DrawCursor(BOOL show);
  // Drawing the highlight builds its tool tip text; removing it drops the text.
  void DrawHighlight(BOOL show);
  void ApplyFont() override;

  // --- Navigation.
  BOOL JumpToAddress(DWORD address, BOOL bShowMessage);
  // The disassembly window's Move to source window: the address's line, the cursor on it.
  void ShowCodeAddress(DWORD address) override;
  // Disassembly (32835): the cursor line's code in the disassembly window; disabled on a
  // line without code and while the target runs.
  void OnDisassembly();
  void OnUpdateDisassembly(CCmdUI* pCmdUI);
  // The code ranges of the cursor's line (empty: no code).
  std::vector<SourceRange> CursorLineRanges() const;
  void ScrollToLine(int line, BOOL bCentre, BOOL bSetCursor);
  void ShowFile(const CString& unit, const CString& file);
  void ReloadAfterProgramLoad();

  // --- Placements.
  CNqBaseApp::sourceWinPlacement MakePlacement() const;
  void RestorePlacement(CNqBaseApp::sourceWinPlacement placement) override;
  int WriteProjectRecord(std::ostream& out) override;

  // --- Commands.
  void OnJumpToPcLine();
  void OnJumpToLine();
  void OnJumpToAddress();
  void OnMoveToFile();
  void OnReplicateWindow();
  void OnProperties();
  void OnUpdateDisabled(CCmdUI* pCmdUI);
  void OnUpdateHeading(CCmdUI* pCmdUI);
  // The evaluator mode of a watch item taken from this window: assembler (3) without C
  // debug information or for an ".asm" file, else C (4).
  int WatchExpressionMode() const;
  // Watch, and Tool > Add watch item while this window is active: the highlighted text
  // (or an empty one) offered to the watch window, which opens when none is
  // (SourceViewWatch.cpp).
  void OnWatch();
  void OnUpdateWatch(CCmdUI* pCmdUI);

  // --- Breakpoints of the cursor line (SourceViewBreakpoints.cpp). The toggles do
  // nothing while the target runs or steps or the application is busy.
  void OnToggleBreakpoint();
  void OnUpdateToggleBreakpoint(CCmdUI* pCmdUI);
  void OnValidateBreakpoint();
  void OnListBreakpoints();
  void OnClearExecutedBits();
  void OnUpdateClearExecutedBits(CCmdUI* pCmdUI);
  // --- Run control (SourceViewRun.cpp): Execute, Reset and run and Reset go to the main
  // frame and bring this window to the front at the next stop; Step in and Step over
  // step by source line; Close active window is refused while this window steps.
  void OnExecute();
  void OnResetAndRun();
  void OnReset();
  void OnUpdateReset(CCmdUI* pCmdUI);
  void OnExecuteToCursor();
  void OnUpdateExecuteToCursor(CCmdUI* pCmdUI);
  void OnChangePc();
  // Change value (SourceViewChange.cpp): the highlighted text's object, the text taken as a
  // C expression before an assembler one.
  void OnChangeValue();
  void OnStepIn();
  void OnStepOver();
  void OnWindowCloseActive();
  void OnUpdateWindowCloseActive(CCmdUI* pCmdUI);

  // --- Keys, mouse, the context menu and Copy (SourceViewInput.cpp). Points are client
  // points; the handlers work in document coordinates.
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnLButtonUp(UINT flags, CPoint point) override;
  void OnLButtonDblClk(UINT flags, CPoint point) override;
  void OnRButtonDown(UINT flags, CPoint point) override;
  void OnMouseMove(UINT flags, CPoint point) override;
  // The point in screen coordinates; (-1, -1) from the keyboard opens the menu at the
  // client area's top-left corner.
  void OnContextMenu(CWnd* pWnd, CPoint point) override;
  void OnEditCopy();
  void OnUpdateEditCopy(CCmdUI* pCmdUI);
  // POPUPSRC greyed for the cursor line; FALSE without the menu resource.
  BOOL BuildContextMenu(CMenu* menu);
  SourceMenuFacts ContextMenuFacts() const;
  BOOL IsDragging() const { return m_bLButtonDown; }
  CPoint ContextMenuPoint() const { return m_ptContextMenu; }
  int CharWidth() const { return m_cxChar; }
  int VisibleColumns() const;

  // --- Find (SourceViewFind.cpp). The source windows share one request.
  void OnEditFind();
  void OnUpdateEditFind(CCmdUI* pCmdUI);
  void OnFindNext();
  void OnFindPrevious();
  void StartFind(const FindRequest& request);
  void FindString();
  static FindRequest& FindState();

  // --- The tool tip (SourceViewTip.cpp): the highlighted word's value while the mouse rests
  // on it and the target is stopped. The text is built when the highlight is drawn, when
  // the mouse comes onto it, and after the window was drawn again (the program counter or
  // the values may have moved); not at every move over it.
  void BuildToolTipText(const CString& text);
  // Where the tip reads: the application's objects unless a test sets its own.
  static inline CSourceTipSources* s_pTipSources = nullptr;
  const CString& TipText() const { return m_strTipText; }
  const CString& TipShown() const { return m_strTipShown; }
  CRect TipRect() const { return m_rcTip; }
  CToolTipCtrl& ToolTip() { return m_toolTip; }

  // The line the jump dialog gave; the window's own check follows (for the dialog's OK).
  void JumpToEnteredLine(int line);
  // Property values as the dialog edits them.
  struct Properties {
    BOOL showLineNumber, showAttribute, showAddress;
    int tabWidth;
    BYTE traceMode;
    BOOL noTraceOnForceBreak;
  };
  Properties GetProperties() const;
  void ApplyProperties(const Properties& p);

  // The highlight slot that find, selection and word picks fill.
  BOOL m_bHighlight = FALSE;
  int m_xHighlight = 0;
  int m_yHighlight = 0;
  CString m_strHighlight;
  BOOL m_bActivateOnUpdate = FALSE;
  int m_nFindColumn = -1;
  CString m_strFindLine;
  BOOL m_bSourceStep = FALSE;

  DECLARE_MESSAGE_MAP()

 private:
  CNqBaseApp& App() const;
  QuarnJ5& DbgInfo() const;
  bool IsActiveView() const;
  bool FollowsPc() const;
  void ResetForNewFile(bool keepCursor);
  void SetVerticalBar();
  void MoveTo(int position);
  void Redraw();
  HICON BreakMarkOf(const std::vector<SourceRange>& ranges) const;
  HICON ExecutedMarkOf(const std::vector<SourceRange>& ranges) const;
  void PaintRow(CDC& dc, const SourceRow& row, int y, int clientColumns);
  // The line's text as cells, with blanks after it for a drag past its end.
  CellLine CellsOfLine(int line, int blanks) const;
  CPoint DocumentPoint(CPoint client) const;
  void RemoveHighlight();
  void ShowHighlight(const CellSelection& selection);
  // Drops the characters of a highlight scrolled out on the left, for good.
  void CutScrolledHighlight();
  void OpenContextMenu(POINT screen);
  void OnColumnKey(UINT nChar, int total);
  void ShowInDisassembly(DWORD address);

  LOGFONT m_logFont;
  CFont m_font;
  int m_nLineHeight = 17;
  signed char m_cxChar = 8;
  int m_nTopLine = 0;
  int m_nVisibleLines = 0;
  int m_nTotalLines = 0;
  int m_nCursorLine = 0;
  int m_nCursorRow = 0;
  int m_nDocHeight = 0;
  int m_nScrollStep = 17;
  int m_nPageHeight = 0;
  int m_xScrollPos = 0;
  int m_yScrollPos = 0;
  int m_nFirstColumn = 0;
  BOOL m_bShowLineNumber = TRUE;
  BOOL m_bShowAttribute = TRUE;
  BOOL m_bShowAddress = TRUE;
  int m_xLineNumber = 0;
  int m_xAttribute = 0;
  int m_xAddress = 0;
  int m_xText = 0;
  int m_nPcLine = -1;
  int m_nMaxLineLength = 0;
  int m_nPlacementIndex = -1;
  CSourceStatusBar* m_pHeadingBar = nullptr;
  QuarnJ5* m_pDbgInfo = nullptr;
  CCodeMemoryAccess* m_pCodeMem = nullptr;
  CPermBrkPointCollection* m_pPermBrk = nullptr;
  CRegisterCommand* m_pRegisterCmd = nullptr;
  CExecutionCommand* m_pExecCmd = nullptr;
  CExecutedMemoryAccess* m_pEmuSystemCmd = nullptr;
  CGeneralMemoryAccess* m_pGeneralMem = nullptr;
  CDataMemoryAccess* m_pDataMem = nullptr;
  int m_nTabWidth = 8;
  CString m_strColumnPad;
  BYTE m_nTraceMode = 1;
  BOOL m_bNoTraceOnForceBreak = FALSE;
  // The mouse over the tool tip's rectangle: the text built when needed, the tip offered.
  void OfferToolTip(CPoint point);
  CToolTipCtrl m_toolTip;
  CString m_strTipWord;
  CString m_strTipText;
  CString m_strTipShown;
  CRect m_rcTip{0, 0, 0, 0};
  bool m_bTipStale = false;
  bool m_bMouseInTip = false;
  int m_cxClient = 0;
  int m_cyClient = 0;
  bool m_bToolTipMade = false;
  BOOL m_bLButtonDown = FALSE;
  CPoint m_ptDragAnchor;
  CPoint m_ptContextMenu;
};

// A new source window from the source template, shown and counted; null when the
// template could not make it.
CFrameWnd* OpenSourceWindow();
// Every open source view reloads its file after a program load that keeps the windows.
void ReloadOpenSourceViews();
