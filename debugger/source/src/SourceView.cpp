// The source view's creation, columns, rows and painting.
#include "source/SourceView.h"

#include <algorithm>
#include <cstdio>

#include "platform/ui/Font.h"
#include "platform/ui/TextView.h"
#include "source/SourceDoc.h"
#include "source/SourceText.h"
#include "target/BreakCollections.h"
#include "target/ExecutedMemoryAccess.h"
#include "target/ExecutionCommand.h"

// Sets up a source window, turns the document's lines into rows and paints them. OnCreate measures
// the font and builds the heading bar, and OnInitialUpdate then looks for a line to stand at. Each
// paint runs through OnDraw, which measures again on the real device context, derives the top line
// from the pixel scroll position, lets Rows gather text, addresses and marks, and hands each row
// to PaintRow. LayoutColumns sets the column positions the painting uses, so it must run again
// when the character width or the set of shown columns changes. Painting also refreshes state such
// as m_nPcLine and m_nMaxLineLength as a side effect.
IMPLEMENT_DYNCREATE(CSourceView, CView)

namespace {

constexpr int kFirstPageLines = 30;
constexpr UINT kHeadingBarId = 101;
constexpr UINT kHeadingPane = 1471;
// Column widths in characters. With all columns shown they take 6 + 5 + 9 = 20, or 18 where the
// device offers no executed marks.
constexpr int kLineNumberChars = 6, kMarkChars = 5, kMarkCharsNoExecuted = 3, kAddressChars = 9;

}  // namespace

BEGIN_MESSAGE_MAP(CSourceView, CView)
  ON_COMMAND(32832, OnJumpToPcLine)
  ON_COMMAND(32834, OnJumpToLine)
  ON_COMMAND(32833, OnJumpToAddress)
  ON_COMMAND(32838, OnMoveToFile)
  ON_COMMAND(32840, OnReplicateWindow)
  ON_COMMAND(32820, OnReplicateWindow)
  ON_COMMAND(32841, OnProperties)
  ON_COMMAND(32835, OnDisassembly)
  ON_UPDATE_COMMAND_UI(32835, OnUpdateDisassembly)
  ON_COMMAND(32839, OnWatch)
  ON_UPDATE_COMMAND_UI(32839, OnUpdateWatch)
  ON_COMMAND(32827, OnWatch)
  ON_UPDATE_COMMAND_UI(kHeadingPane, OnUpdateHeading)
  // Breakpoints and run control.
  ON_COMMAND(32809, OnToggleBreakpoint)
  ON_UPDATE_COMMAND_UI(32809, OnUpdateToggleBreakpoint)
  ON_COMMAND(32836, OnToggleBreakpoint)
  ON_COMMAND(33011, OnValidateBreakpoint)
  ON_COMMAND(32837, OnListBreakpoints)
  ON_COMMAND(32988, OnClearExecutedBits)
  ON_UPDATE_COMMAND_UI(32988, OnUpdateClearExecutedBits)
  ON_COMMAND(32802, OnExecute)
  ON_COMMAND(32805, OnResetAndRun)
  ON_COMMAND(32799, OnReset)
  ON_UPDATE_COMMAND_UI(32799, OnUpdateReset)
  ON_COMMAND(32804, OnExecuteToCursor)
  ON_UPDATE_COMMAND_UI(32804, OnUpdateExecuteToCursor)
  ON_COMMAND(32831, OnExecuteToCursor)
  ON_COMMAND(33008, OnChangePc)
  ON_COMMAND(33009, OnChangeValue)
  ON_COMMAND(32807, OnStepIn)
  ON_COMMAND(32806, OnStepOver)
  ON_COMMAND(32818, OnWindowCloseActive)
  ON_UPDATE_COMMAND_UI(32818, OnUpdateWindowCloseActive)
  // Copy and find.
  ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
  ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateEditCopy)
  ON_COMMAND(kEditFindCommand, OnEditFind)
  ON_UPDATE_COMMAND_UI(kEditFindCommand, OnUpdateEditFind)
  ON_COMMAND(kFindNextCommand, OnFindNext)
  ON_COMMAND(kFindPreviousCommand, OnFindPrevious)
END_MESSAGE_MAP()

