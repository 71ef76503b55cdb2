// The source window's keys, mouse and context menu, and Copy. The highlight is the one
// text slot that a drag, a word double-click and a find hit fill; it holds the source's
// own bytes, shown and copied as the window draws them (UTF-8).
#include <algorithm>

#include "platform/ui/Clipboard.h"
#include "platform/ui/MenuPopup.h"
#include "source/CodeBreakpoints.h"
#include "source/CodeKeys.h"
#include "source/SourceDoc.h"
#include "source/SourceText.h"
#include "source/SourceView.h"

namespace {

constexpr int kMarkClickWidth = 10;
constexpr int kLineNumberClickChars = 5;
constexpr int kAddressClickChars = 9;

CString shownText(const std::string& bytes) {
  const SourceEncoding encoding = CurrentSourceEncoding();
  return CString(SourceDisplayText(bytes, SplitSourceChars(bytes, encoding), 0, encoding));
}

bool controlDown() { return GetKeyState(VK_CONTROL) < 0; }

}  // namespace

CPoint CSourceView::DocumentPoint(CPoint client) const {
  return CPoint(client.x + m_xScrollPos, client.y + m_yScrollPos);
}

int CSourceView::VisibleColumns() const { return (m_cxClient - m_xText) / std::max<int>(1, m_cxChar); }

CellLine CSourceView::CellsOfLine(int line, int blanks) const {
  CString text;
  if (CSourceDoc* doc = GetDocument()) doc->GetLine(line, m_nTabWidth, text);
  std::vector<CellChar> chars;
  for (const SourceChar& c : SplitSourceChars(text.str(), CurrentSourceEncoding()))
    chars.push_back({c.offset, c.bytes, c.width});
  CellLine cells = MakeCellLine(text.str(), chars);
  AppendBlanks(cells, blanks);
  return cells;
}

void CSourceView::RemoveHighlight() {
  if (!m_bHighlight) return;
  m_nFindColumn = -1;
  DrawHighlight(FALSE);
  m_bHighlight = FALSE;
}

void CSourceView::ShowHighlight(const CellSelection& selection) {
  m_xHighlight = selection.x;
  m_yHighlight = m_nCursorRow * m_nLineHeight + m_yScrollPos;
  m_strHighlight = selection.text;
  DrawHighlight(TRUE);
  m_bHighlight = TRUE;
}

void CSourceView::CutScrolledHighlight() {
  const int x = m_xHighlight - m_cxChar * m_nFirstColumn;
  if (x >= m_xText) return;
  const int hidden = (m_xText - x) / m_cxChar;
  const std::string& bytes = m_strHighlight.str();
  int cells = 0;
  size_t cut = bytes.size();
  for (const SourceChar& c : SplitSourceChars(bytes, CurrentSourceEncoding())) {
    if (cells >= hidden) {
      cut = static_cast<size_t>(c.offset);
      break;
    }
    cells += c.width;
  }
  m_strHighlight = CString(bytes.substr(cut, 300));
  m_xHighlight += cells * m_cxChar;
}

// --- Keys.

void CSourceView::OnKeyDown(UINT nChar, UINT, UINT) {
  DrawCursor(FALSE);
  const int total = GetDocument() ? GetDocument()->GetTotalLines() : 0;
  const auto scroll = [this](UINT code) { OnVScroll(code, 0, nullptr); };
  if (MoveByCursorKey(nChar, m_nCursorRow, m_nVisibleLines, m_nCursorLine < total - 1, scroll)) {
    m_nFindColumn = -1;
  } else if (!SearchByKey(nChar, [this] { OnFindNext(); }, [this] { OnFindPrevious(); })) {
    OnColumnKey(nChar, total);
  }
  m_nCursorLine = m_nTopLine + m_nCursorRow;
  DrawCursor(TRUE);
}

// The keys that move the columns, and the menu key.
void CSourceView::OnColumnKey(UINT nChar, int total) {
  switch (nChar) {
    case VK_LEFT:
      RemoveHighlight();
      if (m_nFirstColumn > 0) --m_nFirstColumn;
      return Redraw();
    case VK_RIGHT:
      RemoveHighlight();
      if (m_nFirstColumn < m_nMaxLineLength - VisibleColumns() + 1) ++m_nFirstColumn;
      return Redraw();
    case VK_HOME:
      RemoveHighlight();
      if (controlDown()) ScrollToLine(1, FALSE, TRUE);
      else m_nFirstColumn = 0;
      return Redraw();
    case VK_END:
      RemoveHighlight();
      if (controlDown()) {
        ScrollToLine(total, FALSE, TRUE);
      } else {
        m_nCursorLine = m_nTopLine + m_nCursorRow;
        m_nFirstColumn = std::max(0, CellsOfLine(m_nCursorLine, 0).Cells() - VisibleColumns() + 1);
      }
      return Redraw();
    case VK_APPS: return OpenContextMenu(POINT{-1, -1});
    default: return;
  }
}

void CSourceView::OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (nChar != VK_F10 || GetKeyState(VK_SHIFT) >= 0) return CView::OnSysKeyDown(nChar, nRepCnt, nFlags);
  DrawCursor(FALSE);
  OpenContextMenu(POINT{-1, -1});
  DrawCursor(TRUE);
}

