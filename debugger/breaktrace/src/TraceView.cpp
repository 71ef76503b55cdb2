// The trace window's creation, updates, painting and scrolling.
#include "breaktrace/TraceView.h"

#include <algorithm>
#include <cstdlib>

#include "breaktrace/TraceSource.h"
#include "platform/ui/Dc.h"
#include "platform/ui/PagedScroll.h"

// Lays the document's trace records out as rows of m_nLineHeight pixels and keeps the scroll
// position in pixels, so record numbers and positions convert by multiplying or dividing by that
// height. OnCreate() measures the font first, because the later methods divide by the results.
// OnUpdate() and ApplyFont() rebuild the state in one order: record count, total height, scroll
// range, selected record, repaint. Scroll messages go through a step function to scrollBy(), and
// OnDraw() derives the first record from the position again.
IMPLEMENT_DYNCREATE(CTraceView, CView)

BEGIN_MESSAGE_MAP(CTraceView, CView)
  ON_COMMAND(CTraceView::ID_TRACE_JUMP, OnTraceJump)
  ON_COMMAND(CTraceView::ID_TRACE_LINK_SOURCE, OnTraceLinkSource)
  ON_UPDATE_COMMAND_UI(CTraceView::ID_TRACE_LINK_SOURCE, OnUpdateTraceLinkSource)
  ON_COMMAND(CTraceView::ID_TRACE_LINK_DASM, OnTraceLinkDisassembly)
  ON_COMMAND(CTraceView::ID_TRACE_CLEAR, OnTraceClear)
  ON_UPDATE_COMMAND_UI(CTraceView::ID_TRACE_CLEAR, OnUpdateTraceClear)
  ON_COMMAND(CTraceView::ID_TRACE_SEARCH, OnTraceSearch)
  ON_COMMAND(CTraceView::ID_TRACE_SAVE, OnTraceSave)
  ON_UPDATE_COMMAND_UI(CTraceView::ID_TRACE_SAVE, OnUpdateTraceSave)
  ON_COMMAND(CTraceView::ID_TRACE_REPLICATE, OnWindowReplicate)
  ON_COMMAND(CTraceView::ID_TRACE_PROPERTIES, OnTraceProperties)
  ON_COMMAND(CTraceView::ID_WINDOW_REPLICATE, OnWindowReplicate)
  ON_COMMAND(CTraceView::ID_EDIT_FIND_TRACE, OnTraceSearch)
  ON_UPDATE_COMMAND_UI(CTraceView::ID_EDIT_FIND_TRACE, OnUpdateEditFind)
  ON_UPDATE_COMMAND_UI(CTraceView::kHeadingPaneId, OnUpdateHeading)
END_MESSAGE_MAP()

namespace {

constexpr int kFirstPage = 400;
constexpr int kFrameWidth = 500;
constexpr int kUnderlineEnd = 2000;

CNqBaseApp& app() { return *GetNqBaseApp(); }

}  // namespace

// A new window starts in source mode when debug information is loaded, otherwise in disassembly
// mode.
CTraceView::CTraceView() { m_bDisassembly = app().m_bDebugInfoLoaded ? 0 : 1; }

// The serial number starts over once the last counted window is gone; a view without a window
// leaves both globals alone.
CTraceView::~CTraceView() {
  if (!IsWindow() || g_nTraceWindows <= 0) return;
  if (--g_nTraceWindows == 0) g_nTraceSerial = 0;
}

bool CTraceView::blocked() const { return app().m_bRunning || app().m_bStepping || app().m_bBusy; }

void CTraceView::setScrollBar() { SetPagedVerticalBar(*this, m_nScrollMax, m_nPageHeight, m_nScrollPos); }

void CTraceView::repaint() {
  ++m_nRepaints;
  RepaintNow(*this);
}

