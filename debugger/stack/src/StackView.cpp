#include "stack/StackView.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/ui/Dc.h"
#include "platform/ui/MenuPopup.h"
#include "platform/ui/PagedScroll.h"
#include "platform/ui/UiService.h"
#include "resources/VexoStrings.h"
#include "shell/ProjectRecord.h"
#include "stack/ChildFrmStack.h"
#include "stack/StackPropertyDialog.h"
#include "target/CodeMemoryAccess.h"
#include "target/DataMemoryAccess.h"

IMPLEMENT_DYNCREATE(CStackView, CView)

BEGIN_MESSAGE_MAP(CStackView, CView)
  ON_COMMAND(CStackView::kProperties, OnProperties)
  ON_COMMAND(CStackView::kWindowUpdate, OnWindowUpdate)
  ON_UPDATE_COMMAND_UI(CStackView::kAnalysis, OnUpdateAnalysis)
  ON_UPDATE_COMMAND_UI_RANGE(1471, 1473, OnUpdateHeading)
END_MESSAGE_MAP()

namespace {

constexpr COLORREF kAddressColor = RGB(0, 0, 255);
constexpr COLORREF kSpRowColor = RGB(255, 255, 128);
constexpr UINT kPaneIds[] = {1471, 1472, 1473};

LOGFONT fixedFont(LONG height, LONG width) {
  LOGFONT font;
  font.lfHeight = height;
  font.lfWidth = width;
  font.lfCharSet = 128;
  font.lfPitchAndFamily = FIXED_PITCH;
  return font;
}

CNqBaseApp& app() { return *GetNqBaseApp(); }

}  // namespace

CStackView::CStackView() = default;

CStackView::~CStackView() {
  if (IsWindow() && g_nStackWindows > 0) --g_nStackWindows;
}

LONG CStackView::clientHeight() const { return m_nClientHeight; }

LONG CStackView::clientWidth() const { return m_nClientWidth; }

void CStackView::setScrollBar() { SetPagedVerticalBar(*this, m_nTotalHeight, m_nPageHeight, m_nScrollPos); }

void CStackView::repaint() { RepaintNow(*this); }

int CStackView::OnCreate() {
  const LOGFONT rows = fixedFont(kLineHeight, kCharWidth);
  const LOGFONT headings = fixedFont(12, 6);
  m_rowFont.CreateFontIndirect(&rows);
  m_headingFont.CreateFontIndirect(&headings);
  const LONG windowHeight = 19 * kLineHeight + 40;
  if (auto* frame = dynamic_cast<CMDIChildWnd*>(GetParentFrame())) {
    frame->MoveWindow(RECT{0, 0, 30 * kCharWidth + 40, windowHeight});
    // The first open window is "Stack", the others "Stack2", "Stack3", ...
    CString title = app().LoadResourceString(IDS_STACK_TITLE);
    if (g_nStackSerial) title += CString(std::to_string(g_nStackSerial + 1).c_str());
    frame->SetWindowText(title);
  }
  m_nLineStep = kLineHeight;
  m_nHorzOffset = 0;
  m_nScrollPos = 0;
  m_nRowCount = GetDocument() ? GetDocument()->Refresh(m_nDisplayMode) : 0;
  m_nTotalHeight = static_cast<LONG>(m_nRowCount) * kLineHeight;
  if (windowHeight < m_nTotalHeight) {
    m_nPageHeight = windowHeight;
    m_nScrollPos = std::min(m_nScrollPos, m_nTotalHeight - m_nPageHeight);
  } else {
    m_nPageHeight = 0;
  }
  setScrollBar();
  if (CFrameWnd* frame = GetParentFrame()) {
    m_heading.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, kHeadingBarId);
    m_heading.SetFont(headings);
  }
  SetHeaders();
  return 0;
}

