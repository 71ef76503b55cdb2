// The tab view: its tabs, the page of the chosen tab and the records the pages leave.
#include "watch/TabView.h"

#include <algorithm>

#include "platform/ui/Dc.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ToolTip.h"
#include "platform/ui/UiService.h"
#include "watch/WatchBusy.h"

// Shows one page at a time beside a strip of tabs and keeps a record for each tab, so a page can
// be destroyed when its tab is left and filled again later. SelectPage does the exchange: it
// builds the new page, saves the old one, fills the new one from its record and then swaps them.
// g_nActiveWatchTab tells savePage which record the current page belongs to, so it may change only
// after the save. Input goes to the page through m_pPageFace, with most mouse points converted to
// page coordinates first.
IMPLEMENT_DYNAMIC(CTabView, CView)

namespace {

constexpr COLORREF kStripFace = RGB(236, 236, 236);
constexpr COLORREF kTabFace = RGB(250, 250, 250);
constexpr COLORREF kTabEdge = RGB(150, 150, 150);

}  // namespace

CTabView::~CTabView() {
  // m_pPage is destroyed with this view, so the global must not keep its address.
  if (m_pPage && g_pActiveWatchView == m_pPage.get()) g_pActiveWatchView = nullptr;
}

int CTabView::AddPage(LPCTSTR text, UINT pageId, int index) {
  // A negative index appends the tab.
  if (index < 0) index = m_tabs.GetItemCount();
  TCITEM item;
  item.mask = TCIF_TEXT | TCIF_PARAM;
  item.pszText = const_cast<char*>(text);
  // The page id travels with the tab as its data; SelectPage reads it back to find the class to
  // create.
  item.lParam = static_cast<LPARAM>(pageId);
  return m_tabs.InsertItem(index, &item);
}

void CTabView::savePage() {
  if (!m_pPageFace || !g_WatchTabRecords || g_nActiveWatchTab < 0 || g_nActiveWatchTab >= WATCH_TAB_COUNT) return;
  WatchTabRecord& record = g_WatchTabRecords[g_nActiveWatchTab];
  // GetViewState appends its items, so without this each save would add the rows once more.
  record.m_Items.RemoveAll();
  m_pPageFace->GetViewState(&record.m_Placement, record.m_anColumnWidth, &record.m_Items);
  // SelectPage looks at this flag before it uses the placement and widths, which mean nothing
  // until a page has been saved.
  record.m_bSaved = 1;
}

BOOL CTabView::SelectPage(int index) {
  if (index < 0 || index >= m_tabs.GetItemCount()) return FALSE;
  const UINT pageId = static_cast<UINT>(m_tabs.Tabs()[index].data);
  const CRuntimeClass* viewClass = nullptr;
  const UINT keptId = GetPageClass(pageId, &viewClass);
  if (!viewClass) return FALSE;
  // object owns the instance until both casts have succeeded, so an early return destroys it and
  // leaves the old page in place. After release, newPage owns it.
  std::unique_ptr<CObject> object(viewClass->CreateObject());
  auto* page = dynamic_cast<CView*>(object.get());
  auto* face = dynamic_cast<CTabPage*>(object.get());
  if (!page || !face) return FALSE;
  object.release();
  std::unique_ptr<CView> newPage(page);
  face->m_pHostView = this;
  if (CDocument* doc = GetDocument()) doc->AddView(page);
  // The order matters: the page creates its columns here, and the column widths restored further
  // down need columns to act on.
  page->OnInitialUpdate();
  const RECT area = GetDisplayRect();
  face->OnPageSize(area.right - area.left, area.bottom - area.top);
  // The page left is saved before the new one is filled: choosing the tab that is
  // current again must not lose the rows it has now.
  if (m_pPage) savePage();
  const WatchTabRecord* records = g_WatchTabRecords;
  if (records && index < WATCH_TAB_COUNT) {
    const WatchTabRecord& record = records[index];
    if (!record.m_Items.IsEmpty()) {
      CWaitCursor wait;
      for (POSITION pos = record.m_Items.GetHeadPosition(); pos;) face->AddWatchNode(record.m_Items.GetNext(pos));
    }
    if (record.m_bSaved) {
      const bool hadPage = m_pPage && g_nActiveWatchTab >= 0 && g_nActiveWatchTab < WATCH_TAB_COUNT;
      // The index still names the tab being left, whose record was written just above. The new
      // page therefore takes over the placement of the page it replaces, but its own column
      // widths. With no previous page it uses its own placement.
      face->SetViewState(hadPage ? records[g_nActiveWatchTab].m_Placement : record.m_Placement,
                         record.m_anColumnWidth);
    }
  }
  m_nPageId = keptId;
  g_nActiveWatchTab = index;
  m_tabs.SetCurSel(index);
  // The move destroys the previous page, and a page's destructor may clear g_pActiveWatchView. The
  // global is therefore set after this line.
  m_pPage = std::move(newPage);
  m_pPageFace = face;
  g_pActiveWatchView = m_pPage.get();
  SetFocus();
  Invalidate();
  return TRUE;
}

