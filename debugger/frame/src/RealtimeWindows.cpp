// The windows that show the target's memory while it runs (the real-time RAM monitors
// and the watch window's real-time tab), as run control starts them and the break and
// step end refill them.
#include "frame/MainFrame.h"
#include "frame/ViewFrames.h"
#include "shell/ManagedView.h"
#include "shell/NqBaseApp.h"

namespace {

CNqBaseApp& app() { return *GetNqBaseApp(); }

bool newIce() { return app().m_nIceType == 7 || app().m_nIceType == 8; }

void armFirstViews(CMultiDocTemplate* docTemplate, UINT ms) {
  ForFirstViewsOf({docTemplate}, [ms](CView& view) { view.SetTimer(PollTimerId, ms); });
}

}  // namespace

void CMainFrame::UpdateRealtimeRamViews(BOOL killTimers) {
  ForFirstViewsOf({g_pRealTimeRamTemplate}, [killTimers](CView& view) {
    if (killTimers) view.KillTimer(PollTimerId);
    if (auto* list = dynamic_cast<CRealtimeRamListView*>(&view)) list->UpdateList(FALSE);
  });
}

void CMainFrame::SwitchWatchToRealtimeTab() {
  const CNqBaseApp& a = app();
  if (!a.m_bHasRealtimeRamRead || !g_WatchTabRecords) return;
  const WatchTabRecord& realtime = g_WatchTabRecords[kRealtimeWatchTab];
  // A tab that never held a state, or holds no item, is not worth a switch.
  if (!a.m_bActivateRealtimeWatch || !realtime.m_bSaved || realtime.m_Items.IsEmpty()) return;
  ForFirstViewsOf({g_pWatchTemplate}, [](CView& view) {
    if (g_nActiveWatchTab == kRealtimeWatchTab) return;
    if (auto* tabs = dynamic_cast<CWatchTabSwitch*>(&view)) tabs->SelectWatchTab(kRealtimeWatchTab);
  });
}

void CMainFrame::ArmRealtimeViewTimers(UINT watchMs, UINT realtimeRamMs) {
  const CNqBaseApp& a = app();
  // Kinds 7 and 8 refresh the watch window whatever tab it shows; the others only while
  // it shows the real-time tab.
  if (a.m_bHasRealtimeRamRead && (newIce() || g_nActiveWatchTab == kRealtimeWatchTab))
    armFirstViews(g_pWatchTemplate, watchMs);
  if (newIce()) armFirstViews(g_pRealTimeRamTemplate, realtimeRamMs);
}

void CMainFrame::RefreshRealtimeAfterStop() {
  if (!newIce()) return;
  m_dwRealtimeSampleAddr = 0;
  RefreshRealtimeRamAll();
  UpdateRealtimeRamViews(TRUE);
  WriteLcdSharedMemory();
}
