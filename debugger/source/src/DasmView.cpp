// Scroll model: the position is in pixels, one line height per 16-bit code word, so
// position p shows word p / line height at the top. A line of an n-word instruction
// takes n scroll lines; every move therefore ends on a word that the document aligns to
// an instruction start, and the position is always top word x line height after drawing.
#include "source/DasmView.h"

#include <algorithm>

#include "frame/MainFrame.h"
#include "frame/ViewFrames.h"
#include "frame/ViewManagement.h"
#include "platform/Text.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Keys.h"
#include "platform/ui/PagedScroll.h"
#include "platform/ui/TextView.h"
#include "resources/VexoStrings.h"
#include "shell/DclLimits.h"
#include "shell/ProjectRecord.h"
#include "source/DasmDialogs.h"
#include "source/DasmPlacement.h"
#include "target/CodeMemoryAccess.h"
#include "target/GeneralMemoryAccess.h"
#include "target/RegisterCommand.h"

IMPLEMENT_DYNCREATE(CDasmView, CView)

namespace {

constexpr UINT kJumpToAddress = 32844;
constexpr UINT kJumpToPcLine = 32845;
constexpr UINT kMoveToSourceWindow = 32846;
constexpr UINT kWatch = 32852;
constexpr UINT kToolAddWatchItem = 32827;
constexpr UINT kReplicateWindow = 32853;
constexpr UINT kWindowReplicate = 32820;
constexpr UINT kProperties = 32854;
constexpr UINT kExecuteToCursor = 32842;
constexpr UINT kToggleBreakpoint = 32848;
constexpr UINT kChangeValue = 33010;
constexpr UINT kHeadingId = 101;
constexpr int kFirstPageLines = 26;
constexpr int kFrameColumns = 60;
constexpr int kMaxTextChars = 300;
constexpr UINT kErrorBox = MB_ICONSTOP | MB_SYSTEMMODAL;
constexpr UINT kNoHelp = static_cast<UINT>(-1);

CNqBaseApp& app() { return *GetNqBaseApp(); }

CString tail(const CString& text, int from) {
  // An offset at or past the end gives an empty string, and the result is cut at 300 characters.
  // The offset must not be negative, since it is cast to an unsigned index.
  const std::string& s = text.str();
  if (from >= static_cast<int>(s.size())) return {};
  return CString(s.substr(static_cast<size_t>(from), kMaxTextChars));
}

}  // namespace

// Some handlers serve two command ids, such as kReplicateWindow and kWindowReplicate, or kWatch
// and kToolAddWatchItem, so a change to one of them affects both commands.
BEGIN_MESSAGE_MAP(CDasmView, CView)
  ON_COMMAND(kJumpToAddress, OnJumpToAddress)
  ON_COMMAND(kJumpToPcLine, OnJumpToPcLine)
  ON_COMMAND(kMoveToSourceWindow, OnMoveToSourceWindow)
  ON_UPDATE_COMMAND_UI(kMoveToSourceWindow, OnUpdateMoveToSourceWindow)
  ON_COMMAND(kReplicateWindow, OnReplicateWindow)
  ON_COMMAND(kWindowReplicate, OnReplicateWindow)
  ON_COMMAND(kProperties, OnProperties)
  ON_COMMAND(kWatch, OnWatch)
  ON_COMMAND(kToolAddWatchItem, OnWatch)
  ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
  ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateEditCopy)
  // Breakpoints and run control.
  ON_COMMAND(32809, OnToggleBreakpoint)
  ON_UPDATE_COMMAND_UI(32809, OnUpdateToggleBreakpoint)
  ON_COMMAND(kToggleBreakpoint, OnToggleBreakpoint)
  ON_COMMAND(33012, OnValidateBreakpoint)
  ON_COMMAND(32849, OnListBreakpoints)
  ON_COMMAND(32986, OnClearExecutedBits)
  ON_UPDATE_COMMAND_UI(32986, OnUpdateClearExecutedBits)
  ON_COMMAND(32802, OnExecute)
  ON_COMMAND(32805, OnResetAndRun)
  ON_COMMAND(32807, OnStepIn)
  ON_COMMAND(32806, OnStepOver)
  ON_COMMAND(32808, OnStepOut)
  ON_COMMAND(32799, OnReset)
  ON_UPDATE_COMMAND_UI(32799, OnUpdateReset)
  ON_COMMAND(32804, OnExecuteToCursor)
  ON_UPDATE_COMMAND_UI(32804, OnUpdateExecuteToCursor)
  ON_COMMAND(kExecuteToCursor, OnExecuteToCursor)
  ON_COMMAND(32843, OnChangePc)
  ON_COMMAND(kChangeValue, OnChangeValue)
  // Find.
  ON_COMMAND(kEditFindCommand, OnEditFind)
  ON_UPDATE_COMMAND_UI(kEditFindCommand, OnUpdateEditFind)
  ON_COMMAND(kFindNextCommand, OnFindNext)
  ON_COMMAND(kFindPreviousCommand, OnFindPrevious)