CSourceView::CSourceView() {
  CNqBaseApp& app = App();
  // The attribute column starts hidden only when a debug mode is set and its hardware break limit
  // is 0.
  m_bShowAttribute = !(app.m_nDebugMode != 0 && app.m_nHwBreakLimit == 0);
  // A window opened while none is counted gets trace mode 1, any further one gets 2.
  m_nTraceMode = g_nSourceWindows == 0 ? 1 : 2;
  m_pDbgInfo = &app.m_DbgInfo;
  m_pCodeMem = app.m_pCodeMem;
  m_pRegisterCmd = app.m_pRegisterCmd;
  m_pExecCmd = app.m_pExecCmd;
  m_pPermBrk = CExecutionCommand::GetPermBrkPoint();
  m_pEmuSystemCmd = app.m_pEmuSystemCmd;
  m_pGeneralMem = app.m_pGeneralMem;
  m_pDataMem = app.m_pDataMem;
}

CSourceView::~CSourceView() {
  if (g_nSourceWindows > 0) --g_nSourceWindows;
  delete m_pHeadingBar;
}

CNqBaseApp& CSourceView::App() const { return *GetNqBaseApp(); }
QuarnJ5& CSourceView::DbgInfo() const { return *m_pDbgInfo; }
CSourceDoc* CSourceView::GetDocument() const { return static_cast<CSourceDoc*>(CView::GetDocument()); }

void CSourceView::OnUpdateDisabled(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }

// The heading pane keeps its text through the bar's idle updates.
void CSourceView::OnUpdateHeading(CCmdUI* pCmdUI) {
  pCmdUI->Enable(TRUE);
  pCmdUI->SetText(GetHeadingText());
}

int CSourceView::OnCreate() {
  m_logFont = App().GetFontSource();
  if (!m_font.CreateFontIndirect(&m_logFont)) return -1;
  CDC dc;
  dc.SelectObject(&m_font);
  TEXTMETRIC tm;
  dc.GetTextMetrics(&tm);
  // Never below 1, because the width serves as a divisor when the client width is turned into
  // columns.
  m_cxChar = static_cast<signed char>(std::max<LONG>(1, dc.GetTextExtent("a").cx));
  // The extra pixel is the bottom line of each row, which OnDraw fills itself and where it draws
  // the cursor underline.
  m_nLineHeight = static_cast<int>(tm.tmHeight) + 1;
  m_nScrollStep = m_nLineHeight;
  m_xScrollPos = m_yScrollPos = m_nFirstColumn = 0;
  const int lines = GetDocument() ? GetDocument()->GetTotalLines() : 0;
  m_nDocHeight = lines * m_nLineHeight;
  // Only a document of more than 30 lines gets a page height. With 17-pixel lines, 100 lines give
  // a document height of 1700 and a page of 510; 20 lines give a page of 0.
  m_nPageHeight = m_nDocHeight > kFirstPageLines * m_nLineHeight ? kFirstPageLines * m_nLineHeight : 0;
  SetVerticalBar();
  if (auto* child = dynamic_cast<CMDIChildWnd*>(GetParentFrame())) {
    const RECT rect{0, 0, 600, kFirstPageLines * m_nLineHeight};
    child->MoveWindow(rect);
  }
  m_nTotalLines = lines;
  LayoutColumns();
  if (CFrameWnd* frame = GetParentFrame()) {
    m_pHeadingBar = new CSourceStatusBar;
    if (m_pHeadingBar->CreateEx(frame, 0, WS_CHILD | WS_VISIBLE | CBRS_TOP, kHeadingBarId)) {
      const UINT pane = kHeadingPane;
      m_pHeadingBar->SetIndicators(&pane, 1);
      // The pane's id is also the command id the message map ties to OnUpdateHeading, so the two
      // must stay equal for the heading to keep its text.
      m_pHeadingBar->SetPaneInfo(0, kHeadingPane, SBPS_NORMAL, 1000);
      m_pHeadingBar->SetFont(m_logFont);
    }
    SetColumnHeadings();
  }
  return 0;
}

void CSourceView::OnInitialUpdate() {
  CView::OnInitialUpdate();
  m_nDocHeight = (GetDocument() ? GetDocument()->GetTotalLines() : 0) * m_nLineHeight;
  // The flag keeps a repeated initial update from creating the tip twice. The callback reads
  // m_strTipShown when it is called, so later changes of the text show without a new tip.
  if (!m_bToolTipMade) {
    m_toolTip.Create(this, [this](CPoint) { return m_strTipShown; });
    m_bToolTipMade = true;
  }
  m_strTipShown.Empty();
  if (CFrameWnd* frame = GetParentFrame(); frame && GetDocument()) frame->SetWindowText(GetDocument()->GetTitle());
  // A new window stands at the line its document was chosen for: the program counter's,
  // else that of "_main".
  DWORD address = 0;
  // The program counter wins only if it can be read and its line is found; otherwise address is
  // filled again with that of main. FALSE keeps a failed jump from showing a message.
  if (!(ReadPcLinear(m_pRegisterCmd, &address) && JumpToAddress(address, FALSE)) && FindMainAddress(DbgInfo(), &address))
    JumpToAddress(address, FALSE);
}

