// The memory views' painting, scrolling, keys and wheel: the view keeps positions in
// pixels and draws, from its first visible row, what the row model gives.
#include <algorithm>

#include "memory/MemoryViews.h"
#include "memory/FontMetrics.h"
#include "platform/ui/Dc.h"
#include "platform/ui/Keys.h"
#include "platform/ui/UiService.h"
#include "target/AddressRanges.h"

// Paints the rows of a memory view and moves the view over them. Scroll codes and keys end in
// moveVertical or moveHorizontal and the wheel in moveVertical; these change m_nVPos or m_nHPos,
// tell the scroll bar and shift the window's pixels. OnDraw works the other way: it turns the
// pixel positions back into a row and a text offset and asks the row model for the text. Every
// calculation rests on the character width and line height, so a new font must be measured before
// the totals, the pages and the bars are worked out.
IMPLEMENT_DYNAMIC(CMemoryView, CView)

namespace {

constexpr UINT kHeaderBarId = 101;
// The message maps name the same number in their ON_UPDATE_COMMAND_UI entries, so the two must
// change together.
constexpr UINT kHeaderPaneId = 1471;

std::unique_ptr<CHeadingStatusBar> makeHeader(MemoryKind kind) {
  switch (kind) {
    case MemoryKind::Code: return std::make_unique<CCodeStatusBar>();
    case MemoryKind::Data: return std::make_unique<CDataStatusBar>();
    default: return std::make_unique<CGeneStatusBar>();
  }
}

}  // namespace

// There is no document yet, so the first model reads through the detached reader. OnCreate puts a
// model on the document's reader in its place; without a document this one stays.
CMemoryView::CMemoryView(MemoryKind kind)
    : m_kind(kind), m_pDetachedReader(std::make_unique<CNoMemoryReader>()) {
  m_pModel = std::make_unique<CMemoryRowModel>(kind, *GetNqBaseApp(), *m_pDetachedReader);
}

CMemoryView::~CMemoryView() {
  // The bar comes off the frame while it still exists, because m_header frees it only after this
  // body has run.
  if (m_header && GetParentFrame()) GetParentFrame()->RemoveControlBar(m_header.get());
}

// Mind the names: the data view takes GetDataViewFont, while GetFontData serves the general view.
LOGFONT CMemoryView::windowFont() const {
  const CNqBaseApp& app = *GetNqBaseApp();
  switch (m_kind) {
    case MemoryKind::Code: return app.GetFontCode();
    case MemoryKind::Data: return app.GetDataViewFont();
    default: return app.GetFontData();
  }
}

// A negative key means the system's window text colour. Any other key is used directly as an
// index, so it must lie within m_Colors.
COLORREF CMemoryView::color(int key) const {
  return key >= 0 ? GetNqBaseApp()->m_Colors[key] : GetSysColor(COLOR_WINDOWTEXT);
}

// One of the three flags is enough to block scrolling, keys, the wheel, the double click and the
// context menu. Painting does not ask.
bool CMemoryView::inputIgnored() const {
  const CNqBaseApp& app = *GetNqBaseApp();
  return app.m_bRunning || app.m_bStepping || app.m_bBusy;
}

void CMemoryView::measureFont(CDC& dc) {
  TEXTMETRIC tm;
  dc.GetTextMetrics(&tm);
  // The lower limit of 1 matters: both measures are divisors throughout the view.
  const int width = std::max<int>(1, static_cast<signed char>(dc.GetTextExtent("a").cx));
  const int height = std::max<int>(1, tm.tmHeight);
  if (width == m_nCharWidth && height == m_nLineHeight) return;
  // The toolkit measures the font only where it draws: the first paint corrects what the
  // creation estimated.
  m_nCharWidth = width;
  m_nLineHeight = height;
  recomputeTotals();
  // With the flag set, OnSize runs in full although the size is unchanged, so pages and positions
  // follow the new measures. It also keeps OnSize from invalidating the window that is being
  // painted.
  m_bPainting = true;
  OnSize(0, m_nClientWidth, m_nClientHeight);
  m_bPainting = false;
}