END_MESSAGE_MAP()

CDasmView::CDasmView() {
  if (app().m_nDebugMode != 0 && app().m_nHwBreakLimit == 0) m_bShowAttribute = FALSE;
  m_dwCodeEnd = DasmCodeEnd();
}

CDasmView::~CDasmView() {
  // Counts down only if the window exists. When the last one goes, the serial returns to 0 and the
  // next window's title has no number again.
  if (IsWindow() && g_nDasmWindows > 0 && --g_nDasmWindows == 0) g_nDasmSerial = 0;
}

// --- Font and layout.

bool CDasmView::createFont() {
  // The description is kept as a member because the heading bar is given the same font.
  m_logFont = app().GetFontDasm();
  return m_font.CreateFontIndirect(&m_logFont);
}

void CDasmView::measureFont() {
  CDC dc;
  dc.SelectObject(&m_font);
  TEXTMETRIC tm;
  dc.GetTextMetrics(&tm);
  m_cCharWidth = static_cast<int>(std::max<LONG>(1, dc.GetTextExtent("a").cx));
  // The extra pixel is the row at the bottom of each line where OnDraw puts the cursor. Both sizes
  // are at least 1 because they are used as divisors.
  m_nLineHeight = static_cast<int>(std::max<LONG>(1, tm.tmHeight)) + 1;
  m_nMinScroll = m_nLineHeight;
}

void CDasmView::LayoutColumns() {
  // The highlight's x position was computed from the old text column, so it cannot outlive a new
  // layout.
  removeHighlight();
  // Column starts in characters; a hidden column takes no place.
  int x = 1;
  // Example with every column shown and executed memory present: address at character 1,
  // attributes at 9, code at 15, text at 25. Without the address the attributes move to 1 and the
  // text to 17.
  auto place = [&](BOOL shown, int& at, int width) {
    if (!shown) return;
    at = x * m_cCharWidth;
    x += width;
  };
  place(m_bShowAddress, m_xAddress, 8);
  place(m_bShowAttribute, m_xAttribute, app().m_bHasExecutedMemory ? 6 : 3);
  place(m_bShowCode, m_xCode, 10);
  m_nLeftChars = x;
  m_xText = x * m_cCharWidth;
}

void CDasmView::SetHeading() {
  if (!m_pHeading) return;
  CString text;
  if (m_bShowAddress) text += " Address";
  if (m_bShowAttribute) text += app().m_bHasExecutedMemory ? " BP IE" : " BP";
  // With all columns shown, the pieces are 8, 6 and 11 characters long, which puts the last word
  // at character 25, where LayoutColumns starts the text.
  if (m_bShowCode) text += " Code      ";
  text += "Instruction";
  m_pHeading->SetPaneInfo(0, 0, SBPS_NORMAL, 1000);
  m_pHeading->SetPaneText(0, text);
}

// --- Scroll range and position.

void CDasmView::setScrollRange() {
  m_dwCodeEnd = DasmCodeEnd();
  // The code end is the last address, hence the added 1: 0xFFFF gives 32768 words.
  m_nCodeWords = static_cast<int>((m_dwCodeEnd + 1) / 2);
  m_nTotalHeight = m_nCodeWords * m_nLineHeight;
  // When everything fits, the page height of 0 also tells OnDraw to leave the scroll bar's
  // position alone.
  if (m_nClientHeight >= m_nTotalHeight) {
    m_nPageHeight = 0;
    m_nScrollPos = 0;
  } else {
    // Rounded down to whole lines: 430 pixels with 17-pixel lines give a page of 425. The clamp
    // then pulls the position back if the code range has shrunk.
    m_nPageHeight = m_nClientHeight / m_nLineHeight * m_nLineHeight;
    m_nScrollPos = std::clamp(m_nScrollPos, 0, m_nTotalHeight - m_nPageHeight);
  }
  SetPagedVerticalBar(*this, m_nTotalHeight, m_nPageHeight, m_nScrollPos);
}