void CTabView::OnSelChange(NMHDR*, LRESULT* result) {
  SelectPage(m_tabs.GetCurSel());
  if (result) *result = 0;
}

void CTabView::OnSelChanging(NMHDR*, LRESULT* result) {
  *result = 0;
  const CNqBaseApp* app = GetNqBaseApp();
  const int kind = app ? app->m_nIceType : 0;
  // A result of -1 refuses the change. Kinds 4, 7 and 8 may change tabs while the target is busy;
  // every other kind, and a missing application object as kind 0, may not.
  if (kind != 4 && kind != 7 && kind != 8 && WatchTargetBusy()) *result = -1;
}

void CTabView::OnUserSelectTab(int index) {
  // Clicking the current tab does nothing here, although SelectPage itself accepts the current
  // index and builds the page anew.
  if (index < 0 || index >= m_tabs.GetItemCount() || index == m_tabs.GetCurSel()) return;
  LRESULT refused = 0;
  OnSelChanging(nullptr, &refused);
  if (refused) return;
  // The strip is moved first because OnSelChange takes the tab to open from GetCurSel. The old
  // index is kept to undo the move.
  const int previous = m_tabs.SetCurSel(index);
  LRESULT result = 0;
  OnSelChange(nullptr, &result);
  // A page that could not be made leaves the old tab chosen.
  if (g_nActiveWatchTab != index) m_tabs.SetCurSel(previous);
  Invalidate();
}

void CTabView::OnDestroy() {
  // The state has to be read while the page still exists; it is destroyed further down.
  if (m_pPage) savePage();
  if (CNqBaseApp* app = GetNqBaseApp(); app && GetParentFrame()) {
    WINDOWPLACEMENT placement;
    GetParentFrame()->GetWindowPlacement(&placement);
    app->SetWatchPlacement(placement);
  }
  m_tabs.DeleteAllItems();
  if (g_pActiveWatchView == m_pPage.get()) g_pActiveWatchView = nullptr;
  m_pPage.reset();
  m_pPageFace = nullptr;
  CView::OnDestroy();
}

// --- Layout.

void CTabView::SetItemSize(int cx, int cy) { m_itemSize = CSize{cx, cy}; }

// The strip takes the tab height plus 2 from the top or the bottom. The limits keep the rectangle
// from turning inside out: a client 10 high with tabs of 20 gives a top of 10, an empty area and
// not a negative one.
RECT CTabView::GetDisplayRect() const {
  RECT r = m_rcClient;
  const int strip = m_itemSize.cy + 2;
  if (m_tabs.GetStyle() & TCS_BOTTOM)
    r.bottom = std::max(r.top, r.bottom - strip);
  else
    r.top = std::min(r.bottom, r.top + strip);
  return r;
}

void CTabView::FitPage() {
  // The canvas's own size, once it has one: a size handled before the window took its
  // place may be stale.
  if (GetViewPeer()) {
    RECT client;
    GetClientRect(&client);
    // An empty client rectangle is ignored and the last known size stays in use.
    if (client.right > client.left && client.bottom > client.top) m_rcClient = client;
  }
  const RECT area = GetDisplayRect();
  if (m_pPageFace) m_pPageFace->OnPageSize(area.right - area.left, area.bottom - area.top);
  Invalidate();
}

void CTabView::OnSize(UINT type, int cx, int cy) {
  constexpr UINT kMinimized = 1;
  // Minimizing keeps the old layout, so the page is not squeezed to nothing and need not recover
  // its scroll position.
  if (type == kMinimized || (cx == 0 && cy == 0)) return;
  m_rcClient = RECT{0, 0, cx, cy};
  const RECT area = GetDisplayRect();
  if (m_pPageFace) m_pPageFace->OnPageSize(area.right - area.left, area.bottom - area.top);
  Invalidate();
}

int CTabView::TabAt(CPoint point) const {
  const RECT area = GetDisplayRect();
  const bool bottom = m_tabs.GetStyle() & TCS_BOTTOM;
  const int top = bottom ? area.bottom : m_rcClient.top;
  if (point.y < top || point.y >= top + m_itemSize.cy + 2) return -1;
  // Tabs are equally wide and start at x 0. With a width of 80, x 170 gives index 2, which is -1
  // if there are just two tabs.
  const int index = point.x / m_itemSize.cx;
  return index < m_tabs.GetItemCount() ? index : -1;
}