// Must run after a change of row width, font or row count, since bars and limits are taken from
// these totals. With characters of 8 pixels, lines of 16 pixels, 60 characters a line and 1000
// rows, the height is 16000 and the width 8 * 60 + 5 = 485.
void CMemoryView::recomputeTotals() {
  const MemoryLayout& layout = m_pModel->layout;
  m_nCharsPerLine = layout.CharsPerLine();
  m_dwLayout = layout.LayoutWord();
  m_nTotalLines = m_pModel->TotalRows();
  m_nTotalHeight = m_nTotalLines * m_nLineHeight;
  m_nTotalWidth = m_nCharWidth * m_nCharsPerLine + 5;
}

void CMemoryView::measureOffScreen() { MeasureFont(m_font, &m_nCharWidth, &m_nLineHeight); }

int CMemoryView::OnCreate() {
  const LOGFONT lf = windowFont();
  // Returning -1 makes the creation of the window fail.
  if (!m_font.CreateFontIndirect(&lf)) return -1;
  if (CMemoryDoc* doc = GetMemoryDocument())
    m_pModel = std::make_unique<CMemoryRowModel>(m_kind, *GetNqBaseApp(), doc->Reader());
  measureOffScreen();
  recomputeTotals();

  const int width = m_nCharWidth * m_nCharsPerLine + (m_kind == MemoryKind::General ? 40 : 56);
  int lines = m_kind == MemoryKind::General ? 19 : 17;
  // A short code area gets a window just above its own size: 10 rows give 12 lines instead of 17.
  if (m_kind == MemoryKind::Code && m_nTotalLines < 16) lines = m_nTotalLines + 2;
  const int height = lines * m_nLineHeight + 40;
  // A page of 0 means that there is nothing to scroll vertically. The keys, the wheel and
  // JumpToAddress test for it.
  m_nVPage = 0;
  if (m_nTotalHeight > height) m_nVPage = m_kind == MemoryKind::Code ? 16 * m_nLineHeight : height;
  setVerticalBar();

  CFrameWnd* frame = GetParentFrame();
  if (frame) {
    m_header = makeHeader(m_kind);
    // m_pHeaderBar is set only when the bar was created, so UpdateHeader does nothing after a
    // failure.
    if (m_header->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, kHeaderBarId)) {
      m_pHeaderBar = m_header.get();
      m_pHeaderBar->SetIndicators(&kHeaderPaneId, 1);
      m_pHeaderBar->SetPaneInfo(0, kHeaderPaneId, SBPS_NORMAL, width);
      m_pHeaderBar->SetFont(lf);
      UpdateHeader();
    }
    WINDOWPLACEMENT wp;
    frame->GetWindowPlacement(&wp);
    wp.rcNormalPosition.right = wp.rcNormalPosition.left + width;
    wp.rcNormalPosition.bottom = wp.rcNormalPosition.top + height;
    frame->SetWindowPlacement(&wp);
  }
  return 0;
}

void CMemoryView::setBar(int bar, const SCROLLINFO& info) {
  // The toolkit lays the window out again whenever a bar is set, which resizes the view:
  // a bar is set only when it changes.
  SCROLLINFO& last = m_lastBars[bar == SB_VERT ? 1 : 0];
  // m_bBarsSet lets the first call for each bar through, when there is no earlier state to compare
  // with.
  if (m_bBarsSet[bar == SB_VERT ? 1 : 0] && last.nMax == info.nMax && last.nPage == info.nPage &&
      last.nPos == info.nPos)
    return;
  m_bBarsSet[bar == SB_VERT ? 1 : 0] = true;
  last = info;
  SetScrollInfo(bar, &info);
}

