// The real-time RAM monitor's document and view: the table, its refill from the image and
// the timer's refresh of the changed cells, scrolling, and the window's state. The
// context menu's Jump and Property and the project record are RealTimeRamCommands.cpp.
#include "memory/RealTimeRamView.h"

#include <algorithm>

#include "frame/MainFrame.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Locale.h"
#include "resources/VexoStrings.h"

IMPLEMENT_DYNCREATE(CRealTimeRamDoc, CDocument)
IMPLEMENT_DYNCREATE(CRealTimeRamView, CView)

namespace {

constexpr int kLabelWidth = 60, kCellWidth = 30;
constexpr int kFrameWidth = 600, kFrameHeight = 400;

CNqBaseApp& app() { return *GetNqBaseApp(); }
CMainFrame* mainFrame() { return dynamic_cast<CMainFrame*>(app().m_pMainWnd); }

// The window's font: a fixed-pitch Shift-JIS face under a Japanese locale, else the
// toolkit's ordinary face of height -11.
LOGFONT monitorFont() {
  LOGFONT font;
  if (IsJapaneseUserLocale()) {
    font.lfHeight = 12;
    font.lfWidth = 6;
    font.lfCharSet = 128;
    font.lfPitchAndFamily = FIXED_PITCH;
  } else {
    font.lfHeight = -11;
  }
  return font;
}

}  // namespace

CRealTimeRamDoc::CRealTimeRamDoc() : m_strTitle(GetNqBaseApp()->LoadResourceString(IDS_REALTIME_RAM_TITLE)) {}

BEGIN_MESSAGE_MAP(CRealTimeRamView, CView)
  ON_COMMAND(CRealTimeRamView::ID_JUMP, OnJump)
  ON_COMMAND(CRealTimeRamView::ID_PROPERTY, OnProperty)
END_MESSAGE_MAP()

CRealTimeRamView::CRealTimeRamView() {
  const DATARANGE area = app().GetRealtimeRamArea();
  m_layout = {app().GetRealtimeRamSegment(), area.start.GetLinear(), area.end.GetLinear(), s_nBytesPerRow};
  // A stopped target's image is made current before the window shows it.
  if (!app().m_bRunning)
    if (CMainFrame* frame = mainFrame()) frame->RefreshRealtimeRamAll();
}

CRealTimeRamView::~CRealTimeRamView() {
  if (IsWindow() && g_nRealTimeRamWindows > 0) --g_nRealTimeRamWindows;
}

bool CRealTimeRamView::inputIgnored() const { return app().m_bRunning || app().m_bStepping || app().m_bBusy; }

int CRealTimeRamView::OnCreate() {
  m_font = monitorFont();
  CFont probe;
  if (!probe.CreateFontIndirect(&m_font)) return -1;
  m_list.SetFont(m_font);
  buildColumns();
  if (auto* child = dynamic_cast<CMDIChildWnd*>(GetParentFrame())) child->MoveWindow(RECT{0, 0, kFrameWidth, kFrameHeight});
  return 0;
}

void CRealTimeRamView::buildColumns() {
  m_list.DeleteAllItems();
  m_list.DeleteAllColumns();
  const DATARANGE area = app().GetRealtimeRamArea();
  m_layout.start = area.start.GetLinear();
  m_layout.end = area.end.GetLinear();
  m_layout.bytesPerRow = s_nBytesPerRow;
  m_list.InsertColumn(0, RealtimeColumnHeading(0), CReportList::kCentre, kLabelWidth);
  for (int c = 1; c <= m_layout.bytesPerRow; ++c) m_list.InsertColumn(c, RealtimeColumnHeading(c), CReportList::kCentre, kCellWidth);
  m_current.assign(static_cast<std::size_t>(m_layout.ByteCount()), 0);
  m_previous = m_current;
  setScrollBars();
}