// Position and top word are set together so that they agree; the bar is moved but nothing is
// redrawn, which is left to the caller.
void CDasmView::setScrollPosition(int position) {
  m_nScrollPos = position;
  m_nTopWord = position / m_nLineHeight;
  LockWindowUpdate();
  SetScrollPos(SB_VERT, position);
  UnlockWindowUpdate();
}

CCodeAddress CDasmView::alignTop(DWORD word) {
  CDasmDoc* doc = GetDocument();
  CCodeAddress top;
  doc->AlignToInstruction(word, top, m_bVectorAsData);
  // Near the end of the code the top moves back until the page is full: with 26 visible lines and
  // only 20 left, it steps back 6 instructions.
  const int lines = doc->LinesForward(m_nVisibleLines, top);
  if (lines < m_nVisibleLines) doc->StepBackward(top, top, m_nVisibleLines - lines);
  // Only the top address and word change here. Callers must derive the scroll position from them,
  // or the bar and the text would disagree.
  m_TopAddress = top;
  m_nTopWord = static_cast<int>(top.GetLinear() / 2);
  return top;
}

void CDasmView::repaint() {
  ++m_nRepaints;
  RepaintNow(*this);
}

// --- Creation, size and updates.

int CDasmView::OnCreate() {
  if (!createFont()) return -1;
  // Must come before the range is set, because every height below is a multiple of the line
  // height.
  measureFont();
  m_nScrollPos = 0;
  m_nHorzChars = 0;
  m_dwCodeEnd = DasmCodeEnd();
  m_nCodeWords = static_cast<int>((m_dwCodeEnd + 1) / 2);
  m_nTotalHeight = m_nCodeWords * m_nLineHeight;
  // Stands in for the real client height until the first OnSize.
  m_nClientHeight = kFirstPageLines * m_nLineHeight;
  setScrollRange();
  if (CFrameWnd* frame = GetParentFrame()) {
    WINDOWPLACEMENT wp;
    frame->GetWindowPlacement(&wp);
    wp.rcNormalPosition = {0, 0, kFrameColumns * m_cCharWidth, kFirstPageLines * m_nLineHeight};
    frame->SetWindowPlacement(&wp);
    m_pHeading = std::make_unique<CDasmStatusBar>();
    if (m_pHeading->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, kHeadingId)) {
      const UINT pane = 0;
      m_pHeading->SetIndicators(&pane, 1);
      m_pHeading->SetFont(m_logFont);
    } else {
      // Without a bar the window still works; later uses of the heading test the pointer first.
      m_pHeading.reset();
    }
  }
  m_nVisibleLines = m_nClientHeight / m_nLineHeight;
  LayoutColumns();
  SetHeading();
  return 0;
}

void CDasmView::OnInitialUpdate() {
  if (CDasmDoc* doc = GetDocument()) doc->SetTitleWithProgram(g_strProgramName);
  CView::OnInitialUpdate();
  m_nTotalHeight = m_nCodeWords * m_nLineHeight;
}

void CDasmView::OnSize(UINT, int cx, int cy) {
  m_nClientWidth = cx;
  m_nClientHeight = cy;
  m_nVisibleLines = cy / m_nLineHeight;
  setScrollRange();
}

DWORD CDasmView::pcLinear() const {
  CPcAddress pc;
  // A missing register object or a failed read gives 0, which callers cannot tell from a real PC
  // of 0.
  if (!app().m_pRegisterCmd || !app().m_pRegisterCmd->GetPC(pc).IsOk()) return 0;
  return pc.GetLinear();
}

// Mode 2 never follows the PC, mode 0 only while this is the active MDI child's view, and other
// values do so whether active or not. A forced break with its option set, or a run that is just
// starting, suppresses following in all modes.
bool CDasmView::followsPc() const {
  if (m_nPcTraceMode == 2) return false;
  if (m_nPcTraceMode == 0) {
    auto* main = dynamic_cast<CMDIFrameWnd*>(app().m_pMainWnd);
    CMDIChildWnd* child = main ? main->MDIGetActive() : nullptr;
    if (!child || child->GetActiveView() != this) return false;
  }
  if (app().m_bForcedBreak && m_bNoTraceOnForceBreak) return false;
  return !app().m_bRunStarting;
}