int CTraceView::OnCreate() {
  const LOGFONT font = app().GetFontTrace();
  if (!m_fontView.CreateFontIndirect(&font) || !m_fontHeader.CreateFontIndirect(&font)) return -1;
  // A negative lfHeight gets one extra pixel: -13 gives 14, 13 gives 13. The lower bound of 1
  // keeps the divisions by the line height valid for a height of 0.
  m_nLineHeight = std::max(1, static_cast<int>(std::abs(font.lfHeight)) + (font.lfHeight < 0 ? 1 : 0));
  CDC dc;
  dc.SelectObject(&m_fontView);
  // The width is stored in a signed char, hence the upper bound of 127; the lower bound matters
  // because OnDraw() divides by it.
  m_nCharWidth = static_cast<signed char>(std::clamp<LONG>(dc.GetTextExtent("a").cx, 1, 127));
  m_nLineStep = m_nLineHeight;
  m_nScrollPos = 0;
  m_nTotalHeight = static_cast<int>(GetDocument() ? GetDocument()->GetRecordCount() : 0) * m_nLineHeight;
  // The first layout assumes a client height of kFirstPage. With 50 records of 14 pixels the total
  // is 700, so the range is 700 and the page 400; 20 records make 280 and leave nothing to scroll.
  if (m_nTotalHeight > kFirstPage) {
    m_nScrollMax = m_nTotalHeight;
    m_nPageHeight = kFirstPage;
    m_nScrollPos = std::min(m_nScrollPos, m_nTotalHeight - kFirstPage);
  } else {
    m_nScrollMax = m_nPageHeight = m_nScrollPos = 0;
  }
  m_nClientHeight = kFirstPage;
  setScrollBar();
  if (CFrameWnd* frame = GetParentFrame()) {
    if (auto* child = dynamic_cast<CMDIChildWnd*>(frame)) child->MoveWindow(RECT{0, 0, kFrameWidth, kFirstPage});
    m_heading.Create(frame, 0x50002800, kHeadingBarId);
    m_heading.SetFont(font);
    if (GetDocument()) frame->SetWindowText(GetDocument()->GetTitle());
  }
  UpdateHeader();
  return 0;
}

void CTraceView::UpdateHeader() {
  const UINT pane = kHeadingPaneId;
  m_heading.SetIndicators(&pane, 1);
  m_heading.SetPaneInfo(0, kHeadingPaneId, 0x100, 1000);
  m_heading.SetPaneText(0, m_bDisassembly ? " Loc    PC     PSW(CZSOMHE) RAM Adr Data Probe  Disassembly"
                                          : " Loc    PC     PSW(CZSOMHE) RAM Adr Data Probe  Source");
}

void CTraceView::OnInitialUpdate() {
  CView::OnInitialUpdate();
  m_nSourceColumn = kSourceColumn;
  m_nTotalHeight = static_cast<int>(GetDocument()->GetRecordCount()) * m_nLineHeight;
}

// The scroll range for a client height: nothing to scroll when everything fits.
void CTraceView::scrollRange(int height) {
  // The page is rounded down to whole rows, which keeps the largest position on a row boundary.
  // With 50 rows of 14 pixels and a height of 400, the page is 392 and the largest position 700 -
  // 392 = 308, which is row 22.
  if (height >= m_nTotalHeight) {
    m_nPageHeight = m_nScrollPos = m_nScrollMax = 0;
  } else {
    m_nScrollMax = m_nTotalHeight;
    m_nPageHeight = height / m_nLineHeight * m_nLineHeight;
    m_nScrollPos = std::min(m_nScrollPos, m_nTotalHeight - m_nPageHeight);
  }
  setScrollBar();
}

