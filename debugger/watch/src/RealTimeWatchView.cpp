// The real-time tab's view: set-up, drawing, the mouse and keys, the context menu and
// the state the tab view keeps. Items and values are RealTimeWatchItems.cpp, the
// commands RealTimeWatchCommands.cpp.
#include "watch/RealTimeWatchView.h"

#include "frame/MainFrame.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Resources.h"
#include "platform/ui/ToolTip.h"
#include "resources/VexoStrings.h"
#include "watch/WatchBusy.h"
#include "watch/WatchPageMenu.h"

// Shows the watched items as a report list that is one page of a tab view. The page has no drawing
// surface of its own here: the host hands it a device context, sizes, mouse points and keys, and
// the handlers pass them to m_list or to a command. After input, redraw invalidates the host view,
// which paints the page again. Command ids reach the handlers through the message map.
// GetViewState and SetViewState carry items and column widths over the time between two lives of
// the page.
IMPLEMENT_DYNCREATE(CRealTimeWatchView, CView)

BEGIN_MESSAGE_MAP(CRealTimeWatchView, CView)
  ON_COMMAND(CRealTimeWatchView::ID_ADD_ITEM, OnAddItem)
  ON_COMMAND(CRealTimeWatchView::ID_DELETE_ALL, OnDeleteAll)
  ON_COMMAND(CRealTimeWatchView::ID_DELETE_ITEM, OnDeleteItem)
  ON_COMMAND(CRealTimeWatchView::ID_ITEM_PROPERTIES, OnItemProperties)
  ON_COMMAND(CRealTimeWatchView::ID_ITEM_UP, OnItemUp)
  ON_COMMAND(CRealTimeWatchView::ID_ITEM_DOWN, OnItemDown)
  ON_COMMAND(CRealTimeWatchView::ID_LOAD_LIST, OnLoadWatchList)
  ON_COMMAND(CRealTimeWatchView::ID_SAVE_LIST, OnSaveWatchList)
  ON_COMMAND(CRealTimeWatchView::ID_REPLICATE, OnNothing)
  ON_COMMAND(CRealTimeWatchView::ID_REPLICATE_PAGE, OnNothing)
  ON_COMMAND(CRealTimeWatchView::ID_HELP, OnNothing)
END_MESSAGE_MAP()

namespace {

struct Column {
  UINT heading;
  int width;
};
// The position in this table is the column index. The widths are starting values: SetViewState
// replaces them when a saved record is put back.
constexpr Column kColumnsShown[CRealTimeWatchView::kColumns] = {
    {IDS_WATCH_COL_EXPRESSION, 100}, {IDS_WATCH_COL_RADIX, 55}, {IDS_WATCH_COL_VALUE, 200}};

}  // namespace

// A source set in s_pSources before construction wins. The choice is made once, so changing
// s_pSources later does not affect a view that exists.
CRealTimeWatchView::CRealTimeWatchView() : m_pSources(s_pSources ? s_pSources : &m_appSources) {
  const CNqBaseApp& a = *GetNqBaseApp();
  // The newer emulators' values come from the sampled image: make it current.
  if ((a.m_nIceType == 7 || a.m_nIceType == 8) && !a.m_bRunning)
    if (auto* frame = dynamic_cast<CMainFrame*>(a.m_pMainWnd)) frame->RefreshRealtimeRamAll();
}

CRealTimeWatchView::~CRealTimeWatchView() {
  // Clear the global only while it points here, so that destroying this page cannot unregister
  // another view.
  if (g_pActiveWatchView == this) g_pActiveWatchView = nullptr;
}

void CRealTimeWatchView::OnInitialUpdate() {
  // Columns already present mean the list is set up. A second pass would insert the three columns
  // again.
  if (m_list.GetColumnCount() != 0) return;
  m_font = GetNqBaseApp()->GetFontWatch();
  m_list.SetFont(m_font);
  applyLooks();
  for (int i = 0; i < kColumns; ++i)
    m_list.InsertColumn(i, AfxLoadString(kColumnsShown[i].heading), CReportList::kLeft, kColumnsShown[i].width);
}

// The colours are applied again before every change of the list.
void CRealTimeWatchView::applyLooks() {
  const CNqBaseApp& a = *GetNqBaseApp();
  m_list.SetBkColor(a.GetColorWatchBack());
  m_list.SetTextColor(a.GetColorWatchChar());
}

void CRealTimeWatchView::redraw() {
  if (m_pHostView) m_pHostView->Invalidate();
}

bool CRealTimeWatchView::targetBusy() const { return WatchTargetBusy(); }

void CRealTimeWatchView::OnPageSize(int cx, int cy) {
  m_cx = cx;
  m_cy = cy;
  m_list.SetClientSize(cx, cy);
}

void CRealTimeWatchView::PaintPage(CDC& dc) { m_list.Paint(dc, 0, 0); }