void CDasmView::OnUpdate(CView*, LPARAM hint, CObject*) {
  // Written memory needs only fresh contents; the title and the position stay as they are.
  if (hint == kHintCodeMemoryWritten) return UpdateView();
  // A program load updates every window document: the title follows the program.
  if (CDasmDoc* doc = GetDocument()) doc->SetTitleWithProgram(g_strProgramName);
  removeHighlight();
  setScrollRange();
  // Lets the next drawing try memory again after an earlier failure.
  m_bReadFailed = FALSE;
  if (!followsPc()) return repaint();
  const DWORD pc = pcLinear();
  // Leaves out the partly visible last line, so a PC there still causes a jump, and keeps the
  // search within the stored addresses when fewer lines were drawn.
  const int shown = std::min<int>(m_nVisibleLines, static_cast<int>(m_pLineAddress.size()));
  const bool visible = std::any_of(m_pLineAddress.begin(), m_pLineAddress.begin() + shown,
                                   [pc](const CCodeAddress& a) { return a.GetLinear() == pc; });
  // A visible PC is redrawn in place without scrolling. One past the code end is not passed on,
  // since JumpToAddress would open an error box at every update.
  if (visible || pc > m_dwCodeEnd) return repaint();
  JumpToAddress(CCodeAddress(pc), TRUE);
}

void CDasmView::UpdateView() {
  removeHighlight();
  setScrollRange();
  if (CCodeMemoryAccess* code = app().m_pCodeMem) {
    // Writing through comes before dropping the cache, so that changes still held there are not
    // lost and the repaint reads memory again.
    code->WriteThrough();
    code->InvalidateCache();
  }
  if (CGeneralMemoryAccess* general = app().m_pGeneralMem) {
    general->WriteThrough();
    general->InvalidateCache();
  }
  repaint();
}

void CDasmView::ApplyFont() {
  if (!createFont()) return;
  measureFont();
  if (m_pHeading) m_pHeading->SetFont(m_logFont);
  removeHighlight();
  m_bReadFailed = FALSE;
  // The old position was in pixels of the old line height and means nothing with the new font, so
  // the window returns to the top.
  m_nScrollPos = 0;
  setScrollRange();
  m_nTopWord = m_nScrollPos / m_nLineHeight;
  m_nVisibleLines = m_nClientHeight / m_nLineHeight;
  LayoutColumns();
  SetHeading();
  repaint();
}

// --- Drawing.