// Places the shown columns from left to right after a margin of one character. With 8-pixel
// characters and everything shown, line numbers stand at 8, marks at 56, addresses at 96 and text
// at 168. A hidden column keeps its old position, so its x may be used only while the column is
// shown.
void CSourceView::LayoutColumns() {
  const int w = m_cxChar;
  int x = w;
  if (m_bShowLineNumber) {
    m_xLineNumber = x;
    x += kLineNumberChars * w;
  }
  if (m_bShowAttribute) {
    m_xAttribute = x;
    x += (App().m_bHasExecutedMemory ? kMarkChars : kMarkCharsNoExecuted) * w;
  }
  if (m_bShowAddress) {
    m_xAddress = x;
    x += kAddressChars * w;
  }
  m_xText = x;
}

// One string serves all columns, so the parts must follow the order in which LayoutColumns places
// them.
CString CSourceView::GetHeadingText() const {
  CString text;
  if (m_bShowLineNumber) text += "  Line";
  if (m_bShowAttribute) text += App().m_bHasExecutedMemory ? " BP IE" : " BP";
  if (m_bShowAddress) text += " Address";
  return text;
}

void CSourceView::SetColumnHeadings() {
  if (!m_pHeadingBar) return;
  m_pHeadingBar->SetPaneText(0, GetHeadingText());
}

// Gives one mark for all breakpoints on the line: a single enabled one outweighs any number of
// disabled ones.
HICON CSourceView::BreakMarkOf(const std::vector<SourceRange>& ranges) const {
  if (!m_pPermBrk) return kMarkNone;
  bool found = false, enabled = false;
  for (POSITION pos = m_pPermBrk->GetHeadPosition(); pos;) {
    const CPermBrkPointNode& node = m_pPermBrk->GetNext(pos);
    const DWORD address = node.m_Address.GetLinear();
    for (const SourceRange& r : ranges) {
      // In a closed range only even offsets from its start count: with a start of 0x100, a
      // breakpoint at 0x102 marks the line and one at 0x103 does not. A range without a known end
      // is matched at its start alone.
      const bool hit = r.end == kOpenRangeEnd ? address == r.start : r.Holds(address) && (address - r.start) % 2 == 0;
      if (!hit) continue;
      found = true;
      enabled = enabled || node.IsEnabled();
    }
  }
  return !found ? kMarkNone : enabled ? kMarkBreakEnabled : kMarkBreakDisabled;
}

HICON CSourceView::ExecutedMarkOf(const std::vector<SourceRange>& ranges) const {
  const CNqBaseApp& app = App();
  // While the target runs or steps the emulator is not asked, and the line shows no mark.
  if (app.m_bRunning || app.m_bStepping || !m_pEmuSystemCmd) return kMarkNone;
  bool executed = false;
  for (const SourceRange& r : ranges) {
    CByteCell cell;
    m_pEmuSystemCmd->ReadCodeWithPrefix(CCodeAddress(r.start), cell);
    if (!m_pEmuSystemCmd->IsOk()) executed = false;
    else if (cell.m_nValue) executed = true;
  }
  return executed ? kMarkExecuted : kMarkNone;
}