// The result can be negative or beyond the page, since releases and drags are passed on from
// outside it too.
CPoint CTabView::toPage(CPoint point) const {
  const RECT area = GetDisplayRect();
  return CPoint(point.x - area.left, point.y - area.top);
}

bool CTabView::onPage(CPoint point) const {
  const RECT area = GetDisplayRect();
  return point.x >= area.left && point.x < area.right && point.y >= area.top && point.y < area.bottom;
}

// --- Drawing and input.

void CTabView::paintTabs(CDC& dc) const {
  const RECT area = GetDisplayRect();
  const bool bottom = m_tabs.GetStyle() & TCS_BOTTOM;
  const int top = bottom ? area.bottom : m_rcClient.top;
  dc.FillSolidRect(m_rcClient.left, top, m_rcClient.right - m_rcClient.left, m_itemSize.cy + 2, kStripFace);
  CPen pen(0, 1, kTabEdge);
  CPen* previous = dc.SelectObject(&pen);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(0);
  for (int i = 0; i < m_tabs.GetItemCount(); ++i) {
    const int left = i * m_itemSize.cx;
    const bool chosen = i == m_tabs.GetCurSel();
    // Tabs that are not chosen sit 2 pixels lower, which is where the extra 2 in the strip's
    // height goes.
    const int y = chosen ? top : top + 2;
    dc.FillSolidRect(left + 1, y, m_itemSize.cx - 2, m_itemSize.cy, chosen ? kTabFace : kStripFace);
    dc.MoveTo(left, y);
    dc.LineTo(left, y + m_itemSize.cy);
    dc.LineTo(left + m_itemSize.cx - 1, y + m_itemSize.cy);
    dc.LineTo(left + m_itemSize.cx - 1, y);
    const CString& text = m_tabs.Tabs()[i].text;
    const CSize size = dc.GetTextExtent(text);
    dc.TextOut(left + (m_itemSize.cx - size.cx) / 2, y + (m_itemSize.cy - size.cy) / 2, text);
  }
  // The pen must leave the context before it is destroyed at the end of this method.
  dc.SelectObject(previous);
}

void CTabView::OnDraw(CDC* dc) {
  if (m_pPageFace) m_pPageFace->PaintPage(*dc);
  paintTabs(*dc);
}

void CTabView::OnLButtonDown(UINT flags, CPoint point) {
  if (const int tab = TabAt(point); tab >= 0) return OnUserSelectTab(tab);
  if (m_pPageFace && onPage(point)) m_pPageFace->OnPageMouse(WM_LBUTTONDOWN, flags, toPage(point));
  SetFocus();
  Invalidate();
}

void CTabView::OnLButtonUp(UINT flags, CPoint point) {
  // There is no onPage test here: a drag begun on the page may end outside it, and the page still
  // has to hear of the release.
  if (m_pPageFace) m_pPageFace->OnPageMouse(WM_LBUTTONUP, flags, toPage(point));
  Invalidate();
}

void CTabView::OnLButtonDblClk(UINT flags, CPoint point) {
  if (m_pPageFace && onPage(point)) m_pPageFace->OnPageMouse(WM_LBUTTONDBLCLK, flags, toPage(point));
  Invalidate();
}

void CTabView::OnRButtonDown(UINT flags, CPoint point) {
  if (m_pPageFace && onPage(point)) m_pPageFace->OnPageMouse(WM_RBUTTONDOWN, flags, toPage(point));
  Invalidate();
}

void CTabView::OnMouseMove(UINT flags, CPoint point) {
  // Moves matter to a page only during a drag, so those without the left button are dropped and
  // cause no repaint.
  if (m_pPageFace && (flags & MK_LBUTTON)) {
    m_pPageFace->OnPageMouse(WM_MOUSEMOVE, flags, toPage(point));
    Invalidate();
  }
}

BOOL CTabView::OnMouseWheel(UINT, short delta, CPoint) {
  if (!m_pPageFace) return FALSE;
  m_pPageFace->OnPageWheel(delta);
  Invalidate();
  return TRUE;
}

void CTabView::OnContextMenu(CWnd*, CPoint point) {
  // The point stays in screen coordinates, and the page does its own test. A keyboard request of
  // (-1, -1) would be lost if it were converted.
  if (m_pPageFace) m_pPageFace->OnPageContextMenu(point);
  Invalidate();
}

BOOL CTabView::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) {
  // The page gets each command before this view does. Naming CCmdTarget bypasses the virtual
  // override, so the page's message map is searched without the further routing a view would do.
  if (m_pPage && m_pPage->CCmdTarget::OnCmdMsg(nID, nCode, pCmdUI)) return TRUE;
  return CView::OnCmdMsg(nID, nCode, pCmdUI);
}