void CMemoryView::setVerticalBar() {
  SCROLLINFO info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  // Page 0 gives an empty range, whatever the total height is.
  info.nMax = m_nVPage ? m_nTotalHeight : 0;
  info.nPage = static_cast<UINT>(m_nVPage);
  info.nPos = m_nVPos;
  setBar(SB_VERT, info);
}

void CMemoryView::setHorizontalBar() {
  SCROLLINFO info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  // Unlike the vertical page, m_nHPage stays above 0 when the whole line fits, so the comparison
  // is made here. With a total width of 485, a page of 400 gives a range of 485 and a page of 488
  // gives 0.
  const bool shown = m_nHPage > 0 && m_nHPage < m_nTotalWidth;
  info.nMax = shown ? m_nTotalWidth : 0;
  info.nPage = shown ? static_cast<UINT>(m_nHPage) : 0;
  info.nPos = m_nHPos;
  setBar(SB_HORZ, info);
}

void CMemoryView::UpdateHeader() {
  if (!m_pHeaderBar) return;
  // Set only when it changed: a new text lays the frame out again, which resizes the view.
  const CString text(m_pModel->HeaderText(m_nHPos / m_nCharWidth));
  if (m_pHeaderBar->GetPaneText(0) != text) m_pHeaderBar->SetPaneText(0, text);
}

// --- Painting.

void CMemoryView::OnDraw(CDC* pDC) {
  const LOGFONT lf = windowFont();
  // A trial font comes first: if the setting cannot be turned into a font, the paint ends and
  // m_font is left as it was.
  CFont font;
  if (!font.CreateFontIndirect(&lf)) return;
  m_font.CreateFontIndirect(&lf);
  // The font must be selected before measureFont, which takes the measures from the device
  // context.
  CFont* previous = pDC->SelectObject(&m_font);
  if (!previous) return;
  measureFont(*pDC);
  // The size the last resize gave: the canvas's client area.
  const int clientWidth = m_nClientWidth, clientHeight = m_nClientHeight;
  const int lh = m_nLineHeight, cw = m_nCharWidth;
  m_nFirstLine = m_nVPos / lh;
  m_nVisibleLines = clientHeight / lh;
  const COLORREF back = color(m_pModel->BackColor());
  pDC->SetBkColor(back);
  pDC->SetBkMode(OPAQUE);
  const MemoryLayout& layout = m_pModel->layout;
  const int n = layout.bytesPerRow, d = layout.cellDigits;
  // There is one blank more than fits the width. Drawn in opaque mode after the text, the blanks
  // wipe what stood to the right of it.
  const CString blanks(std::string(static_cast<std::size_t>(clientWidth / cw + 1), ' '));
  int y = 0;
  // One row beyond the whole ones is drawn for the strip at the bottom: 100 pixels hold 6 rows of
  // 16, and the seventh covers the last 4 pixels.
  for (int r = m_nFirstLine; r < m_nFirstLine + m_nVisibleLines + 1 && r < m_nTotalLines; ++r, y += lh) {
    const MemoryRow row = m_pModel->Row(r);
    pDC->SetTextColor(color(row.addressColor));
    pDC->TextOut(-m_nHPos, y, row.address.c_str());
    // Format 0 draws the hex cells alone, 1 the ASCII text alone and 2 both.
    if (layout.format != 1) {
      int x = 5 * cw - m_nHPos;
      for (std::size_t i = 0; i < row.cells.size();) {
        std::string run;
        const int key = row.cells[i].color;
        // Neighbouring cells of one colour are gathered into a single run, so the colour is set
        // once for each run.
        for (; i < row.cells.size() && row.cells[i].color == key; ++i) run += row.cells[i].hex;
        pDC->SetTextColor(color(key));
        pDC->TextOut(x, y, run.c_str());
        // The run's length divided by 3 is its number of cells, so each hex text must be three
        // characters long. With d = 2 and cw = 8, a run of 6 characters moves x by 2 * 3 * 8 = 48
        // pixels.
        x += static_cast<int>(run.size()) / 3 * (d + 1) * cw;
      }
      pDC->TextOut(x, y, blanks);
    }
    if (layout.format != 0) {
      std::string ascii = " ";
      for (const MemoryCellText& cell : row.cells) ascii += cell.ascii;
      // Beside the hex cells the text starts after them: d = 2 and n = 16 give column 54. Alone it
      // starts at column 5. It has to be drawn after the hex part, whose trailing blanks would
      // wipe it.
      const int x = (layout.format == 2 ? (d + 1) * n + 6 : 5) * cw - m_nHPos;
      pDC->SetTextColor(color(row.asciiColor));
      pDC->TextOut(x, y, CString(ascii) + blanks);
    }
  }
  // When the rows end above the bottom edge, the rest is filled, or old rows would remain there.
  if (y < clientHeight) pDC->FillSolidRect(0, y, clientWidth, clientHeight - y, back);
  if (m_bCaretShown) {
    // The caret cell is drawn over the finished rows, in the columns that the format shows.
    const CMemoryRowModel::CaretCell caret = m_pModel->Caret(m_CaretAddr, true);
    const int caretY = caret.row * lh - m_nVPos;
    pDC->SetTextColor(color(caret.color));
    if (layout.format != 1) pDC->TextOut(caret.hexChar * cw - m_nHPos, caretY, caret.hex.c_str());
    if (layout.format != 0) pDC->TextOut(caret.asciiChar * cw - m_nHPos, caretY, caret.ascii.c_str());
  }
  // This frees m_font from the device context, so that the next paint can create it anew.
  pDC->SelectObject(previous);
}