// The last record selected, scrolled into view when not all records fit.
void CTraceView::selectLastRecord() {
  // Callers bring m_nRecordCount, m_nVisibleLines and the scroll range up to date first, because
  // all three decide the result here.
  if (m_nRecordCount == 0) {
    m_nSelectedRecord = 0;
    m_nCursorLine = 0;
    return;
  }
  const DWORD last = m_nRecordCount - 1;
  if (m_nVisibleLines >= m_nRecordCount) {
    m_nSelectedRecord = last;
    m_nCursorLine = static_cast<int>(last);
    return;
  }
  m_nScrollPos = std::min(static_cast<int>(GetDocument()->LineToRecord(last)) * m_nLineHeight,
                          m_nTotalHeight - m_nPageHeight);
  SetScrollPos(SB_VERT, m_nScrollPos);
  m_nFirstRecord = static_cast<DWORD>(m_nScrollPos / m_nLineHeight);
  m_nSelectedRecord = last;
  m_nCursorLine = static_cast<int>(m_nSelectedRecord - m_nFirstRecord);
}

void CTraceView::OnUpdate(CView*, LPARAM, CObject*) {
  CTraceDoc* doc = GetDocument();
  m_nRecordCount = doc->GetRecordCount();
  m_nTotalHeight = static_cast<int>(m_nRecordCount) * m_nLineHeight;
  doc->ReopenSourceFile();
  m_nSelectedRecord = 0;
  m_nCursorLine = 0;
  // The page comes from the client height again: a window opened on an empty trace has
  // none to keep.
  scrollRange(clientHeight());
  // Must be set before selectLastRecord(), which compares it with the record count to tell whether
  // all rows fit.
  m_nVisibleLines = static_cast<DWORD>(clientHeight() / m_nLineHeight);
  DrawCursor(0);
  selectLastRecord();
  // OnDraw() sets this flag on a failed read and leaves it set for later paints, so new data has
  // to clear it.
  m_bReadFailed = FALSE;
  repaint();
  DrawCursor(1);
}

COLORREF CTraceView::colourOf(TraceColour colour) const {
  switch (colour) {
    case TraceColour::Location: return app().GetColorTraceLocChar();
    case TraceColour::Change: return app().GetColorTraceChangeChar();
    case TraceColour::Source: return app().GetColorTraceSrcChar();
    case TraceColour::Text: break;
  }
  return app().GetColorTraceChar();
}

// A run's cell is a character column, so the fixed character width turns it into a pixel position.
void CTraceView::drawRow(CDC* pDC, const TraceRowPaint& paint, int y) {
  for (const TraceRun& run : paint.runs) {
    pDC->SetTextColor(colourOf(run.colour));
    pDC->TextOut(run.cell * m_nCharWidth, y, run.text.c_str());
  }
}