std::vector<SourceRow> CSourceView::Rows() {
  std::vector<SourceRow> rows;
  CSourceDoc* doc = GetDocument();
  if (!doc) return rows;
  const int total = doc->GetTotalLines();
  DWORD pc = 0;
  const bool havePc = ReadPcLinear(m_pRegisterCmd, &pc);
  const CString unit = doc->GetUnitName(), file = doc->GetFileName();
  const SourceEncoding encoding = CurrentSourceEncoding();
  const bool ieOffered = App().m_bHasExecutedMemory;
  // Takes one line more than fits completely, so that a partly visible line at the bottom is
  // painted too.
  for (int r = 0, line = m_nTopLine; line < m_nTopLine + m_nVisibleLines + 1 && line < total; ++r, ++line) {
    SourceRow row;
    row.line = line;
    char number[16];
    std::snprintf(number, sizeof number, "%05d", line + 1);
    row.number = number;
    // Document lines count from 0 and the debug information from 1, hence the added 1.
    const std::vector<SourceRange> ranges = FindLineRanges(DbgInfo(), unit, file, line + 1);
    row.hasCode = !ranges.empty();
    DWORD lastStart = 0;
    for (size_t k = 0; k < ranges.size(); ++k) {
      lastStart = ranges[k].start;
      // The first range gives the address unless a closed range holds the program counter. With
      // ranges starting at 0x200 and 0x340 and the counter inside the second, the row shows 0x340
      // and is marked as the counter's line.
      if (k == 0) row.address = ranges[k].start;
      if (havePc && ranges[k].end != kOpenRangeEnd && ranges[k].Holds(pc)) {
        row.address = ranges[k].start;
        row.pcLine = true;
        break;
      }
    }
    // The last range looked at decides: if it starts beyond the end of code, the row shows neither
    // address nor marks, though hasCode stays true.
    row.showsAddress = row.hasCode && lastStart <= g_dwCodeEnd;
    if (row.showsAddress) {
      char text[24];
      // The upper part is the segment: 0x1234 becomes " 0:1234H" and 0x12345 becomes " 1:2345H",
      // eight characters in a column of nine.
      std::snprintf(text, sizeof text, " %01X:%04lXH", static_cast<unsigned>(row.address >> 16),
                    static_cast<unsigned long>(row.address & 0xFFFF));
      row.addressText = text;
      if (m_bShowAttribute) {
        row.breakMark = BreakMarkOf(ranges);
        if (ieOffered) row.executedMark = ExecutedMarkOf(ranges);
      }
    }
    doc->GetLine(line, m_nTabWidth, row.text);
    const auto chars = SplitSourceChars(row.text.str(), encoding);
    // Measured on the whole line, before the horizontal scroll cuts it, but only over the lines
    // gathered for this paint.
    m_nMaxLineLength = std::max(m_nMaxLineLength, static_cast<int>(chars.size()));
    // A line that ends left of the first shown column leaves row.shown empty.
    if (static_cast<size_t>(m_nFirstColumn) < chars.size())
      row.shown = SourceDisplayText(row.text.str(), chars, static_cast<size_t>(m_nFirstColumn), encoding);
    row.cursor = r == m_nCursorRow;
    if (row.pcLine) m_nPcLine = line;
    rows.push_back(std::move(row));
  }
  return rows;
}

void CSourceView::PaintRow(CDC& dc, const SourceRow& row, int y, int clientColumns) {
  CNqBaseApp& app = App();
  const CString blanks(std::string(static_cast<size_t>(clientColumns), ' '));
  dc.SetBkColor(row.pcLine ? app.GetColorSrcPcBack() : app.GetColorSrcBack());
  dc.SetTextColor(row.pcLine ? app.GetColorSrcPcChar() : app.GetColorSrcChar());
  // The blanks overwrite what an earlier paint left to the right of the text.
  dc.TextOut(m_xText, y, CString(row.shown) + blanks);
  dc.SetBkColor(app.GetColorSrcAtrBack());
  // The pad gives the columns their background and must come before the numbers and marks, which
  // it would otherwise cover.
  dc.TextOut(0, y, m_strColumnPad);
  dc.SetTextColor(app.GetColorSrcAtrChar());
  if (m_bShowLineNumber) dc.TextOut(m_xLineNumber, y, row.number);
  if (row.showsAddress) {
    if (m_bShowAddress) dc.TextOut(m_xAddress, y, row.addressText);
    if (m_bShowAttribute) {
      dc.DrawIcon(m_xAttribute, y, row.breakMark);
      if (app.m_bHasExecutedMemory) dc.DrawIcon(m_xAttribute + 3 * m_cxChar, y, row.executedMark);
    }
  }
}

