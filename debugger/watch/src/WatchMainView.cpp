// The watch window's main view: its tabs and caption font, the choice of the tab shown
// first, the operations other windows call and the keys.
#include "watch/WatchMainView.h"

#include <cstring>

#include "platform/ui/Keys.h"
#include "platform/ui/Locale.h"
#include "platform/ui/Resources.h"
#include "platform/ui/UiService.h"
#include "project/ProjectWatchRecords.h"
#include "shell/ProjectRecord.h"
#include "resources/VexoStrings.h"
#include "watch/RealTimeWatchView.h"
#include "watch/WatchBusy.h"
#include "watch/WatchDoc.h"
#include "watch/WatchTreeListView.h"

IMPLEMENT_DYNCREATE(CWatchMainView, CTabView)

namespace {

// The caption font's description, shared by every opening of the window.
LOGFONT s_tabFont;

void describeTabFont(bool japanese) {
  if (japanese) {
    std::strncpy(s_tabFont.lfFaceName, "ＭＳ ゴシック", LF_FACESIZE - 1);
    s_tabFont.lfHeight = -13;
    s_tabFont.lfCharSet = 128;
  } else {
    std::strncpy(s_tabFont.lfFaceName, "Courier New", LF_FACESIZE - 1);
    s_tabFont.lfHeight = 14;
    s_tabFont.lfWidth = 7;
    s_tabFont.lfCharSet = DEFAULT_CHARSET;
  }
  s_tabFont.lfPitchAndFamily = 0;
}

constexpr UINT kTabCaptions[] = {IDS_WATCH_TAB1, IDS_WATCH_TAB2, IDS_WATCH_TAB3, IDS_WATCH_TAB4};
constexpr int kRealTimeTab = 4;

// The real-time tab is there when the target reads RAM while it runs; in the reduced
// debug modes, on the newer emulators whatever the target information says.
bool hasRealTimeTab(const CNqBaseApp& app) {
  if (app.m_nDebugMode == 0) return app.m_bHasRealtimeRamRead != 0;
  return app.m_nIceType == 7 || app.m_nIceType == 8;
}

}  // namespace

CWatchMainView::CWatchMainView() = default;

CWatchMainView::~CWatchMainView() {
  if (IsWindow() && g_nWatchWindows > 0) --g_nWatchWindows;
}

void CWatchMainView::OnInitialUpdate() {
  CView::OnInitialUpdate();
  const CNqBaseApp* app = GetNqBaseApp();
  describeTabFont(IsJapaneseUserLocale());
  if (!m_TabFont.CreateFontIndirect(&s_tabFont)) return;
  if (m_tabs.GetItemCount() == 0) {
    for (UINT i = 0; i < 4; ++i) AddPage(AfxLoadString(kTabCaptions[i]), kWatchPageFirst + i);
    if (app && hasRealTimeTab(*app)) AddPage(AfxLoadString(IDS_WATCH_TAB_REALTIME), kRealTimeWatchPage);
  }
  SetItemSize(80, 20);
  m_tabs.SetStyle(m_tabs.GetStyle() | TCS_BOTTOM);
  if (auto* child = dynamic_cast<CMDIChildWnd*>(GetParentFrame())) child->MoveWindow(RECT{0, 0, 440, 400});
  OnSize(0, 600, 400);
  // A running target opens on the real-time tab; a remembered tab that is gone (or no
  // real-time tab to run on) gives Watch 1.
  int tab = g_nActiveWatchTab != -1 ? g_nActiveWatchTab : 0;
  if (app && app->m_nDebugMode == 0 && (app->m_bRunning || app->m_bStepping)) tab = kRealTimeTab;
  if (!SelectPage(tab)) SelectPage(0);
  FitPage();
  if (auto* doc = dynamic_cast<CWatchDoc*>(GetDocument())) doc->ShowTitle();
}

UINT CWatchMainView::GetPageClass(UINT pageId, const CRuntimeClass** viewClass) {
  if (pageId >= kWatchPageFirst && pageId <= kWatchPageLast) {
    *viewClass = RUNTIME_CLASS(CWatchTreeListView);
    return pageId;
  }
  if (pageId == kRealTimeWatchPage) {
    *viewClass = RUNTIME_CLASS(CRealTimeWatchView);
    return pageId;
  }
  *viewClass = nullptr;
  return 0;
}

CWatchTreeListView* CWatchMainView::ActiveTreeView() const {
  return m_nPageId >= kWatchPageFirst && m_nPageId <= kWatchPageLast ? dynamic_cast<CWatchTreeListView*>(GetPage())
                                                                      : nullptr;
}

CRealTimeWatchView* CWatchMainView::ActiveRealTimeView() const {
  return m_nPageId == kRealTimeWatchPage ? dynamic_cast<CRealTimeWatchView*>(GetPage()) : nullptr;
}

void CWatchMainView::AddWatchItem(const CString& text, DWORD mode) {
  if (CWatchTreeListView* view = ActiveTreeView()) view->AddItemWithDialog(text, mode);
  if (CRealTimeWatchView* view = ActiveRealTimeView()) view->AddItemWithDialog(text);
  Invalidate();
}