void CDasmView::OnDraw(CDC* pDC) {
  CFont font;
  LOGFONT lf = app().GetFontDasm();
  if (!font.CreateFontIndirect(&lf)) return;
  CFont* previous = pDC->SelectObject(&font);
  if (!previous) return;
  TEXTMETRIC tm;
  pDC->GetTextMetrics(&tm);
  const int charWidth = static_cast<int>(std::max<LONG>(1, pDC->GetTextExtent("a").cx));
  const int lineHeight = static_cast<int>(std::max<LONG>(1, tm.tmHeight)) + 1;
  // The word at the top is kept rather than the pixel position: 1700 with 17-pixel lines is word
  // 100, which becomes 2000 with 20-pixel lines.
  if (charWidth != m_cCharWidth || lineHeight != m_nLineHeight) {
    // The screen's metrics differ from the ones measured at creation.
    const int word = m_nScrollPos / m_nLineHeight;
    m_cCharWidth = charWidth;
    m_nLineHeight = m_nMinScroll = lineHeight;
    m_nScrollPos = word * lineHeight;
    LayoutColumns();
    setScrollRange();
  }
  CNqBaseApp& a = app();
  m_nTopWord = m_nScrollPos / m_nLineHeight;
  m_nVisibleLines = m_nClientHeight / m_nLineHeight;
  m_dwCodeEnd = DasmCodeEnd();
  m_nCodeWords = static_cast<int>((m_dwCodeEnd + 1) / 2);
  const DWORD pc = pcLinear();
  // May change m_nTopWord, so the scroll position is computed again below: if word 5 is the
  // operand of an instruction at word 4, the page starts at 4 and the position becomes 4 line
  // heights.
  alignTop(static_cast<DWORD>(m_nTopWord));
  if (m_nCursorLine > m_nVisibleLines) m_nCursorLine = std::max(0, m_nVisibleLines - 1);
  m_nScrollPos = m_nTopWord * m_nLineHeight;
  if (GetScrollPos(SB_VERT) != m_nScrollPos && m_nPageHeight) SetScrollPos(SB_VERT, m_nScrollPos);

  const int marginChars = m_nLeftChars;
  const CString margin(std::string(static_cast<size_t>(marginChars), ' '));

  DasmPageRequest request;
  request.top = m_TopAddress;
  request.topWord = m_nTopWord;
  request.visibleLines = m_nVisibleLines;
  request.codeWords = m_nCodeWords;
  request.codeEnd = m_dwCodeEnd;
  // Enough trailing blanks to reach the right edge even when scrolled sideways, so each line
  // paints over whatever was there before.
  request.pad = m_nClientWidth / m_cCharWidth + m_nHorzChars;
  request.showCode = m_bShowCode;
  request.showAttribute = m_bShowAttribute;
  request.vectorAsData = m_bVectorAsData;
  request.pc = CCodeAddress(pc);
  // m_bReadFailed is passed by reference and outlives this drawing; OnUpdate and ApplyFont clear
  // it.
  DasmPage page = BuildDasmPage(*GetDocument(), request, m_bReadFailed);
  m_lines = std::move(page.lines);
  m_SecondAddress = page.second;
  m_BottomAddress = page.bottom;
  // Filled again below with one entry per drawn row, so that an index into it is a row number for
  // LineAddress and OnUpdate.
  m_pLineAddress.clear();

  pDC->SetBkMode(OPAQUE);
  for (size_t i = 0; i < m_lines.size(); ++i) {
    const DasmLine& line = m_lines[i];
    const int y = static_cast<int>(i) * m_nLineHeight;
    m_pLineAddress.push_back(line.address);
    pDC->SetBkColor(a.GetColorDasmAtrBack());
    pDC->SetTextColor(a.GetColorDasmAtrChar());
    pDC->TextOut(0, y, margin);
    if (m_bShowAddress)
      pDC->TextOut(m_xAddress, y,
                   CString(platform::format("%02X:%04X", line.address.m_nSegment,
                                            static_cast<unsigned>(line.address.m_dwOffset))));
    if (m_bShowAttribute) {
      // The blank icon draws nothing over the column's background.
      if (line.breakIcon && line.breakIcon != kDasmIconBlank) pDC->DrawIcon(m_xAttribute, y, line.breakIcon);
      if (line.executedIcon && line.executedIcon != kDasmIconBlank)
        pDC->DrawIcon(m_xAttribute + 3 * m_cCharWidth, y, line.executedIcon);
    }
    if (m_bShowCode) pDC->TextOut(m_xCode, y, line.code);
    pDC->SetBkColor(line.pc ? a.GetColorDasmPcBack() : a.GetColorDasmBack());
    pDC->SetTextColor(line.pc ? a.GetColorDasmPcChar() : a.GetColorDasmLabelChar());
    // Label and text scroll sideways as one string. With a 6-character label, an offset of 4 shows
    // its last 2 characters and starts the text 2 columns in; an offset of 8 hides the label and
    // drops the first 2 characters of the text.
    const int labelLength = line.label.GetLength();
    pDC->TextOut(m_xText, y, tail(line.label, m_nHorzChars));
    if (!line.pc) pDC->SetTextColor(a.GetColorDasmChar());
    pDC->TextOut(m_xText + std::max(0, labelLength - m_nHorzChars) * m_cCharWidth, y,
                 tail(line.text, std::max(0, m_nHorzChars - labelLength)));
    // The spare pixel row is painted in the background colours on every line, which also erases a
    // cursor drawn there earlier; the cursor line is then drawn over it.
    const int bottom = y + m_nLineHeight - 1;
    CPen left(PS_SOLID, 1, a.GetColorDasmAtrBack()), right(PS_SOLID, 1, a.GetColorDasmBack());
    CPen* old = pDC->SelectObject(&left);
    pDC->MoveTo(0, bottom);
    pDC->LineTo(marginChars * m_cCharWidth, bottom);
    pDC->SelectObject(&right);
    pDC->LineTo(2000, bottom);
    if (static_cast<int>(i) == m_nCursorLine) {
      CPen cursor(PS_SOLID, 1, a.GetColorDasmCursor());
      pDC->SelectObject(&cursor);
      pDC->MoveTo(0, bottom);
      pDC->LineTo(2000, bottom);
    }
    pDC->SelectObject(old);
  }
  // Blanks below the last line, over what an earlier drawing left there.
  const int below = static_cast<int>(m_lines.size()) * m_nLineHeight;
  pDC->SetBkColor(a.GetColorDasmBack());
  pDC->FillSolidRect(0, below, std::max(m_nClientWidth, 1), std::max(0, m_nClientHeight - below) + m_nLineHeight,
                     a.GetColorDasmBack());
  if (m_bHighlight) {
    pDC->SetBkColor(a.GetColorDasmChar());
    pDC->SetTextColor(a.GetColorDasmBack());
    // The highlight keeps its unscrolled column, so the sideways offset is taken off here.
    int x = m_xHighlight - m_cCharWidth * m_nHorzChars;
    CString text = m_strHighlight;
    if (x < m_xText) {
      // Scrolled left of the text column: those characters are not shown.
      const int hidden = (m_xText - x + m_cCharWidth - 1) / m_cCharWidth;
      // The count rounds up: a start 16 pixels left of the column with 8-pixel characters hides
      // (16 + 7) / 8 = 2 of them, and the rest begins at the column. A highlight that is wholly
      // hidden becomes an empty string.
      text = tail(text, hidden);
      x += hidden * m_cCharWidth;
    }
    pDC->TextOut(x, m_yHighlight - m_nScrollPos, text);
  }
  // The local font must leave the device context before it is destroyed at the end of this method.
  pDC->SelectObject(previous);
}