void CStackView::SetHeaders() {
  struct Pane {
    int width;
    const char* text;
  };
  static const Pane normal[] = {{43, "Address"}, {60, "Value"}, {150, "Function"}};
  static const Pane function[] = {{150, " Function"}};
  static const Pane details[] = {{200, " Function"}, {150, "Argument"}, {150, "Local Valiables"}};
  const Pane* panes = normal;
  int count = 3;
  if (m_nDisplayMode == CStackDoc::kFunction) panes = function, count = 1;
  if (m_nDisplayMode == CStackDoc::kDetails) panes = details;
  m_heading.SetIndicators(kPaneIds, count);
  for (int i = 0; i < count; ++i) {
    m_heading.SetPaneInfo(i, kPaneIds[i], SBPS_NOBORDERS, panes[i].width);
    m_heading.SetPaneText(i, panes[i].text);
  }
}

void CStackView::OnInitialUpdate() {
  m_nRowCount = GetDocument()->Refresh(m_nDisplayMode);
  m_nTotalHeight = static_cast<LONG>(m_nRowCount) * kLineHeight;
  m_nScrollPos = 0;
  setScrollBar();
}

void CStackView::scrollToTop() {
  m_nTotalHeight = static_cast<LONG>(m_nRowCount) * kLineHeight;
  m_nScrollPos = 0;
  m_nFirstRow = 0;
  if (m_nPageHeight >= m_nTotalHeight) m_nPageHeight = 0;
  setScrollBar();
}

void CStackView::OnUpdate(CView*, LPARAM, CObject*) {
  if (auto* frame = dynamic_cast<CChildFrmStack*>(GetParentFrame())) frame->UpdateLR();
  m_nRowCount = GetDocument()->Refresh(m_nDisplayMode);
  if (m_nDisplayMode == CStackDoc::kNormal) {
    m_nTotalHeight = static_cast<LONG>(m_nRowCount) * kLineHeight;
    CenterOnSP();
    return;
  }
  m_nRowCount = GetDocument()->Refresh(m_nDisplayMode);
  scrollToTop();
  m_bUnreadable = FALSE;
  repaint();
}

void CStackView::OnDraw(CDC* pDC) {
  CFont* previous = pDC->SelectObject(&m_rowFont);
  CStackDoc* doc = GetDocument();
  m_nFirstRow = m_nScrollPos / kLineHeight;
  m_nVisibleRows = clientHeight() / kLineHeight;
  m_nScrollPos = m_nFirstRow * kLineHeight;
  const DWORD sp = m_bUnreadable ? doc->GetStackTop() : doc->ReadSp();
  const COLORREF window = GetSysColor(COLOR_WINDOW);
  const COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
  const std::string blanks(static_cast<std::size_t>(std::max<LONG>(0, clientWidth() / kCharWidth)), ' ');
  int y = 0;
  DWORD row = static_cast<DWORD>(m_nFirstRow);
  const DWORD last = row + static_cast<DWORD>(m_nVisibleRows);
  for (; row <= last && row < m_nRowCount; ++row, y += kLineHeight) {
    CString cell;
    if (!doc->GetCellText(row, m_nDisplayMode, m_nRadix, cell, m_bUnreadable)) m_bUnreadable = TRUE;
    if (m_nDisplayMode == CStackDoc::kNormal) {
      const COLORREF back = row == sp ? kSpRowColor : window;
      char address[16];
      std::snprintf(address, sizeof address, " %04lX    ", static_cast<unsigned long>(row & 0xFFFF));
      pDC->SetBkColor(back);
      pDC->SetTextColor(kAddressColor);
      pDC->TextOut(0, y, address);
      pDC->SetTextColor(text);
      pDC->TextOut(8 * kCharWidth, y, cell + CString(blanks.c_str()));
    } else {
      pDC->SetBkColor(window);
      pDC->SetTextColor(text);
      pDC->TextOut(0, y, cell + CString(blanks.c_str()));
    }
  }
  pDC->SetBkColor(window);
  pDC->SetTextColor(text);
  for (LONG filled = static_cast<LONG>(row) - m_nFirstRow; filled < m_nVisibleRows + 2; ++filled, y += kLineHeight)
    pDC->TextOut(0, y, CString(blanks.c_str()));
  if (previous) pDC->SelectObject(previous);
}