void CRealTimeWatchView::OnPageMouse(UINT message, UINT flags, CPoint point) {
  const int row = m_list.HitTest(point);
  if (message == WM_LBUTTONDOWN && row >= 0) m_list.Click(row, flags & MK_CONTROL, flags & MK_SHIFT);
  // A double-click is ignored while the target is busy. The row becomes the sole selection before
  // the command runs, so rows selected earlier take no part.
  if (message == WM_LBUTTONDBLCLK && row >= 0 && !targetBusy()) {
    m_list.SelectOnly(row);
    OnItemProperties();
  }
  redraw();
}

void CRealTimeWatchView::OnPageWheel(short delta) {
  // One wheel notch of 120 moves three rows: 120 lowers the top index by 3, -240 raises it by 6.
  // The division comes first and truncates, so a delta of 60 moves nothing.
  m_list.SetTopIndex(m_list.GetTopIndex() - delta / 120 * 3);
  redraw();
}

// Shift+Up and Shift+Down move an item; the other keys of the table act only while the
// target is stopped; the rest move the selection.
void CRealTimeWatchView::OnPageKeyDown(UINT key, UINT, UINT) {
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  if (key == VK_UP && shift) return OnItemUp(), redraw();
  if (key == VK_DOWN && shift) return OnItemDown(), redraw();
  if (key == VK_INSERT || key == VK_DELETE || key == VK_APPS) {
    // A busy target swallows these keys; they do not go on to the list below.
    if (targetBusy()) return;
    if (key == VK_INSERT) OnAddItem();
    if (key == VK_DELETE) OnDeleteItem();
    if (key == VK_APPS) showMenu(topLeftOnScreen());
    return redraw();
  }
  m_list.OnKeyDown(key, false);
  redraw();
}

void CRealTimeWatchView::OnPageSysKeyDown(UINT key, UINT, UINT) {
  // F10 arrives as a system key, so the keyboard's second way to the menu is handled here and not
  // in OnPageKeyDown.
  if (key == VK_F10 && GetKeyState(VK_SHIFT) < 0 && !targetBusy()) showMenu(topLeftOnScreen());
}

void CRealTimeWatchView::OnPageContextMenu(CPoint screen) {
  // A context menu asked for by keyboard carries the point (-1, -1), which is no place on the
  // screen, so the menu opens at the page's corner.
  if (screen.x == -1 && screen.y == -1) return showMenu(topLeftOnScreen());
  if (PointOnPage(m_pHostView, screen, m_cx, m_cy)) showMenu(screen);
}

CPoint CRealTimeWatchView::topLeftOnScreen() const { return PageTopLeftOnScreen(m_pHostView); }

// This grays items and enables none, so it needs a menu whose items start out enabled.
void CRealTimeWatchView::EnableMenuItems(CMenu& menu) const {
  auto gray = [&](UINT id) { menu.EnableMenuItem(id, MF_BYCOMMAND | MF_GRAYED); };
  const int rows = m_list.GetItemCount();
  if (rows == 0) gray(ID_DELETE_ALL), gray(ID_SAVE_LIST);
  if (rows < 2) gray(ID_ITEM_UP), gray(ID_ITEM_DOWN);
  // One selected row at the edge is enough to block that direction. With five rows and rows 0 and
  // 3 selected, Up is grayed and Down stays available.
  if (m_list.GetItemState(0, LVIS_SELECTED)) gray(ID_ITEM_UP);
  if (rows > 0 && m_list.GetItemState(rows - 1, LVIS_SELECTED)) gray(ID_ITEM_DOWN);
  if (m_list.GetSelectedCount() == 0)
    for (UINT id : {ID_DELETE_ITEM, ID_ITEM_PROPERTIES, ID_ITEM_UP, ID_ITEM_DOWN}) gray(id);
}

void CRealTimeWatchView::showMenu(CPoint screen) {
  ShowPageMenu(*this, m_pHostView, kPopupMenu, [this](CMenu& menu) { EnableMenuItems(menu); }, s_trackMenu, screen);
}

// --- State kept across tab changes.

void CRealTimeWatchView::GetViewState(WINDOWPLACEMENT* placement, LONG* widths, CList<CWatchItemNode>* items) {
  placement->rcNormalPosition = RECT{0, 0, m_cx, m_cy};
  placement->showCmd = SW_SHOWNORMAL;
  for (int i = 0; i < kColumns; ++i) widths[i] = m_list.GetColumnWidth(i);
  // The items are copied, so the saved list stays valid after the page is gone. They are appended:
  // the caller must empty the list first, as CTabView::savePage does.
  for (const auto& item : m_items) items->AddTail(*item);
}

// The page fills the tab view's display area: a placement has nothing to move.
void CRealTimeWatchView::SetViewState(const WINDOWPLACEMENT&, const LONG* widths) {
  // The array must hold kColumns widths, and the columns must exist already, so OnInitialUpdate
  // has to run before this.
  for (int i = 0; i < kColumns; ++i) m_list.SetColumnWidth(i, widths[i]);
}