void CTraceView::OnDraw(CDC* pDC) {
  CTraceDoc* doc = GetDocument();
  CFont* previous = pDC->SelectObject(&m_fontView);
  m_nFirstRecord = static_cast<DWORD>(m_nScrollPos / m_nLineHeight);
  m_nVisibleLines = static_cast<DWORD>(clientHeight() / m_nLineHeight);
  // A negative cursor line turns into a huge DWORD in this comparison, so it is corrected as well.
  // A line equal to m_nVisibleLines stays, since that is the partly visible row at the bottom.
  if (static_cast<DWORD>(m_nCursorLine) > m_nVisibleLines)
    m_nCursorLine = std::max(0, static_cast<int>(m_nVisibleLines) - 1);
  m_nScrollPos = static_cast<int>(m_nFirstRecord) * m_nLineHeight;
  const COLORREF back = app().GetColorTraceBack();
  pDC->SetBkColor(back);
  pDC->SetBkMode(OPAQUE);
  const bool w27 = app().m_nCoreFamily == 5;
  const bool simulator = app().m_nIceType == 4;
  const int blanks = clientWidth() / m_nCharWidth;
  CString location, row;
  DWORD interrupt = 0;
  std::string above;
  // The first painted row still needs the text of the record above it, although that record is out
  // of view. The text stays empty at record 0 and after an interrupt record.
  if (m_nFirstRecord != 0) {
    doc->FormatRecordRow(m_nFirstRecord - 1, location, row, interrupt, m_bReadFailed);
    above = interrupt ? std::string() : row.str();
  }
  m_painted.clear();
  int k = 0;
  // The <= paints one row more than fits whole: 400 pixels at 14 per row hold 28 rows, and the
  // 29th fills the remaining 8 pixels.
  for (DWORD i = m_nFirstRecord; i <= m_nFirstRecord + m_nVisibleLines && i < m_nRecordCount; ++i, ++k) {
    const int y = k * m_nLineHeight;
    if (!doc->FormatRecordRow(i, location, row, interrupt, m_bReadFailed)) m_bReadFailed = TRUE;
    TraceRowInput input{location.str(), row.str(), interrupt != 0, doc->GetRecordSourceText(i, m_bDisassembly).str(),
                        w27, simulator, blanks, m_nSourceColumn};
    TraceRowPaint paint = TraceRowRuns(input, &above);
    drawRow(pDC, paint, y);
    if (paint.underlined) {
      const bool cursor = k == m_nCursorLine && m_bCursorShown && m_nSelectedRecord < m_nRecordCount;
      // Rows without the cursor get the line in the background colour, which wipes an underline
      // left by an earlier paint; Invalidate(FALSE) does not erase the window first.
      CPen pen(PS_SOLID, 1, cursor ? app().GetColorTraceCursor() : back);
      CPen* oldPen = pDC->SelectObject(&pen);
      pDC->MoveTo(0, y + m_nLineHeight - 1);
      pDC->LineTo(kUnderlineEnd, y + m_nLineHeight - 1);
      // The old pen goes back before the local pen is destroyed at the end of this block.
      pDC->SelectObject(oldPen);
    }
    m_painted.push_back(std::move(paint));
  }
  pDC->SetTextColor(back);
  // With the OPAQUE mode set above, spaces fill their cells with the background colour and so
  // cover old text below the last record.
  const CString blankRow(std::string(static_cast<std::size_t>(std::max(0, blanks)), ' '));
  for (int y = k * m_nLineHeight; y < clientHeight(); y += m_nLineHeight) pDC->TextOut(0, y, blankRow);
  if (previous) pDC->SelectObject(previous);
}

// Draws nothing itself: it sets the flag that OnDraw() reads for the underline and asks for a
// paint. With no document, or with pointer and overflow both 0, the flag keeps its value.
void CTraceView::DrawCursor(int show) {
  if (app().m_bRunning || app().m_bStepping || app().m_bBusy) return;
  DWORD pointer = 0;
  BOOL overflow = 0;
  if (CTraceDoc* doc = GetDocument()) doc->Source().GetPointer(&pointer, &overflow);
  if (pointer == 0 && overflow == 0) return;
  m_bCursorShown = show == 1 && m_nSelectedRecord < m_nRecordCount;
  Invalidate(FALSE);
}

void CTraceView::OnSize(UINT, int cx, int cy) {
  m_nClientWidth = cx;
  m_nClientHeight = cy;
  scrollRange(cy);
}

int CTraceView::lineUpStep() const { return m_nScrollPos >= 1 ? -std::min(m_nLineStep, m_nScrollPos) : 0; }

int CTraceView::lineDownStep() const {
  const int limit = m_nTotalHeight - m_nPageHeight;
  if (m_nScrollPos >= limit) return 0;
  const int step = std::min(m_nLineStep, limit - m_nScrollPos);
  // A remainder smaller than one line counts as the end, so a downward step is a full line or
  // nothing.
  return step < m_nLineStep ? 0 : step;
}

int CTraceView::pageUpStep() const {
  if (m_nScrollPos < 1) return 0;
  const int whole = m_nPageHeight / m_nLineStep * m_nLineStep;
  return -(whole < m_nScrollPos ? whole : m_nScrollPos);
}

int CTraceView::pageDownStep() const {
  const int limit = m_nTotalHeight - m_nPageHeight;
  if (m_nScrollPos >= limit) return 0;
  // Near the end the page shrinks to the whole lines left: with a limit of 308, a position of 280
  // and 14-pixel lines, min(28, 2) gives 2 lines, or 28 pixels.
  const int lines = std::min(m_nPageHeight / m_nLineStep, (limit - m_nScrollPos) / m_nLineStep);
  const int step = lines * m_nLineStep;
  return step < m_nLineStep ? 0 : step;
}