void CRealTimeRamView::OnInitialUpdate() {
  if (auto* doc = dynamic_cast<CRealTimeRamDoc*>(GetDocument()))
    if (CFrameWnd* frame = GetParentFrame()) frame->SetWindowText(doc->m_strTitle);
  // A run taken over at start-up was armed before this window existed.
  if (app().m_bRunning && app().m_bProjectReadPending) {
    SetTimer(PollTimerId, RealtimeRamStartMs);
    if (CMainFrame* frame = mainFrame()) frame->SetTimer(RealtimeSampleTimerId, RealtimeSampleMs);
  }
  UpdateList(TRUE);
}

void CRealTimeRamView::copyArea(std::vector<BYTE>& into) {
  const BYTE* image = app().GetRealtimeRamImage();
  const DWORD start = std::min<DWORD>(m_layout.start, 0xFFFF);
  const DWORD count = std::min<DWORD>(static_cast<DWORD>(m_layout.ByteCount()), 0x10000 - start);
  std::lock_guard<std::mutex> lock(app().m_RealtimeImageLock);
  into.assign(image + start, image + start + count);
  into.resize(static_cast<std::size_t>(m_layout.ByteCount()), 0);
}

void CRealTimeRamView::UpdateList(BOOL deleteRows) {
  const DATARANGE area = app().GetRealtimeRamArea();
  m_layout.start = area.start.GetLinear();
  m_layout.end = area.end.GetLinear();
  if (m_list.GetColumnCount() != m_layout.bytesPerRow + 1) buildColumns();
  copyArea(m_current);
  m_previous = m_current;
  CWaitCursor wait;
  // Rows that stay keep their place; an area that changed its size is laid out afresh.
  if (deleteRows || m_list.GetItemCount() != m_layout.RowCount()) m_list.DeleteAllItems();
  const bool insert = m_list.GetItemCount() == 0;
  for (int r = 0; r < m_layout.RowCount(); ++r) {
    if (insert) m_list.InsertItem(r, m_layout.RowLabel(r));
    m_list.SetItemText(r, 0, m_layout.RowLabel(r));
    for (int c = 0; c < m_layout.bytesPerRow; ++c) {
      const int i = r * m_layout.bytesPerRow + c;
      m_list.SetItemText(r, c + 1, i < m_layout.ByteCount() ? RealtimeCellText(m_current[i]) : CString());
    }
  }
  setScrollBars();
  Invalidate();
}

void CRealTimeRamView::OnTimer(UINT_PTR id) {
  if (id != PollTimerId || m_bRefreshing) return;
  m_bRefreshing = true;
  copyArea(m_current);
  const std::vector<int> changed = ChangedRealtimeCells(m_previous, m_current);
  for (int i : changed) {
    m_list.SetItemText(m_layout.RowOf(i), m_layout.ColumnOf(i), RealtimeCellText(m_current[i]));
    m_previous[i] = m_current[i];
  }
  if (!changed.empty()) {
    Invalidate();
    UpdateWindow();
  }
  m_bRefreshing = false;
}

void CRealTimeRamView::OnDraw(CDC* dc) { m_list.Paint(*dc, 0, 0); }

void CRealTimeRamView::OnSize(UINT, int cx, int cy) {
  if (cx == m_cx && cy == m_cy) return;
  m_cx = cx;
  m_cy = cy;
  m_list.SetClientSize(cx, cy);
  scrollSideways(m_list.m_nHorzOffset);
  setScrollBars();
}

void CRealTimeRamView::setScrollBars() {
  SCROLLINFO bars[2];
  bars[SB_VERT].nMax = std::max(m_list.GetItemCount() - 1, 0);
  bars[SB_VERT].nPage = static_cast<UINT>(m_list.GetCountPerPage());
  bars[SB_VERT].nPos = m_list.GetTopIndex();
  bars[SB_HORZ].nMax = std::max(m_list.TotalWidth() - 1, 0);
  bars[SB_HORZ].nPage = static_cast<UINT>(std::max(m_cx, 1));
  bars[SB_HORZ].nPos = -m_list.m_nHorzOffset;
  for (int bar : {SB_HORZ, SB_VERT}) {
    SCROLLINFO& info = bars[bar];
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // The toolkit lays the window out anew whenever a bar is set: only on a change.
    const SCROLLINFO& last = m_lastBars[bar];
    if (m_bBarsSet[bar] && last.nMax == info.nMax && last.nPage == info.nPage && last.nPos == info.nPos) continue;
    m_bBarsSet[bar] = true;
    m_lastBars[bar] = info;
    SetScrollInfo(bar, &info);
  }
}