void CDasmView::DrawCursor(BOOL) { repaint(); }

void CDasmView::DrawHighlight(BOOL) { repaint(); }

void CDasmView::removeHighlight() {
  // The column is reset even without a highlight, but only a visible one costs a repaint.
  m_nHighlightColumn = -1;
  if (!m_bHighlight) return;
  m_bHighlight = FALSE;
  DrawHighlight(FALSE);
}

void CDasmView::SetHighlight(const CString& text, int line, int column) {
  m_strHighlight = text;
  m_xHighlight = m_xText + column * m_cCharWidth;
  // Stored in scroll coordinates, so OnDraw subtracts the current position to find the row.
  m_yHighlight = m_nScrollPos + line * m_nLineHeight;
  m_nHighlightColumn = column;
  // An empty text switches the highlight off.
  m_bHighlight = !text.IsEmpty();
  DrawHighlight(TRUE);
}

// Any line without a stored address, including all of them before the first drawing, falls back to
// the top address.
CCodeAddress CDasmView::LineAddress(int line) const {
  return line >= 0 && line < static_cast<int>(m_pLineAddress.size()) ? m_pLineAddress[static_cast<size_t>(line)]
                                                                       : m_TopAddress;
}

// --- Scrolling.

bool CDasmView::blocked() const { return app().m_bRunning || app().m_bStepping || app().m_bBusy; }

void CDasmView::OnVScroll(UINT code, UINT, CScrollBar*) {
  CNqBaseApp& a = app();
  if (a.m_bRunning || a.m_bStepping) return;
  // Marks the program busy while memory is read for the move. Every way out from here must clear
  // it, including the early return of the thumb case.
  a.m_bBusy = TRUE;
  removeHighlight();
  CDasmDoc* doc = GetDocument();
  const int maxPos = m_nTotalHeight - m_nPageHeight;
  const int old = m_nScrollPos;
  const int lh = m_nLineHeight;
  int target = old;
  switch (code) {
    case SB_LINEUP:
      // Bytes become words, and words become line heights: a 4-byte instruction above the top
      // moves the page by two lines, 34 pixels at 17 each.
      if (old > 0) target = std::max(0, old - doc->PrevInstructionBytes(m_TopAddress) / 2 * lh);
      break;
    case SB_LINEDOWN:
      if (old < maxPos && m_BottomAddress.GetLinear() <= m_dwCodeEnd) {
        target = std::min(maxPos, old + doc->InstructionBytes(m_TopAddress) / 2 * lh);
        // A move of less than one line is dropped, so the position stays put.
        if (target - old < m_nMinScroll) target = old;
      }
      break;
    case SB_PAGEUP:
      // Adds up the instructions just above the top, so the old top line ends up right below the
      // new page unless the start of the code is reached.
      if (old > 0) target = std::max(0, old - doc->BytesBackward(m_nVisibleLines, m_TopAddress) / 2 * lh);
      break;
    case SB_PAGEDOWN:
      if (old < maxPos) {
        // The distance is the size of the next page's instructions, counted from the address after
        // the last full line.
        target = std::min(maxPos, old + doc->BytesForward(m_nVisibleLines, m_BottomAddress) / 2 * lh);
        if (target - old < m_nMinScroll) target = old;
      }
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
      SCROLLINFO info;
      // The track position is asked for because the scroll message itself carries only 16 bits,
      // while 32768 words at 17 pixels already need 557056.
      GetScrollInfo(SB_VERT, &info, SIF_ALL);
      // Aligned before the target is computed, so dragging also stops on an instruction start.
      const CCodeAddress top = alignTop(static_cast<DWORD>(info.nTrackPos / lh));
      target = static_cast<int>(top.GetLinear() / 2) * lh;
      setScrollPosition(target);
      ScrollWindow(0, old - target);
      repaint();
      a.m_bBusy = FALSE;
      return;
    }
    default: break;
  }
  // Cuts the target to whole lines, as the position must stay a multiple of the line height.
  target = target / lh * lh;
  if (target != old) {
    setScrollPosition(target);
    LockWindowUpdate();
    ScrollWindow(0, old - target);
    UnlockWindowUpdate();
    repaint();
  }
  a.m_bBusy = FALSE;
}

