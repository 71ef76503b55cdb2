// The trace window's keys, clicks and context menu. Keys, the double click and the menu
// do nothing while the target runs or steps or the application is busy; a click only
// moves the selection then.
#include <algorithm>

#include "breaktrace/TraceSource.h"
#include "breaktrace/TraceView.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuPopup.h"
#include "quarn/QuarnJ5.h"
#include "resources/VexoStrings.h"
#include "shell/DclLimits.h"
#include "source/CodeContextMenus.h"

namespace {

CNqBaseApp& app() { return *GetNqBaseApp(); }

// GetKeyState() sets the high bit of its result while the key is down, which makes the value
// negative.
bool controlDown() { return GetKeyState(VK_CONTROL) < 0; }

}  // namespace

void CTraceView::OnKeyDown(UINT nChar, UINT, UINT) {
  if (blocked()) return;
  DrawCursor(0);
  switch (nChar) {
    case VK_UP:
      // The cursor first moves within the window; the rows scroll once it stands on the top row.
      if (m_nCursorLine > 0) --m_nCursorLine;
      else OnVScroll(SB_LINEUP, 0, nullptr);
      break;
    case VK_DOWN:
      // Nothing moves on the last record's row.
      if (m_nRecordCount == 0 || m_nFirstRecord + static_cast<DWORD>(m_nCursorLine) + 1 >= m_nRecordCount) break;
      if (m_nCursorLine + 1 < static_cast<int>(m_nVisibleLines)) ++m_nCursorLine;
      else OnVScroll(SB_LINEDOWN, 0, nullptr);
      break;
    case VK_PRIOR:
    case VK_NEXT:
      // A scroll range of 0 means that all records fit. The page-down step would otherwise see the
      // full height as room to move.
      if (m_nScrollMax != 0) OnVScroll(nChar == VK_PRIOR ? SB_PAGEUP : SB_PAGEDOWN, 0, nullptr);
      break;
    case VK_HOME:
      if (!controlDown()) break;
      if (m_nVisibleLines < m_nRecordCount) {
        m_nScrollPos = 0;
        m_nFirstRecord = 0;
        SetScrollPos(SB_VERT, 0);
      }
      m_nSelectedRecord = 0;
      m_nCursorLine = 0;
      repaint();
      break;
    case VK_END:
    case VK_LEFT:
    case VK_RIGHT:
      if (!controlDown()) break;
      selectLastRecord();
      repaint();
      break;
    case VK_APPS:
      // The point (-1, -1) marks a call from the keyboard, which OnContextMenu() tests for.
      OnContextMenu(this, CPoint(-1, -1));
      break;
    default: break;
  }
  DrawCursor(1);
}

void CTraceView::OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (blocked()) return;
  CView::OnSysKeyDown(nChar, nRepCnt, nFlags);
}

void CTraceView::OnLButtonDown(UINT, CPoint point) {
  // Below the last record the last is selected; a trace without records keeps record 0.
  DWORD record = static_cast<DWORD>(std::max(0, static_cast<int>(point.y) + m_nScrollPos) / m_nLineHeight);
  if (m_nRecordCount != 0) record = std::min(record, m_nRecordCount - 1);
  else record = 0;
  DrawCursor(0);
  // Adding the scroll position turned the window's y into a place in the whole trace: y 30 at
  // position 308 with 14-pixel rows is 338 / 14 = record 24.
  m_nSelectedRecord = record;
  m_nCursorLine = static_cast<int>(record) - static_cast<int>(m_nFirstRecord);
  DrawCursor(1);
}

// Selecting first makes the context menu's commands act on the row under the mouse.
void CTraceView::OnRButtonDown(UINT flags, CPoint point) { OnLButtonDown(flags, point); }

void CTraceView::OnLButtonDblClk(UINT, CPoint point) {
  if (blocked()) return;
  const int x = point.x;
  const int y = point.y + m_nScrollPos;
  // The column under the mouse picks the action. With 8-pixel characters, x from 8 to 56 opens
  // Jump and x from 64 to 112 follows the record's address; elsewhere nothing happens.
  if (x >= m_nCharWidth && x <= 7 * m_nCharWidth) return OnTraceJump();
  if (x < 8 * m_nCharWidth || x > 14 * m_nCharWidth || m_nRecordCount == 0) return;
  // A row below the last record shows the last record's line.
  const DWORD record = std::min(static_cast<DWORD>(y / m_nLineHeight), m_nRecordCount - 1);
  const DWORD pc = GetDocument()->GetRecordAddress(record).GetLinear();
  // Tested before the selection changes, so a refused address leaves the cursor where it was.
  if (pc > DclLimits.codeEnd) {
    app().ShowMessageId(IDS_ADDRESS_OUT_OF_RANGE, MB_ICONSTOP | MB_SYSTEMMODAL, static_cast<UINT>(-1));
    return;
  }
  // Both link commands read m_nSelectedRecord, so it has to be set before either is called.
  m_nSelectedRecord = record;
  m_nCursorLine = static_cast<int>(record) - static_cast<int>(m_nFirstRecord);
  if (app().m_DbgInfo.findLine(pc)) OnTraceLinkSource();
  else OnTraceLinkDisassembly();
}

BOOL CTraceView::BuildContextMenu(CMenu* menu) {
  std::vector<UINT> greyed;
  const DWORD pc = GetDocument()->GetRecordAddress(m_nSelectedRecord).GetLinear();
  // The source link needs debug information and a source line for the selected record's address.
  if (!app().m_bDebugInfoLoaded || !app().m_DbgInfo.findLine(pc)) greyed.push_back(ID_TRACE_LINK_SOURCE);
  DWORD pointer = 0;
  BOOL overflow = 0;
  GetDocument()->Source().GetPointer(&pointer, &overflow);
  // With the pointer at 0 all commands that need records are greyed; Properties and Replicate are
  // not in this list. The source link may then be listed twice.
  if (pointer == 0)
    greyed.insert(greyed.end(),
                  {ID_TRACE_JUMP, ID_TRACE_LINK_SOURCE, ID_TRACE_LINK_DASM, ID_TRACE_CLEAR, ID_TRACE_SEARCH, ID_TRACE_SAVE});
  return LoadGreyedPopup(kPopupMenu, greyed, menu);
}

void CTraceView::openContextMenu(CPoint screen) {
  CMenu menu;
  if (!BuildContextMenu(&menu)) return;
  TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y);
}

void CTraceView::OnContextMenu(CWnd*, CPoint point) {
  if (app().m_bRunning || app().m_bStepping || app().m_bBusy) return;
  CPoint client(-1, -1);
  const std::optional<CPoint> at = ContextMenuPlace(*this, point, m_nClientWidth, m_nClientHeight, &client);
  if (!at) return;
  const bool keyboard = point.x == -1 && point.y == -1;
  // Hides the cursor underline while a menu opened from the keyboard is up; a menu opened with the
  // mouse leaves it alone.
  if (keyboard) DrawCursor(0);
  openContextMenu(*at);
  if (keyboard) DrawCursor(1);
}
