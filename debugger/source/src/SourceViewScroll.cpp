// The source view's scrolling by whole lines and its refresh when the target starts or
// stops, which follows the program counter by the trace mode.
#include <algorithm>

#include "frame/MainFrame.h"
#include "platform/ui/PagedScroll.h"
#include "source/SourceDoc.h"
#include "source/SourceView.h"

void CSourceView::SetVerticalBar() { SetPagedVerticalBar(*this, m_nDocHeight, m_nPageHeight, m_yScrollPos); }

void CSourceView::Redraw() { RepaintNow(*this); }

void CSourceView::OnSize(UINT, int cx, int cy) {
  m_cxClient = cx;
  m_cyClient = cy;
  m_nVisibleLines = cy / m_nLineHeight;
  if (cy >= m_nDocHeight) {
    m_nPageHeight = m_yScrollPos = 0;
  } else {
    m_nPageHeight = (cy / m_nLineHeight) * m_nLineHeight;
    m_yScrollPos = std::min(m_yScrollPos, m_nDocHeight - m_nPageHeight);
  }
  m_nTopLine = m_yScrollPos / m_nLineHeight;
  SetVerticalBar();
}

// To the position (already within range), snapped to whole lines.
void CSourceView::MoveTo(int position) {
  const int moved = position - m_yScrollPos;
  m_nTopLine = position / m_nLineHeight;
  m_yScrollPos = m_nTopLine * m_nLineHeight;
  SetScrollPos(SB_VERT, m_yScrollPos);
  ScrollWindow(0, -moved);
}

void CSourceView::OnVScroll(UINT code, UINT pos, CScrollBar*) {
  m_nFindColumn = -1;
  DrawHighlight(FALSE);
  DrawCursor(FALSE);
  const int max = m_nDocHeight - m_nPageHeight;
  const auto up = [&](int by) {
    if (m_yScrollPos > 0) MoveTo(m_yScrollPos - std::min(by, m_yScrollPos));
  };
  // Downwards nothing moves when less than one line is left.
  const auto down = [&](int by) {
    if (m_yScrollPos >= max) return;
    const int step = std::min(by, max - m_yScrollPos);
    if (step >= m_nScrollStep) MoveTo(m_yScrollPos + step);
  };
  switch (code) {
    case SB_LINEUP: up(m_nScrollStep); break;
    case SB_LINEDOWN: down(m_nScrollStep); break;
    case SB_PAGEUP: up(m_nPageHeight); break;
    case SB_PAGEDOWN: down(m_nPageHeight); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      MoveTo(std::clamp(static_cast<int>(pos), 0, std::max(0, max)));
      Redraw();
      break;
    default: break;
  }
  DrawCursor(TRUE);
}

BOOL CSourceView::OnMouseWheel(UINT, short zDelta, CPoint) {
  m_nFindColumn = -1;
  DrawHighlight(FALSE);
  // Two lines a message, whatever the size of its delta.
  const int max = m_nDocHeight - m_nPageHeight;
  if (m_nPageHeight == 0) return TRUE;
  if (zDelta < 0) {
    if (m_yScrollPos >= max) return TRUE;
    MoveTo(m_yScrollPos + std::min(2 * m_nScrollStep, max - m_yScrollPos));
  } else {
    if (m_yScrollPos <= 0) return TRUE;
    MoveTo(m_yScrollPos - std::min(2 * m_nScrollStep, m_yScrollPos));
  }
  Redraw();
  DrawCursor(TRUE);
  return TRUE;
}

bool CSourceView::IsActiveView() const {
  auto* main = dynamic_cast<CMDIFrameWnd*>(AfxGetApp() ? AfxGetApp()->m_pMainWnd : nullptr);
  CMDIChildWnd* child = main ? main->MDIGetActive() : nullptr;
  return child && child->GetActiveView() == this;
}

bool CSourceView::FollowsPc() const {
  const CNqBaseApp& app = App();
  const bool follows = m_nTraceMode == 1 || (m_nTraceMode == 0 && IsActiveView());
  if (!follows) return false;
  if (m_bNoTraceOnForceBreak && app.m_bForcedBreak) return false;
  return !app.m_bRunStarting;
}

void CSourceView::OnUpdate(CView*, LPARAM, CObject*) {
  if (!FollowsPc()) return Redraw();
  DWORD pc = 0;
  SourceLocation where;
  if (!ReadPcLinear(m_pRegisterCmd, &pc) || !FindSourceLine(DbgInfo(), pc, &where)) return Redraw();
  CSourceDoc* doc = GetDocument();
  if (where.file != doc->GetFileName() || where.unit != doc->GetUnitName()) {
    doc->LoadSourceFile(where.unit, where.file, TRUE);
    m_nDocHeight = doc->GetTotalLines() * m_nLineHeight;
    m_yScrollPos = m_nTopLine = m_nCursorRow = 0;
    if (m_nDocHeight <= m_nPageHeight) m_nPageHeight = 0;
    SetVerticalBar();
    if (CFrameWnd* frame = GetParentFrame()) frame->SetWindowText(doc->GetTitle());
    Redraw();
    ScrollToLine(where.line, TRUE, TRUE);
  } else if (where.line > m_nTopLine && where.line <= m_nTopLine + m_nVisibleLines - 1) {
    Redraw();
  } else {
    ScrollToLine(where.line, TRUE, TRUE);
  }
  if (m_bActivateOnUpdate) {
    m_bActivateOnUpdate = FALSE;
    if (auto* child = dynamic_cast<CMDIChildWnd*>(GetParentFrame())) child->MDIActivate();
    SetFocus();
  }
}