// Only sets the flag and repaints; OnDraw does the drawing. A highlighted cell is first scrolled
// into sight sideways, while JumpToAddress has already seen to the row.
void CMemoryView::DrawCaretCell(BOOL highlight) {
  if (highlight) {
    const CMemoryRowModel::CaretCell caret = m_pModel->Caret(m_CaretAddr, true);
    const int cw = m_nCharWidth;
    const int x = (m_pModel->layout.format == 1 ? caret.asciiChar : caret.hexChar) * cw;
    int target = m_nHPos;
    if (x < m_nHPos) {
      target = x / cw * cw;
    } else if (x > m_nHPos + m_nHPage - 40) {
      const int distance = x - (m_nHPos + m_nHPage - 40);
      // The distance is rounded to the nearest whole column. With cw = 8, a page of 320 and
      // position 0, a cell at x = 400 lies 120 pixels past the limit of 280, so the view moves to
      // 120.
      target = m_nHPos + (distance + cw / 2) / cw * cw;
      target = std::min(target, std::max(0, m_nTotalWidth - m_nHPage));
    }
    if (target != m_nHPos) {
      const int delta = target - m_nHPos;
      m_nHPos = target;
      SetScrollPos(SB_HORZ, m_nHPos);
      // SetScrollPos bypasses setBar, so the remembered state is brought up to date by hand.
      // Otherwise the next setBar would compare with an old position and could skip a needed
      // change.
      m_lastBars[0].nPos = m_nHPos;
      ScrollWindow(-delta, 0);
      UpdateHeader();
    }
  }
  m_bCaretShown = highlight;
  Invalidate();
  UpdateWindow();
}

void CMemoryView::removeCaret() {
  if (m_bCaretShown) DrawCaretCell(FALSE);
}

// --- Scrolling.

void CMemoryView::moveVertical(int delta, bool redrawNow) {
  // The caller has to limit the delta, since the new position is not checked here.
  if (delta == 0) return;
  m_nVPos += delta;
  SetScrollPos(SB_VERT, m_nVPos);
  m_lastBars[1].nPos = m_nVPos;
  // The content moves against the position: scrolling down by 16 shifts the pixels up by 16.
  ScrollWindow(0, -delta);
  if (redrawNow) {
    Invalidate();
    UpdateWindow();
  }
}