// --- Mouse.

void CSourceView::OnLButtonDown(UINT, CPoint point) {
  m_toolTip.RelayEvent(WM_LBUTTONDOWN, point);
  const CPoint d = DocumentPoint(point);
  const int line = d.y / m_nLineHeight;
  if (line > m_nTotalLines - 1) return;
  DrawCursor(FALSE);
  m_nCursorLine = line;
  m_nCursorRow = line - m_nTopLine;
  DrawCursor(TRUE);
  // The command tests the run state itself.
  if (m_bShowAttribute && m_xAttribute <= d.x && d.x <= m_xAttribute + kMarkClickWidth) OnToggleBreakpoint();
  if (d.x >= m_xText) RemoveHighlight();
  if (const std::optional<int> anchor = DragAnchorX(d.x, m_xText)) {
    m_ptDragAnchor = CPoint(*anchor, d.y);
    m_bLButtonDown = TRUE;
  }
}

void CSourceView::OnLButtonUp(UINT, CPoint) { m_bLButtonDown = FALSE; }

void CSourceView::OnMouseMove(UINT flags, CPoint point) {
  if (!m_bLButtonDown) return OfferToolTip(point);
  if (flags == 0) {
    m_bLButtonDown = FALSE;
    return;
  }
  const CellLine cells = CellsOfLine(m_nCursorLine, m_cxClient / m_cxChar + m_nFirstColumn);
  const DragPoints points{m_ptDragAnchor.x, DocumentPoint(point).x, m_xText, m_cxChar, m_nFirstColumn};
  const std::optional<CellSelection> selection = DragSelection(cells, points, 0);
  if (!selection) return;
  RemoveHighlight();
  ShowHighlight(*selection);
}

void CSourceView::OnLButtonDblClk(UINT, CPoint point) {
  const CPoint d = DocumentPoint(point);
  const int line = d.y / m_nLineHeight;
  if (line > m_nTotalLines - 1) return;
  const int cx = m_cxChar;
  if (m_bShowLineNumber && m_xLineNumber <= d.x && d.x <= m_xLineNumber + kLineNumberClickChars * cx)
    return OnJumpToLine();
  if (m_bShowAddress && m_xAddress <= d.x && d.x <= m_xAddress + kAddressClickChars * cx) {
    if (TargetBlocked(App())) return;
    const std::vector<SourceRange> ranges = CursorLineRanges();
    if (ranges.empty() || ranges.front().end == kOpenRangeEnd || ranges.front().start > g_dwCodeEnd) return;
    return ShowInDisassembly(ranges.front().start);
  }
  if (d.x < m_xText) return;
  RemoveHighlight();
  m_nCursorLine = line;
  m_nCursorRow = line - m_nTopLine;
  const CellLine cells = CellsOfLine(line, 0);
  if (auto word = PickWord(cells, (d.x - m_xText) / cx + m_nFirstColumn, m_xText, cx)) {
    ShowHighlight(*word);
    // The tip is offered at once, without waiting for the mouse to move.
    m_bMouseInTip = false;
    OfferToolTip(point);
  }
}

void CSourceView::OnRButtonDown(UINT, CPoint point) {
  m_toolTip.RelayEvent(WM_RBUTTONDOWN, point);
  const int line = DocumentPoint(point).y / m_nLineHeight;
  if (line > m_nTotalLines - 1) return;
  DrawCursor(FALSE);
  m_nCursorLine = line;
  m_nCursorRow = line - m_nTopLine;
  DrawCursor(TRUE);
}

// --- Context menu.

SourceMenuFacts CSourceView::ContextMenuFacts() const {
  CNqBaseApp& app = App();
  const std::vector<SourceRange> ranges = CursorLineRanges();
  SourceMenuFacts facts;
  facts.noCode = ranges.empty();
  facts.noBreakpoint = !LineHasBreakpoint(app, ranges);
  facts.noHardwareBreaks = HasNoHardwareBreaks(app);
  facts.running = app.m_bRunning || app.m_bStepping;
  facts.noExecutedMarks = !HasExecutedMarks(app);
  facts.noHighlight = !m_bHighlight;
  return facts;
}

BOOL CSourceView::BuildContextMenu(CMenu* menu) {
  return LoadGreyedPopup(kSourcePopupMenu, SourceMenuGreyed(ContextMenuFacts()), menu);
}

void CSourceView::OpenContextMenu(POINT screen) {
  CMenu menu;
  if (!BuildContextMenu(&menu)) return;
  TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y);
}

void CSourceView::OnContextMenu(CWnd*, CPoint point) {
  CPoint client(-1, -1);
  const std::optional<CPoint> at = ContextMenuPlace(*this, point, m_cxClient, m_cyClient, &client);
  if (client != CPoint(-1, -1)) m_ptContextMenu = DocumentPoint(client);
  if (at) OpenContextMenu(*at);
}

// --- Copy.

void CSourceView::OnEditCopy() {
  if (m_bHighlight) CopyTextToClipboard(shownText(m_strHighlight.str()));
}

void CSourceView::OnUpdateEditCopy(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bHighlight); }