void CStackView::OnSize(UINT, int cx, int cy) {
  m_nClientWidth = cx;
  m_nClientHeight = cy;
  if (cy >= m_nTotalHeight) {
    m_nPageHeight = 0;
    m_nScrollPos = 0;
  } else {
    m_nPageHeight = cy / kLineHeight * kLineHeight;
    m_nScrollPos = std::min(m_nScrollPos, m_nTotalHeight - m_nPageHeight);
  }
  setScrollBar();
}

void CStackView::scrollBy(int step) {
  m_nScrollPos += step;
  SetScrollPos(SB_VERT, m_nScrollPos);
  ScrollWindow(0, -step);
  Invalidate();
}

void CStackView::OnVScroll(UINT code, UINT pos, CScrollBar*) {
  const LONG range = m_nTotalHeight - m_nPageHeight;
  switch (code) {
    case SB_LINEUP:
      if (m_nScrollPos >= 1) scrollBy(-std::min(m_nLineStep, m_nScrollPos));
      break;
    case SB_LINEDOWN:
      if (m_nScrollPos < range) scrollBy(std::min(m_nLineStep, range - m_nScrollPos));
      break;
    case SB_PAGEUP:
      if (m_nScrollPos >= 1) scrollBy(-std::min(m_nPageHeight, m_nScrollPos));
      break;
    case SB_PAGEDOWN:
      if (m_nScrollPos < range) scrollBy(std::min(m_nPageHeight, range - m_nScrollPos));
      break;
    case SB_THUMBPOSITION:
      m_nScrollPos = static_cast<LONG>(pos);
      SetScrollPos(SB_VERT, m_nScrollPos);
      repaint();
      break;
    default: break;
  }
}

BOOL CStackView::OnMouseWheel(UINT, short zDelta, CPoint) {
  const LONG range = m_nTotalHeight - m_nPageHeight;
  LONG step = 0;
  if (zDelta < 1) {
    if (m_nScrollPos >= range || m_nPageHeight == 0) return TRUE;
    step = std::min(2 * m_nLineStep, range - m_nScrollPos);
  } else {
    if (m_nScrollPos < 1 || m_nPageHeight == 0) return TRUE;
    step = -std::min(2 * m_nLineStep, m_nScrollPos);
  }
  m_nScrollPos += step;
  m_nFirstRow = m_nScrollPos / kLineHeight;
  m_nScrollPos = m_nFirstRow * kLineHeight;
  SetScrollPos(SB_VERT, m_nScrollPos);
  ScrollWindow(0, -step);
  Invalidate();
  return TRUE;
}

void CStackView::OnKeyDown(UINT nChar, UINT, UINT) {
  switch (nChar) {
    case VK_PRIOR: return OnVScroll(SB_PAGEUP, 0, nullptr);
    case VK_NEXT: return OnVScroll(SB_PAGEDOWN, 0, nullptr);
    case VK_UP: return OnVScroll(SB_LINEUP, 0, nullptr);
    case VK_DOWN: return OnVScroll(SB_LINEDOWN, 0, nullptr);
    case VK_LEFT:
    case VK_RIGHT: return;
    case VK_APPS: return OnContextMenu(this, CPoint(-1, -1));
    default: return;
  }
}

void CStackView::OnContextMenu(CWnd*, CPoint point) {
  CMenu menu;
  if (!LoadPopupMenu(kContextMenu, 0, &menu)) return;
  // The keyboard's menu comes at the client area's top-left corner; the mouse's only
  // inside the client area.
  if (point.x == -1 && point.y == -1) {
    point = CPoint(0, 0);
    ClientToScreen(&point);
  } else {
    CPoint client = point;
    ScreenToClient(&client);
    RECT rect;
    GetClientRect(&rect);
    if (client.x < rect.left || client.y < rect.top || client.x >= rect.right || client.y >= rect.bottom) return;
  }
  TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y);
}