void CWatchMainView::AddWatchItemCopy(const CWatchItemNode& item) {
  if (CWatchTreeListView* view = ActiveTreeView()) view->AddWatchItemCopy(item);
  if (CRealTimeWatchView* view = ActiveRealTimeView()) view->AddWatchItemCopy(item);
  Invalidate();
}

int CWatchMainView::LoadWatchItemFile(const CString& path) {
  int result = -1;
  if (CWatchTreeListView* view = ActiveTreeView()) result = view->ReadWatchItemFile(path);
  if (CRealTimeWatchView* view = ActiveRealTimeView()) result = view->ReadWatchItemFile(path);
  Invalidate();
  return result;
}

void CWatchMainView::ClearActiveTab() {
  if (CWatchTreeListView* view = ActiveTreeView()) view->Tree().DeleteAllItems();
  if (CRealTimeWatchView* view = ActiveRealTimeView()) view->DeleteAllRows();
  Invalidate();
}

void CWatchMainView::UpdateRealTimeWatchIfSimulator() {
  if (CRealTimeWatchView* view = ActiveRealTimeView()) view->ReevaluateAll();
  Invalidate();
}

void CWatchMainView::ApplyWatchFont() {
  const CNqBaseApp* app = GetNqBaseApp();
  if (!app) return;
  const LOGFONT font = app->GetFontWatch();
  if (!m_WatchFont.CreateFontIndirect(&font)) return;
  if (CWatchTreeListView* view = ActiveTreeView()) view->Tree().SetFont(m_WatchFont.GetLogFont());
  if (CRealTimeWatchView* view = ActiveRealTimeView()) view->List().SetFont(m_WatchFont.GetLogFont());
  Invalidate();
}

int CWatchMainView::WriteProjectRecord(std::ostream& out) {
  if (m_pPage) savePage();
  project::WatchRecord record = project::CaptureWatchRecords();
  if (CFrameWnd* frame = GetParentFrame()) frame->GetWindowPlacement(&record.placement);
  const project::PayloadWriter payload = project::EncodeWatchRecord(record, true);
  m_strRecordFailure = payload.Failed() ? payload.Failure() + " does not fit in the watch window's record" : "";
  if (payload.Failed()) return -1;
  ::WriteProjectRecord(out, project::kWatchWindowRecord, payload.Bytes());
  return 1;
}

void CWatchMainView::SetFramePlacement(WINDOWPLACEMENT placement) {
  if (CFrameWnd* frame = GetParentFrame()) frame->SetWindowPlacement(&placement);
}

// The table of the main view's keys; what it does not take goes to the tree.
void CWatchMainView::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  if (CRealTimeWatchView* realtime = ActiveRealTimeView()) return realtime->OnPageKeyDown(key, repeat, flags), Invalidate();
  CWatchTreeListView* view = ActiveTreeView();
  if (!view) return;
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  if (key == VK_UP && shift) return view->OnItemUp(), Invalidate();
  if (key == VK_DOWN && shift) return view->OnItemDown(), Invalidate();
  if (key == VK_INSERT || key == VK_DELETE || key == VK_APPS) {
    if (WatchTargetBusy()) return;
    if (key == VK_INSERT) view->AddItemWithDialog("", EXP_MODE_C);
    if (key == VK_DELETE) view->OnDeleteItem();
    if (key == VK_APPS) view->OnKeyDown(VK_APPS, repeat, flags);
    return Invalidate();
  }
  view->OnPageKeyDown(key, repeat, flags);
  Invalidate();
}

void CWatchMainView::OnSysKeyDown(UINT key, UINT repeat, UINT flags) {
  if (CRealTimeWatchView* realtime = ActiveRealTimeView()) {
    if (key == VK_F10 && GetKeyState(VK_SHIFT) < 0) return realtime->OnPageSysKeyDown(key, repeat, flags);
    return CView::OnSysKeyDown(key, repeat, flags);
  }
  CWatchTreeListView* view = ActiveTreeView();
  if (!view) return;
  if (key == VK_F10 && GetKeyState(VK_SHIFT) < 0) {
    if (!WatchTargetBusy()) view->OnSysKeyDown(key, repeat, flags);
    return;
  }
  CView::OnSysKeyDown(key, repeat, flags);
}

// The menu key comes as a keyboard request at (-1, -1); the mouse's at its point.
void CWatchMainView::OnContextMenu(CWnd* wnd, CPoint point) {
  if (point.x == -1 && point.y == -1 && ActiveRealTimeView()) return CTabView::OnContextMenu(wnd, point);
  if (point.x == -1 && point.y == -1) return OnKeyDown(VK_APPS, 1, 0);
  CTabView::OnContextMenu(wnd, point);
}

// While the target runs: the real-time tab's values, where the target reads RAM so.
void CWatchMainView::OnTimer(UINT_PTR id) {
  const CNqBaseApp* app = GetNqBaseApp();
  if (id != 0x8022 || !app || !app->m_bHasRealtimeRamRead) return;
  if (CRealTimeWatchView* view = ActiveRealTimeView()) view->RefreshValues();
  Invalidate();
}