void CSourceView::OnDraw(CDC* pDC) {
  // What the window shows may have changed: the tip reads its value again when next offered.
  m_bTipStale = true;
  // This font lives only for the paint, so the previous one is selected back before it is
  // destroyed.
  CFont font;
  if (!font.CreateFontIndirect(&m_logFont)) return;
  CFont* previous = pDC->SelectObject(&font);
  if (!previous) return;
  // The real device context's metrics decide the line height and character width.
  TEXTMETRIC tm;
  pDC->GetTextMetrics(&tm);
  const int height = static_cast<int>(tm.tmHeight) + 1;
  const auto width = static_cast<signed char>(std::max<LONG>(1, pDC->GetTextExtent("a").cx));
  if (height != m_nLineHeight || width != m_cxChar) {
    m_nLineHeight = m_nScrollStep = height;
    m_cxChar = width;
    LayoutColumns();
    m_yScrollPos = m_nTopLine * m_nLineHeight;
    m_nDocHeight = (GetDocument() ? GetDocument()->GetTotalLines() : 0) * m_nLineHeight;
    OnSize(0, m_cxClient, m_cyClient);
  }
  CNqBaseApp& app = App();
  m_nTopLine = m_yScrollPos / m_nLineHeight;
  m_nVisibleLines = m_cyClient / m_nLineHeight;
  m_nTotalLines = GetDocument() ? GetDocument()->GetTotalLines() : 0;
  // Brings the cursor row back into a window that has become smaller: with 20 visible rows, row 25
  // becomes 19.
  if (m_nCursorRow > m_nVisibleLines) m_nCursorRow = std::max(0, m_nVisibleLines - 1);
  // Drops the part of a line left over by the division, so that rows start on whole lines: at 16
  // pixels, position 165 becomes 160.
  m_yScrollPos = m_nTopLine * m_nLineHeight;
  int padChars = 0;
  if (m_bShowLineNumber) padChars += kLineNumberChars;
  if (m_bShowAttribute) padChars += app.m_bHasExecutedMemory ? kMarkChars : kMarkCharsNoExecuted;
  if (m_bShowAddress) padChars += kAddressChars;
  m_strColumnPad = CString(std::string(static_cast<size_t>(padChars), ' '));
  m_nMaxLineLength = 0;
  // Reset before Rows runs, which sets it again only if the counter's line is among the rows; -1
  // therefore means it is not in the window.
  m_nPcLine = -1;
  const int clientColumns = std::min(300, m_cxClient / std::max<int>(1, m_cxChar));
  const int padWidth = padChars * m_cxChar;
  pDC->SetBkMode(OPAQUE);
  const std::vector<SourceRow> rows = Rows();
  int r = 0;
  for (const SourceRow& row : rows) {
    const int y = r * m_nLineHeight;
    PaintRow(*pDC, row, y, clientColumns);
    // Text covers one pixel less than the row's height, so this line is filled separately, and the
    // cursor's colour goes on last.
    const int last = y + m_nLineHeight - 1;
    pDC->FillSolidRect(0, last, padWidth, 1, app.GetColorSrcAtrBack());
    pDC->FillSolidRect(padWidth, last, 2000 - padWidth, 1, app.GetColorSrcBack());
    if (row.cursor) pDC->FillSolidRect(0, last, 2000, 1, app.GetColorSrcCursor());
    ++r;
  }
  // Rows below the end of the file are painted blank, or text from an earlier paint would remain
  // there.
  for (; r <= m_nVisibleLines; ++r) {
    const int y = r * m_nLineHeight;
    pDC->SetBkColor(app.GetColorSrcAtrBack());
    pDC->TextOut(0, y, m_strColumnPad);
    pDC->SetBkColor(app.GetColorSrcBack());
    pDC->SetTextColor(app.GetColorSrcChar());
    pDC->TextOut(m_xText, y, CString(std::string(static_cast<size_t>(clientColumns), ' ')));
    const int last = y + m_nLineHeight - 1;
    pDC->FillSolidRect(0, last, padWidth, 1, app.GetColorSrcAtrBack());
    pDC->FillSolidRect(padWidth, last, 2000 - padWidth, 1, app.GetColorSrcBack());
  }
  if (m_bHighlight) {
    CutScrolledHighlight();
    pDC->SetBkColor(app.GetColorSrcChar());
    pDC->SetTextColor(app.GetColorSrcBack());
    const std::string& bytes = m_strHighlight.str();
    const SourceEncoding encoding = CurrentSourceEncoding();
    // The highlight is kept in document positions, so both scroll offsets are taken off here.
    pDC->TextOut(m_xHighlight - m_cxChar * m_nFirstColumn, m_yHighlight - m_yScrollPos,
                 CString(SourceDisplayText(bytes, SplitSourceChars(bytes, encoding), 0, encoding)));
  }
  pDC->SelectObject(previous);
}

// The cursor underline is drawn with the rest of the row at the next paint; removing or
// drawing it only asks for that paint (the toolkit paints the canvas as a whole).
void CSourceView::DrawCursor(BOOL) { Invalidate(FALSE); }

