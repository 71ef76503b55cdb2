#include "platform/ui/NumberedLinesView.h"

#include <algorithm>
#include <cstdio>

#include "platform/ui/Clipboard.h"
#include "platform/ui/Dc.h"
#include "platform/ui/MenuPopup.h"

IMPLEMENT_DYNCREATE(CNumberedLinesDoc, CDocument)
IMPLEMENT_DYNCREATE(CNumberedLinesView, CView)

BEGIN_MESSAGE_MAP(CNumberedLinesView, CView)
  ON_COMMAND(CNumberedLinesView::kCopyId, OnCopy)
  ON_COMMAND(CNumberedLinesView::kMarkId, OnMark)
END_MESSAGE_MAP()

std::string CNumberedLinesView::LineText(int line) {
  char text[64];
  std::snprintf(text, sizeof text, "%03d alpha beta%d gamma", line + 1, line + 1);
  return text;
}

int CNumberedLinesView::OnCreate() {
  if (!m_font.CreateFontIndirect(&s_font)) return -1;
  CFrameWnd* frame = GetParentFrame();
  if (frame && m_heading.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE900)) {
    const UINT pane = 0;
    m_heading.SetIndicators(&pane, 1);
    m_heading.SetPaneInfo(0, 0, SBPS_NORMAL, 1000);
    m_heading.SetPaneText(0, "No. Text");
    m_heading.SetFont(s_font);
  }
  m_toolTip.Create(this, [this](CPoint point) { return WordAt(point); });
  SCROLLINFO info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMax = kLines - 1;
  info.nPage = 1;
  SetScrollInfo(SB_VERT, &info);
  return 0;
}

void CNumberedLinesView::OnDraw(CDC* pDC) {
  CFont* previous = pDC->SelectObject(&m_font);
  if (!previous) return;
  TEXTMETRIC tm;
  pDC->GetTextMetrics(&tm);
  m_charWidth = std::max<int>(1, pDC->GetTextExtent("a").cx);
  if (const int height = std::max<int>(1, tm.tmHeight); height != m_lineHeight) {
    m_lineHeight = height;
    OnSize(0, 0, m_clientHeight);
  }
  const int top = TopLine();
  for (int row = 0; row <= m_rowsPerPage && top + row < kLines; ++row) {
    const bool selected = top + row == m_selected;
    pDC->SetTextColor(selected ? RGB(255, 255, 255) : RGB(0, 0, 0));
    pDC->SetBkColor(selected ? RGB(0, 0, 128) : RGB(255, 255, 255));
    pDC->TextOut(0, row * m_lineHeight, LineText(top + row));
  }
  pDC->SelectObject(previous);
}

void CNumberedLinesView::OnSize(UINT, int, int cy) {
  m_clientHeight = cy;
  m_rowsPerPage = std::max(1, cy / m_lineHeight);
  SCROLLINFO info;
  info.fMask = SIF_PAGE;
  info.nPage = static_cast<UINT>(m_rowsPerPage);
  SetScrollInfo(SB_VERT, &info);
}

void CNumberedLinesView::ScrollTo(int line) {
  SetScrollPos(SB_VERT, line);
  Invalidate();
}

void CNumberedLinesView::OnVScroll(UINT code, UINT pos, CScrollBar*) {
  const int top = TopLine();
  switch (code) {
    case SB_LINEUP: ScrollTo(top - 1); break;
    case SB_LINEDOWN: ScrollTo(top + 1); break;
    case SB_PAGEUP: ScrollTo(top - m_rowsPerPage); break;
    case SB_PAGEDOWN: ScrollTo(top + m_rowsPerPage); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: ScrollTo(static_cast<int>(pos)); break;
    case SB_TOP: ScrollTo(0); break;
    case SB_BOTTOM: ScrollTo(kLines); break;
    default: break;
  }
}

void CNumberedLinesView::OnKeyDown(UINT nChar, UINT, UINT) {
  const bool control = GetKeyState(VK_CONTROL) < 0;
  if (control && nChar == 'C') return OnCopy();
  switch (nChar) {
    case VK_NEXT: return OnVScroll(SB_PAGEDOWN, 0, nullptr);
    case VK_PRIOR: return OnVScroll(SB_PAGEUP, 0, nullptr);
    case VK_DOWN: return OnVScroll(SB_LINEDOWN, 0, nullptr);
    case VK_UP: return OnVScroll(SB_LINEUP, 0, nullptr);
    default: return;
  }
}

int CNumberedLinesView::LineAt(CPoint client) const {
  const int line = TopLine() + client.y / m_lineHeight;
  return client.y >= 0 && line < kLines ? line : -1;
}

CString CNumberedLinesView::WordAt(CPoint client) const {
  const int line = LineAt(client);
  if (line < 0 || client.x < 0) return {};
  const std::string text = LineText(line);
  const std::size_t column = static_cast<std::size_t>(client.x / m_charWidth);
  if (column >= text.size() || text[column] == ' ') return {};
  const std::size_t start = text.rfind(' ', column);
  const std::size_t begin = start == std::string::npos ? 0 : start + 1;
  return CString(text.substr(begin, text.find(' ', column) - begin));
}

void CNumberedLinesView::OnLButtonDown(UINT, CPoint point) {
  m_toolTip.RelayEvent(WM_LBUTTONDOWN, point);
  m_selected = LineAt(point);
  SetFocus();
  Invalidate();
}

void CNumberedLinesView::OnMouseMove(UINT, CPoint point) {
  m_toolTip.RelayEvent(WM_MOUSEMOVE, point);
  m_toolTip.Update();
}

BOOL CNumberedLinesView::OnMouseWheel(UINT, short zDelta, CPoint) {
  const int notches = m_wheel.Add(zDelta);
  if (notches) ScrollTo(TopLine() - notches * kWheelLines);
  return TRUE;
}

void CNumberedLinesView::OnContextMenu(CWnd*, CPoint point) {
  CMenu menu;
  if (!LoadPopupMenu(kMenuId, 0, &menu)) return;
  if (m_selected < 0) menu.EnableMenuItem(kCopyId, MF_BYCOMMAND | MF_GRAYED);
  m_lastMenu.clear();
  for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
    std::string item = menu.GetMenuString(static_cast<UINT>(i), MF_BYPOSITION).str();
    if (menu.GetMenuState(static_cast<UINT>(i), MF_BYPOSITION) & MF_GRAYED) item += " (greyed)";
    m_lastMenu.push_back(item);
  }
  TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y);
}

void CNumberedLinesView::OnCopy() {
  if (m_selected >= 0) CopyTextToClipboard(CString(LineText(m_selected)));
}