void CRealTimeRamView::scrollRows(int top) {
  m_list.SetTopIndex(top);
  setScrollBars();
  Invalidate();
}

void CRealTimeRamView::scrollSideways(int offset) {
  const int hidden = std::max(m_list.TotalWidth() - m_cx, 0);
  m_list.m_nHorzOffset = std::clamp(offset, -hidden, 0);
  setScrollBars();
  Invalidate();
}

void CRealTimeRamView::OnVScroll(UINT code, UINT, CScrollBar*) {
  const int top = m_list.GetTopIndex(), page = m_list.GetCountPerPage();
  SCROLLINFO info;
  switch (code) {
    case SB_LINEUP: return scrollRows(top - 1);
    case SB_LINEDOWN: return scrollRows(top + 1);
    case SB_PAGEUP: return scrollRows(top - page);
    case SB_PAGEDOWN: return scrollRows(top + page);
    case SB_TOP: return scrollRows(0);
    case SB_BOTTOM: return scrollRows(m_list.GetItemCount());
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      GetScrollInfo(SB_VERT, &info, SIF_ALL);
      return scrollRows(info.nTrackPos);
    default: return;
  }
}

void CRealTimeRamView::OnHScroll(UINT code, UINT, CScrollBar*) {
  const int at = -m_list.m_nHorzOffset;
  SCROLLINFO info;
  switch (code) {
    case SB_LINELEFT: return scrollSideways(-(at - kCellWidth));
    case SB_LINERIGHT: return scrollSideways(-(at + kCellWidth));
    case SB_PAGELEFT: return scrollSideways(-(at - m_cx));
    case SB_PAGERIGHT: return scrollSideways(-(at + m_cx));
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      GetScrollInfo(SB_HORZ, &info, SIF_ALL);
      return scrollSideways(-info.nTrackPos);
    default: return;
  }
}

BOOL CRealTimeRamView::OnMouseWheel(UINT, short delta, CPoint) {
  scrollRows(m_list.GetTopIndex() - delta / 120 * 3);
  return TRUE;
}

void CRealTimeRamView::OnKeyDown(UINT key, UINT, UINT) {
  if (m_list.OnKeyDown(key, false)) {
    setScrollBars();
    Invalidate();
  }
}

void CRealTimeRamView::OnLButtonDown(UINT, CPoint point) {
  const int row = m_list.HitTest(point);
  if (row < 0) return;
  m_list.SelectOnly(row);
  Invalidate();
}

CNqBaseApp::realtimeDataWinPlacement CRealTimeRamView::State() const {
  CNqBaseApp::realtimeDataWinPlacement state;
  if (CFrameWnd* frame = GetParentFrame()) frame->GetWindowPlacement(&state.wp);
  state.nTopRow = m_list.GetTopIndex();
  state.nDisplayWidth = static_cast<BYTE>(s_nBytesPerRow);
  state.nSegment = m_layout.segment;
  return state;
}

void CRealTimeRamView::OnDestroy() {
  app().m_WinPlacements.realtimeData.RemoveAll();
  app().AddRealtimeDataWinPlacement(State());
  CView::OnDestroy();
}

void CRealTimeRamView::RestorePlacement(CNqBaseApp::realtimeDataWinPlacement state) {
  if (CFrameWnd* frame = GetParentFrame()) frame->SetWindowPlacement(&state.wp);
  const int width = std::clamp<int>(state.nDisplayWidth, kMinBytesPerRow, kMaxBytesPerRow);
  if (width != s_nBytesPerRow || state.nSegment != m_layout.segment) {
    s_nBytesPerRow = width;
    m_layout.segment = state.nSegment;
    buildColumns();
    UpdateList(TRUE);
  }
  if (state.nTopRow > 0) scrollRows(state.nTopRow);
  UpdateWindow();
}