void CTraceView::scrollBy(int step, bool thumb) {
  m_nScrollPos += step;
  m_nFirstRecord = static_cast<DWORD>(m_nScrollPos / m_nLineHeight);
  // Snaps the position down to a row start. A thumb position of 100 with 14-pixel rows becomes
  // record 7 and position 98.
  m_nScrollPos = static_cast<int>(m_nFirstRecord) * m_nLineHeight;
  SetScrollPos(SB_VERT, m_nScrollPos);
  ScrollWindow(0, -step);
  // A thumb step need not be a whole number of rows, so the scrolled pixels can be off the row
  // grid until everything is drawn again.
  if (thumb) repaint();
  else Invalidate(FALSE);
}

void CTraceView::OnVScroll(UINT code, UINT pos, CScrollBar*) {
  if (blocked()) return;
  DrawCursor(0);
  int step = 0;
  switch (code) {
    case SB_LINEUP: step = lineUpStep(); break;
    case SB_LINEDOWN: step = lineDownStep(); break;
    case SB_PAGEUP: step = pageUpStep(); break;
    case SB_PAGEDOWN: step = pageDownStep(); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
      const int track = std::clamp(static_cast<int>(pos), 0, std::max(0, m_nTotalHeight - m_nPageHeight));
      // Windows lets one window at a time be locked, so the unlock below runs only if this lock
      // succeeded.
      const bool locked = code == SB_THUMBTRACK && LockWindowUpdate();
      scrollBy(track - m_nScrollPos, true);
      if (locked) UnlockWindowUpdate();
      DrawCursor(1);
      return;
    }
    default: break;
  }
  if (step != 0) scrollBy(step, false);
  DrawCursor(1);
}

BOOL CTraceView::OnMouseWheel(UINT, short zDelta, CPoint) {
  // When everything fits, scrollRange() leaves a page height of 0, and lineDownStep() would then
  // take the whole total height as room to scroll. This check stops the wheel before that.
  if (blocked() || m_nPageHeight == 0) return TRUE;
  OnVScroll(zDelta > 0 ? SB_LINEUP : SB_LINEDOWN, 0, nullptr);
  repaint();
  return TRUE;
}

void CTraceView::SetFrameRunning(BOOL running) { SetFrameRunningStyle(*this, running); }

void CTraceView::ApplyFont() {
  const LOGFONT font = app().GetFontTrace();
  // If the font cannot be created, the old character width and line height stay in use and the
  // rest of the layout is still rebuilt.
  if (m_fontView.CreateFontIndirect(&font)) {
    CDC dc;
    dc.SelectObject(&m_fontView);
    TEXTMETRIC tm;
    dc.GetTextMetrics(&tm);
    m_nCharWidth = static_cast<signed char>(std::clamp<LONG>(dc.GetTextExtent("a").cx, 1, 127));
    m_nLineHeight = std::max<int>(1, static_cast<int>(tm.tmHeight) + 1);
  }
  m_heading.SetFont(font);
  m_nRecordCount = GetDocument()->GetRecordCount();
  m_nTotalHeight = static_cast<int>(m_nRecordCount) * m_nLineHeight;
  m_nSelectedRecord = 0;
  m_nCursorLine = 0;
  // The old position was counted in rows of the former height, so it is dropped before the range
  // is computed again.
  m_nScrollPos = 0;
  // The step functions work with m_nLineStep, which has to follow the new line height to keep
  // steps on row boundaries.
  m_nLineStep = m_nLineHeight;
  m_nVisibleLines = static_cast<DWORD>(clientHeight() / m_nLineHeight);
  scrollRange(clientHeight());
  DrawCursor(0);
  selectLastRecord();
  m_bReadFailed = FALSE;
  repaint();
  DrawCursor(1);
}
