// The disassembly window's keys, mouse and context menu. Its lines are single-byte text:
// a drag or a word double-click selects from the label followed by the instruction, as
// the window shows them.
#include <algorithm>

#include "memory/MemoryChangeDialogs.h"
#include "platform/ui/Keys.h"
#include "platform/ui/MenuPopup.h"
#include "resources/VexoStrings.h"
#include "source/CodeBreakpoints.h"
#include "source/CodeKeys.h"
#include "source/DasmView.h"
#include "target/AddressRanges.h"

namespace {

constexpr int kMarkClickWidth = 10;
constexpr int kAddressClickChars = 7;
constexpr int kCodeClickChars = 10;
constexpr int kMaxDragChars = 200;
constexpr UINT kNoHelp = static_cast<UINT>(-1);

CNqBaseApp& app() { return *GetNqBaseApp(); }

bool runningOrStepping() { return app().m_bRunning || app().m_bStepping; }

// The attributes of the areas whose code the change dialog may write.
constexpr WORD kCodeChangeKinds = MAP_SYSTEM_CODE | MAP_USER_CODE | MAP_SYSTEM_CODE_TABLE | MAP_USER_CODE_TABLE |
                                  MAP_MASK_OPTION;
constexpr WORD kGeneralChangeKinds = kCodeChangeKinds | MAP_SYSTEM_DATA | MAP_USER_DATA | MAP_SYSTEM_CODE_DATA |
                                     MAP_USER_CODE_DATA;

bool codeChangeAllowed(DWORD linear) {
  if (linear < 0x10000) {
    CCodeAddress code(linear);
    return app().CheckCodeArea(&code) && (code.m_wKind & kCodeChangeKinds) != 0;
  }
  CGeneralAddress general(linear);
  return app().CheckGeneralArea(&general) && (general.m_wKind & kGeneralChangeKinds) != 0;
}

}  // namespace

CPoint CDasmView::documentPoint(CPoint client) const { return CPoint(client.x, client.y + m_nScrollPos); }

CellLine CDasmView::cursorLineCells() {
  CString text, label, code;
  int length = 0;
  GetDocument()->BuildLineWithCode(LineAddress(m_nCursorLine), text, label, code, length,
                                   m_nClientWidth / m_cCharWidth, m_bVectorAsData, FALSE);
  return PlainCellLine((label + text).str());
}

// --- Keys.

void CDasmView::OnKeyDown(UINT nChar, UINT, UINT) {
  if (runningOrStepping()) return;
  DrawCursor(FALSE);
  const auto scroll = [this](UINT code) { OnVScroll(code, 0, nullptr); };
  if (MoveByCursorKey(nChar, m_nCursorLine, m_nVisibleLines, true, scroll))
    m_nHighlightColumn = -1;
  else if (!SearchByKey(nChar, [this] { OnFindNext(); }, [this] { OnFindPrevious(); }))
    onColumnKey(nChar);
  DrawCursor(TRUE);
}

// The keys that move the columns (Ctrl changes nothing here), and the menu key.
void CDasmView::onColumnKey(UINT nChar) {
  switch (nChar) {
    case VK_LEFT:
      removeHighlight();
      if (m_nHorzChars > 0) --m_nHorzChars;
      return repaint();
    case VK_RIGHT:
      removeHighlight();
      ++m_nHorzChars;
      return repaint();
    case VK_HOME:
      removeHighlight();
      m_nHorzChars = 0;
      return repaint();
    case VK_END:
      removeHighlight();
      m_nHorzChars = std::max(0, cursorLineCells().Cells() - (m_nClientWidth - m_xText) / m_cCharWidth);
      return repaint();
    case VK_APPS:
      if (!blocked()) openContextMenu(POINT{-1, -1});
      return;
    default: return;
  }
}

void CDasmView::OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (nChar != VK_F10 || GetKeyState(VK_SHIFT) >= 0) return CView::OnSysKeyDown(nChar, nRepCnt, nFlags);
  if (!blocked()) openContextMenu(POINT{-1, -1});
}

// --- Mouse.

void CDasmView::OnLButtonDown(UINT, CPoint point) {
  m_ptLButtonDown = point;
  ClientToScreen(&m_ptLButtonDown);
  const CPoint d = documentPoint(point);
  DrawCursor(FALSE);
  m_nClickLine = d.y / m_nLineHeight;
  m_nCursorLine = m_nClickLine - m_nTopWord;
  DrawCursor(TRUE);
  if (m_bShowAttribute && m_xAttribute <= d.x && d.x <= m_xAttribute + kMarkClickWidth) {
    if (blocked()) return;
    OnToggleBreakpoint();
  }
  if (d.x >= m_xText && m_bHighlight) {
    m_nHighlightColumn = -1;
    m_bHighlight = FALSE;
    repaint();
  }
  if (const std::optional<int> anchor = DragAnchorX(d.x, m_xText)) {
    m_ptDragAnchor = CPoint(*anchor, d.y);
    m_bLButtonDown = TRUE;
  }
}

void CDasmView::OnLButtonUp(UINT, CPoint) { m_bLButtonDown = FALSE; }