void CMemoryView::OnVScroll(UINT code, UINT, CScrollBar*) {
  if (inputIgnored()) return;
  removeCaret();
  // This is the last position that still fills a page: a height of 16000 and a page of 320 give
  // 15680.
  const int max = std::max(0, m_nTotalHeight - m_nVPage);
  switch (code) {
    case SB_LINEUP: return moveVertical(-std::min(m_nLineHeight, m_nVPos), false);
    // The outer limit of 0 covers a position already beyond the maximum, which would otherwise
    // turn a step down into a jump up.
    case SB_LINEDOWN: return moveVertical(std::max(0, std::min(m_nLineHeight, max - m_nVPos)), false);
    case SB_PAGEUP: return moveVertical(-std::min(m_nVPage, m_nVPos), false);
    case SB_PAGEDOWN: return moveVertical(std::max(0, std::min(m_nVPage, max - m_nVPos)), false);
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
      SCROLLINFO info;
      // The position is fetched from the bar because the scroll message carries only 16 bits, too
      // few for a tall memory area.
      GetScrollInfo(SB_VERT, &info, SIF_ALL);
      const int target = std::clamp(info.nTrackPos, 0, max);
      // Locking hides the intermediate picture while the thumb is dragged. It can be refused, so
      // only a lock that was obtained is released, and the repaint follows the release because a
      // locked window does not draw.
      const bool locked = code == SB_THUMBTRACK && LockWindowUpdate();
      moveVertical(target - m_nVPos, false);
      if (locked) UnlockWindowUpdate();
      Invalidate();
      UpdateWindow();
      return;
    }
    default: return;
  }
}

void CMemoryView::moveHorizontal(int delta, bool redrawNow) {
  const int cw = m_nCharWidth;
  // Sideways movement goes by whole columns: with cw = 8 a delta of 13 becomes 8, and one below 8
  // moves nothing.
  delta = delta / cw * cw;
  if (delta == 0) return;
  m_nHPos = (m_nHPos + delta) / cw * cw;
  SetScrollPos(SB_HORZ, m_nHPos);
  m_lastBars[0].nPos = m_nHPos;
  ScrollWindow(-delta, 0);
  if (redrawNow) {
    Invalidate();
    UpdateWindow();
  }
  UpdateHeader();
}

void CMemoryView::OnHScroll(UINT code, UINT, CScrollBar*) {
  if (inputIgnored()) return;
  const int max = std::max(0, m_nTotalWidth - m_nHPage);
  const int cw = m_nCharWidth;
  switch (code) {
    case SB_LINELEFT:
    case SB_TOP: return moveHorizontal(-std::min(cw, m_nHPos), false);
    case SB_LINERIGHT:
    case SB_BOTTOM: return moveHorizontal(std::max(0, std::min(cw, max - m_nHPos)), false);
    case SB_PAGELEFT: return moveHorizontal(-std::min(m_nHPage, m_nHPos), false);
    case SB_PAGERIGHT: return moveHorizontal(std::max(0, std::min(m_nHPage, max - m_nHPos)), false);
    case SB_THUMBPOSITION: {
      SCROLLINFO info;
      GetScrollInfo(SB_HORZ, &info, SIF_ALL);
      return moveHorizontal(std::clamp(info.nTrackPos, 0, max) - m_nHPos, true);
    }
    default: return;  // dragging and the end of scrolling move nothing
  }
}

BOOL CMemoryView::OnMouseWheel(UINT, short zDelta, CPoint) {
  if (inputIgnored() || m_nVPage == 0) return TRUE;
  removeCaret();
  const int max = std::max(0, m_nTotalHeight - m_nVPage);
  // One wheel event moves two rows, however large zDelta is.
  const int target = zDelta <= 0 ? std::min(max, m_nVPos + 2 * m_nLineHeight) : std::max(0, m_nVPos - 2 * m_nLineHeight);
  if (target == m_nVPos) return TRUE;
  // A dragged thumb can leave the position inside a row, and this lines it up again: from 40, two
  // rows of 16 down give 72, which becomes 64.
  const int snapped = target / m_nLineHeight * m_nLineHeight;
  moveVertical(snapped - m_nVPos, true);
  m_nFirstLine = m_nVPos / m_nLineHeight;
  return TRUE;
}