void CStackView::OnProperties() {
  CStackPropertyDialog dialog(this);
  dialog.m_nRadix = m_nRadix;
  if (dialog.DoModal() != IDOK) return;
  m_nRadix = dialog.m_nRadix;
  repaint();
}

void CStackView::OnWindowUpdate() {
  m_bUnreadable = FALSE;
  CNqBaseApp& a = app();
  if (a.m_pCodeMem) CodeMemFlush(*a.m_pCodeMem);
  if (a.m_pDataMem) DataMemFlush(*a.m_pDataMem);
  m_nRowCount = GetDocument()->Refresh(m_nDisplayMode);
  repaint();
}

void CStackView::SetDisplayMode(int mode) {
  m_nDisplayMode = mode;
  SetHeaders();
  m_nRowCount = GetDocument()->Refresh(mode);
  scrollToTop();
  m_bUnreadable = FALSE;
  if (mode == CStackDoc::kNormal) CenterOnSP();
  else repaint();
}

void CStackView::CenterOnSP() {
  CStackDoc* doc = GetDocument();
  const DWORD sp = doc->ReadSp();
  if (sp > doc->GetStackTop()) return;
  m_nVisibleRows = clientHeight() / kLineHeight;
  if (static_cast<DWORD>(m_nVisibleRows) < m_nRowCount) {
    const LONG half = m_nVisibleRows / 2;
    LONG position = static_cast<LONG>(sp) > half ? (static_cast<LONG>(sp) - 1 - half) * kLineHeight : 0;
    m_nScrollPos = std::min(position, std::max<LONG>(0, m_nTotalHeight - m_nPageHeight));
    SetScrollPos(SB_VERT, m_nScrollPos);
    m_nFirstRow = m_nScrollPos / kLineHeight;
  }
  repaint();
}

void CStackView::SetFrameRunning(BOOL running) { SetFrameRunningStyle(*this, running); }

void CStackView::RestorePlacement(CNqBaseApp::stackWinPlacement placement) {
  if (CFrameWnd* frame = GetParentFrame()) frame->SetWindowPlacement(&placement.wp);
  m_nFirstRow = placement.nTopRow;
  m_nScrollPos = placement.nScrollPos;
  m_nDisplayMode = static_cast<int>(placement.nDisplayMode);
  m_nRadix = static_cast<int>(placement.nRadix);
  SCROLLINFO info;
  info.fMask = SIF_RANGE | SIF_POS;
  info.nMin = 0;
  info.nMax = m_nTotalHeight;
  info.nPos = m_nScrollPos;
  SetScrollInfo(SB_VERT, &info);
  SetScrollPos(SB_VERT, m_nScrollPos);
  SetHeaders();
  m_nRowCount = GetDocument()->Refresh(m_nDisplayMode);
  repaint();
}

int CStackView::WriteProjectRecord(std::ostream& out) {
  WINDOWPLACEMENT placement;
  CFrameWnd* frame = GetParentFrame();
  if (!frame || !frame->GetWindowPlacement(&placement)) return 1;
  std::vector<BYTE> payload;
  AppendPlacementBlock(payload, placement);
  for (LONG value : {m_nFirstRow, m_nScrollPos, static_cast<LONG>(m_nDisplayMode), static_cast<LONG>(m_nRadix)})
    for (int shift = 0; shift < 32; shift += 8) payload.push_back(static_cast<BYTE>(static_cast<DWORD>(value) >> shift));
  ::WriteProjectRecord(out, kRecordType, std::move(payload));
  return 1;
}

void CStackView::OnDestroy() {
  CNqBaseApp::stackWinPlacement kept;
  CFrameWnd* frame = GetParentFrame();
  if (!frame || !frame->GetWindowPlacement(&kept.wp)) return;
  kept.nTopRow = m_nFirstRow;
  kept.nScrollPos = m_nScrollPos;
  kept.nDisplayMode = m_nDisplayMode;
  kept.nRadix = m_nRadix;
  app().AddStackWinPlacement(kept);
}