void CDasmView::OnMouseMove(UINT flags, CPoint point) {
  if (!m_bLButtonDown) return;
  if (flags == 0) {
    m_bLButtonDown = FALSE;
    return;
  }
  const CellLine cells = cursorLineCells();
  if (cells.Cells() == 0) return;
  const DragPoints points{m_ptDragAnchor.x, documentPoint(point).x, m_xText, m_cCharWidth, m_nHorzChars};
  const std::optional<CellSelection> selection = DragSelection(cells, points, kMaxDragChars);
  if (!selection) return;
  removeHighlight();
  m_xHighlight = selection->x;
  m_yHighlight = m_nCursorLine * m_nLineHeight + m_nScrollPos;
  m_strHighlight = selection->text;
  DrawHighlight(TRUE);
  m_bHighlight = TRUE;
}

void CDasmView::OnLButtonDblClk(UINT, CPoint point) {
  removeHighlight();
  const CPoint d = documentPoint(point);
  const int cx = m_cCharWidth;
  if (m_bShowAddress && m_xAddress <= d.x && d.x <= m_xAddress + kAddressClickChars * cx) {
    if (!blocked()) OnJumpToAddress();
    return;
  }
  if (m_bShowCode && app().m_nDebugMode == 0 && m_xCode <= d.x && d.x <= m_xCode + kCodeClickChars * cx) {
    // Below the last line there is no code to change (LineAddress would answer the top line's).
    const bool onLine = m_nCursorLine >= 0 && m_nCursorLine < static_cast<int>(m_pLineAddress.size());
    if (onLine && !blocked()) changeCodeAt(LineAddress(m_nCursorLine));
    return;
  }
  if (d.x < m_xText) return;
  m_nClickLine = d.y / m_nLineHeight;
  m_nCursorLine = m_nClickLine - m_nTopWord;
  const CellLine cells = cursorLineCells();
  const std::optional<CellSelection> word = PickWord(cells, (d.x - m_xText) / cx + m_nHorzChars, m_xText, cx);
  if (!word) return;
  m_xHighlight = word->x;
  m_yHighlight = m_nCursorLine * m_nLineHeight + m_nScrollPos;
  m_strHighlight = word->text;
  m_bHighlight = TRUE;
  DrawHighlight(TRUE);
}

void CDasmView::changeCodeAt(CCodeAddress address) {
  CNqBaseApp& a = app();
  if (!codeChangeAllowed(address.GetLinear())) {
    a.ShowMessageId(IDS_REGION_REFUSED, MB_ICONSTOP | MB_SYSTEMMODAL, kNoHelp);
    return;
  }
  if (!g_strProgramName.IsEmpty() && a.m_bCodeChangeWarning &&
      a.ShowMessageId(IDS_CODE_CHANGE_WARNING, MB_OKCANCEL | MB_ICONQUESTION, kNoHelp) == IDCANCEL)
    return;
  CCodeChangeDasmDialog dialog(this);
  dialog.m_strStart = a.FormatCodeAddress(address);
  GetDocument()->GetObjectCodeText(address, dialog.m_strValue, m_bVectorAsData);
  dialog.DoModal();
}

void CDasmView::OnRButtonDown(UINT, CPoint point) {
  m_nClickLine = (point.y + m_nScrollPos) / m_nLineHeight;
  m_nCursorLine = m_nClickLine - m_nTopWord;
  DrawCursor(TRUE);
}

BOOL CDasmView::OnMouseWheel(UINT, short zDelta, CPoint) {
  if (blocked() || m_nPageHeight == 0) return TRUE;
  OnVScroll(zDelta > 0 ? SB_LINEUP : SB_LINEDOWN, 0, nullptr);
  return TRUE;
}

// --- Context menu.

DasmMenuFacts CDasmView::ContextMenuFacts() const {
  CNqBaseApp& a = app();
  const DWORD cursor = LineAddress(m_nCursorLine).GetLinear();
  DasmMenuFacts facts;
  facts.notExecutable = !a.IsExecutableAddress(cursor);
  facts.noBreakpoint = !AddressHasBreakpoint(cursor);
  facts.noHardwareBreaks = HasNoHardwareBreaks(a);
  facts.noExecutedMarks = !HasExecutedMarks(a);
  facts.noDebugInfo = !a.m_bDebugInfoLoaded;
  facts.noHighlight = !m_bHighlight;
  return facts;
}

BOOL CDasmView::BuildContextMenu(CMenu* menu) {
  return LoadGreyedPopup(kDasmPopupMenu, DasmMenuGreyed(ContextMenuFacts()), menu);
}

void CDasmView::openContextMenu(POINT screen) {
  CMenu menu;
  if (!BuildContextMenu(&menu)) return;
  TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y);
}

void CDasmView::OnContextMenu(CWnd*, CPoint point) {
  if (blocked()) return;
  CPoint client(-1, -1);
  const std::optional<CPoint> at = ContextMenuPlace(*this, point, m_nClientWidth, m_nClientHeight, &client);
  if (client != CPoint(-1, -1)) m_ptContextMenu = documentPoint(client);
  if (at) openContextMenu(*at);
}