// --- Navigation and commands.

void CDasmView::JumpToAddress(CCodeAddress address, BOOL moveCursor) {
  removeHighlight();
  if (address.GetLinear() > DasmCodeEnd()) {
    app().ShowMessageId(IDS_ADDRESS_OUT_OF_RANGE, kErrorBox, kNoHelp);
    return;
  }
  // Odd addresses fall back to their word: 0x1235 becomes 0x1234.
  address.m_dwOffset &= ~DWORD{1};
  const DWORD word = address.GetLinear() / 2;
  const DWORD half = static_cast<DWORD>(std::max(0, m_nVisibleLines / 2));
  // Puts the target near the middle: word 0x100 with 26 visible lines asks for top word 0xF3. A
  // word within the first half page becomes the top itself.
  const CCodeAddress top = alignTop(word > half ? word - half : word);
  setScrollPosition(static_cast<int>(top.GetLinear() / 2) * m_nLineHeight);
  // The row is counted in lines from the aligned top, because instructions of several words make
  // it smaller than the distance in words.
  if (moveCursor) m_nCursorLine = GetDocument()->CountLines(top, address, m_bVectorAsData);
  repaint();
}

void CDasmView::OnJumpToAddress() {
  CDasmJumpDialog dialog;
  if (dialog.DoModal() == IDOK) JumpToAddress(dialog.m_Address, TRUE);
}

void CDasmView::OnJumpToPcLine() {
  const DWORD pc = pcLinear();
  if (pc > m_dwCodeEnd) {
    app().ShowMessageId(IDS_PC_OUTSIDE_DISPLAY, kErrorBox, kNoHelp);
    return;
  }
  JumpToAddress(CCodeAddress(pc), TRUE);
}

// The cursor line's address in the first source window, opened first when none is (the
// saved source placements are dropped then).
void CDasmView::OnMoveToSourceWindow() {
  CNqBaseApp& a = app();
  if (!a.m_bDebugInfoLoaded) return;
  if (g_nSourceWindows == 0) {
    a.m_WinPlacements.source.RemoveAll();
    if (!OpenTemplateWindow(a, g_pSourceTemplate)) return;
    // Counted only once the window has really opened.
    ++g_nSourceWindows;
  }
  if (auto* source = dynamic_cast<CCodeAddressView*>(ActivateFirstViewOf(g_pSourceTemplate)))
    source->ShowCodeAddress(LineAddress(m_nCursorLine).GetLinear());
}

void CDasmView::OnUpdateMoveToSourceWindow(CCmdUI* pCmdUI) { pCmdUI->Enable(app().m_bDebugInfoLoaded != 0); }

void CDasmView::OnWatch() {
  // The handler is optional, and without a highlight it receives an empty string.
  if (CMainFrame::s_addWatchItem) CMainFrame::s_addWatchItem(m_bHighlight ? m_strHighlight : CString(), EXP_MODE_ASM);
}

void CDasmView::ShowCodeAddress(DWORD address) { JumpToAddress(CCodeAddress(address), TRUE); }

void CDasmView::OnReplicateWindow() {
  CView* view = OpenReplicaWindow(g_pDasmTemplate, static_cast<UINT>(app().m_nFrameResourceId));
  if (!view) return;
  ++g_nDasmWindows;
  ++g_nDasmSerial;
  auto* replica = dynamic_cast<CDasmView*>(view);
  if (!replica) return;
  CNqBaseApp::dasmWinPlacement placement = Placement();
  OffsetReplicaPlacement(placement.wp);
  // The copy does not follow the PC, so it keeps showing its own place while the first window
  // moves.
  placement.nPcTraceMode = 2;
  replica->RestorePlacement(placement);
}