void CMemoryView::OnSize(UINT, int cx, int cy) {
  // The toolkit repeats a size it gave already: nothing changed then.
  if (m_bSized && cx == m_nClientWidth && cy == m_nClientHeight && !m_bPainting) return;
  m_bSized = true;
  m_nClientWidth = cx;
  m_nClientHeight = cy;
  if (m_kind == MemoryKind::Code) removeCaret();
  const int lh = m_nLineHeight, cw = m_nCharWidth;
  if (cy < m_nTotalHeight) {
    // The page holds whole rows only: 100 pixels with rows of 16 make 96. A client area lower than
    // one row gives 0 and so no range.
    m_nVPage = cy / lh * lh;
    // After the window grows, the position is pulled back so that the last page stays full.
    m_nVPos = std::min(m_nVPos, m_nTotalHeight - m_nVPage);
  } else {
    m_nVPage = 0;
    m_nVPos = 0;
  }
  setVerticalBar();
  m_nHPage = cx / cw * cw;
  if (cx < m_nTotalWidth) {
    m_nHPos = std::min(m_nHPos, m_nTotalWidth - m_nHPage);
    // The 5 extra pixels in the total width can put the limit between columns: 485 - 320 = 165,
    // which the data view rounds down to 160.
    if (m_kind == MemoryKind::Data) m_nHPos = m_nHPos / cw * cw;
    setHorizontalBar();
  } else {
    m_nHPos = 0;
    setHorizontalBar();
    if (!m_bPainting) Invalidate();
  }
  UpdateHeader();
}

// The vertical keys act only while there is a page to scroll; the horizontal ones rely on the
// limits in OnHScroll.
void CMemoryView::OnKeyDown(UINT nChar, UINT, UINT) {
  if (inputIgnored()) return;
  removeCaret();
  switch (nChar) {
    case VK_PRIOR:
      if (m_nVPage) OnVScroll(SB_PAGEUP, 0, nullptr);
      return;
    case VK_NEXT:
      if (m_nVPage) OnVScroll(SB_PAGEDOWN, 0, nullptr);
      return;
    case VK_UP:
      if (m_nVPage) OnVScroll(SB_LINEUP, 0, nullptr);
      return;
    case VK_DOWN:
      if (m_nVPage) OnVScroll(SB_LINEDOWN, 0, nullptr);
      return;
    case VK_LEFT: return OnHScroll(SB_LINELEFT, 0, nullptr);
    case VK_RIGHT: return OnHScroll(SB_LINERIGHT, 0, nullptr);
    // The point (-1, -1) marks a menu called from the keyboard, which OnContextMenu then opens at
    // the client area's corner.
    case VK_APPS: return OnContextMenu(this, CPoint(-1, -1));
    default: return;
  }
}

void CMemoryView::ApplyFont() {
  const LOGFONT lf = windowFont();
  if (!m_font.CreateFontIndirect(&lf)) return;
  measureOffScreen();
  // Both positions are pixels of the old font and mean nothing in the new one, so the view returns
  // to the start.
  m_nVPos = m_nHPos = 0;
  // This page exceeds the total width, which adds only 5 pixels to the text, so setHorizontalBar
  // gives an empty range until the next resize sets the real page.
  m_nHPage = m_nCharWidth * m_pModel->layout.CharsPerLine() + 40;
  removeCaret();
  recomputeTotals();
  m_nVPage = m_nClientHeight < m_nTotalHeight ? m_nClientHeight / m_nLineHeight * m_nLineHeight : 0;
  setVerticalBar();
  setHorizontalBar();
  if (m_pHeaderBar) m_pHeaderBar->SetFont(lf);
  UpdateHeader();
  Invalidate();
  UpdateWindow();
}