void CDasmView::OnProperties() {
  CDasmPropertyDialog dialog;
  // The dialog works on copies, so cancelling leaves the view unchanged.
  dialog.m_bShowAddress = m_bShowAddress;
  dialog.m_bShowAttribute = m_bShowAttribute;
  dialog.m_bShowCode = m_bShowCode;
  dialog.m_bVectorAsData = m_bVectorAsData;
  dialog.m_nPcTraceMode = m_nPcTraceMode;
  dialog.m_bNoTraceOnForceBreak = m_bNoTraceOnForceBreak;
  if (dialog.DoModal() != IDOK) return;
  removeHighlight();
  m_bShowAddress = dialog.m_bShowAddress;
  m_bShowAttribute = dialog.m_bShowAttribute;
  m_bShowCode = dialog.m_bShowCode;
  m_bVectorAsData = dialog.m_bVectorAsData;
  m_nPcTraceMode = static_cast<BYTE>(dialog.m_nPcTraceMode);
  m_bNoTraceOnForceBreak = dialog.m_bNoTraceOnForceBreak;
  // The column positions depend on the flags just copied, so they must be worked out before the
  // repaint.
  LayoutColumns();
  SetHeading();
  repaint();
}

void CDasmView::OnEditCopy() {
  if (m_bHighlight) CopyTextToClipboard(m_strHighlight);
}

void CDasmView::OnUpdateEditCopy(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bHighlight); }

void CDasmView::SetFrameRunning(BOOL running) { SetFrameRunningStyle(*this, running); }

// --- Placements.

CNqBaseApp::dasmWinPlacement CDasmView::Placement() const {
  CNqBaseApp::dasmWinPlacement p;
  if (CFrameWnd* frame = GetParentFrame()) frame->GetWindowPlacement(&p.wp);
  p.nTopWord = m_nTopWord;
  p.nCursorLine = m_nCursorLine;
  p.nScrollPos = m_nScrollPos;
  p.nPlacementIndex = m_nPlacementIndex;
  // Flags are stored as exactly 1 or 0, since RestorePlacement accepts only 1 as set.
  p.bShowAddress = m_bShowAddress ? 1 : 0;
  p.bShowCode = m_bShowCode ? 1 : 0;
  p.bShowAttribute = m_bShowAttribute ? 1 : 0;
  p.bVectorAsData = m_bVectorAsData ? 1 : 0;
  p.nPcTraceMode = m_nPcTraceMode;
  p.bNoTraceOnForceBreak = m_bNoTraceOnForceBreak ? 1 : 0;
  return p;
}

void CDasmView::OnDestroy() {
  CView::OnDestroy();
  CNqBaseApp& a = app();
  // Emptying the list first leaves one entry: the placement of the window destroyed last.
  a.m_WinPlacements.dasm.RemoveAll();
  a.AddDasmWinPlacement(Placement());
}

void CDasmView::RestorePlacement(CNqBaseApp::dasmWinPlacement p) {
  if (CFrameWnd* frame = GetParentFrame()) frame->SetWindowPlacement(&p.wp);
  m_nTopWord = p.nTopWord;
  m_nCursorLine = p.nCursorLine;
  m_nScrollPos = p.nScrollPos;
  m_nPlacementIndex = p.nPlacementIndex;
  m_bShowAddress = p.bShowAddress == 1;
  m_bShowCode = p.bShowCode == 1;
  m_bShowAttribute = p.bShowAttribute == 1;
  m_bVectorAsData = p.bVectorAsData == 1;
  m_nPcTraceMode = p.nPcTraceMode;
  m_bNoTraceOnForceBreak = p.bNoTraceOnForceBreak == 1;
  // The negative test comes first because the cast would turn such a value into a huge one. With a
  // code end of 0xFFFF, top word 0x8000 gives 0x10000, and the window starts at 0 instead.
  if (p.nTopWord < 0 || static_cast<DWORD>(p.nTopWord) * 2 > m_dwCodeEnd) {
    m_nTopWord = m_nCursorLine = m_nScrollPos = 0;
  }
  // This derives m_nTopWord again from the pixel position, so nScrollPos decides where the window
  // opens and the saved top word serves for the range check.
  setScrollPosition(m_nScrollPos);
  LayoutColumns();
  SetHeading();
  repaint();
}

// The leading :: in the call is needed, as the plain name would find this member instead of the
// free function. The record holds the window's state at the moment of saving.
int CDasmView::WriteProjectRecord(std::ostream& out) {
  ::WriteProjectRecord(out, kDasmRecordType, DasmRecordFields(Placement()));
  return 1;
}
