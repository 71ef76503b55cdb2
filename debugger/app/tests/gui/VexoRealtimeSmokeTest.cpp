// The real-time windows of kind 8 under the test display: the real-time RAM monitor and
// the watch window's real-time tab stand up beside each other and follow the emulator's
// RAM while the program runs (the test changes the RAM, as a counting program would).
#include <gtest/gtest.h>

#include "FakeIceMemory.h"
#include "FakeIceRealtime.h"
#include "FakeIceRun.h"
#include "OnChipOnScreen.h"
#include "frame/ViewFrames.h"
#include "memory/RealTimeRamView.h"
#include "watch/RealTimeWatchView.h"
#include "watch/WatchMainView.h"

namespace {

// Row 1 of the monitor starts here; its first byte and the one after it form the watched word.
constexpr DWORD kCounter = 0xE010;

// Keeps the first view that casts to View and skips those of another type; the result is null when
// none matches, so callers check it.
template <class View>
View* firstView(CMultiDocTemplate* docTemplate) {
  View* found = nullptr;
  ForFirstViewsOf({docTemplate}, [&](CView& view) {
    if (!found) found = dynamic_cast<View*>(&view);
  });
  return found;
}

// Writes the byte to both fake models, so the real-time RAM and the ordinary memory under 0x3011
// never disagree.
void setRam(FakeIce& ice, DWORD address, uint8_t value) {
  ice.model<FakeRealtimeModel>().ram[address] = value;
  ice.model<FakeMemoryModel>().set(0x3011, address, value);
}

}  // namespace

TEST(VexoRealtimeSmoke, TheMonitorAndTheRealTimeTabFollowTheRamWhileKind8Runs) {
  OnChipOnScreen vexo;
  // Each byte starts as the low byte of its address: 0xE010 holds 10 and 0xE011 holds 11, so
  // neither text awaited below can be there before the change.
  for (DWORD a = 0xE000; a <= 0xEFFF; ++a) setRam(vexo.ice, a, static_cast<uint8_t>(a));
  ASSERT_TRUE(vexo.app->InitInstance());
  ASSERT_TRUE(RunUntilIdle(&vexo.frame()));
  vexo.app->OnViewRealTimeRam();
  vexo.app->OnViewWatch();
  ASSERT_TRUE(RunUntilIdle(&vexo.frame()));
  auto* monitor = firstView<CRealTimeRamView>(g_pRealTimeRamTemplate);
  auto* watch = firstView<CWatchMainView>(g_pWatchTemplate);
  ASSERT_NE(monitor, nullptr);
  ASSERT_NE(watch, nullptr);
  ASSERT_EQ(watch->GetTabCtrl().GetItemCount(), 5);
  ASSERT_TRUE(watch->SelectPage(4));
  CRealTimeWatchView& tab = *watch->ActiveRealTimeView();
  ASSERT_TRUE(tab.AddWatchItemCopy(CWatchItemNode("0E010H", nullptr, 1, 1, 1, 0, 0, EXP_MODE_ASM)));
  if (auto* child = dynamic_cast<CMDIChildWnd*>(watch->GetParentFrame())) child->MoveWindow(RECT{610, 0, 1050, 400});
  ASSERT_TRUE(RunUntilIdle(&vexo.frame()));

  FakeRun run;
  // Enough polls that the run does not end by itself during the waits; the menu command at the end
  // stops it.
  run.runningPolls = 1000000;
  vexo.ice.model<FakeRunModel>().script.push_back(run);
  ChooseNativeMenuItem(vexo.frame(), 32802);
  ASSERT_TRUE(RunUntil([&] { return vexo.app->m_bRunning != 0; }));
  // Changed only once the run has started. The low byte comes first, so 5A then 01 reads as 015AH
  // in the watch row, while the monitor cell shows 5A alone.
  setRam(vexo.ice, kCounter, 0x5A);
  setRam(vexo.ice, kCounter + 1, 0x01);
  ASSERT_TRUE(RunUntil([&] {
    return monitor->List().GetItemText(1, 1).str() == "5A" && tab.List().GetItemText(0, 2).str() == "015AH";
  }));
  ASSERT_TRUE(RunUntilIdle(&vexo.frame()));
  // Still running here, so the new values came from updates during the run and not from a refresh
  // after a stop.
  EXPECT_TRUE(vexo.app->m_bRunning);
  EXPECT_EQ(monitor->List().GetItemText(1, 0).str(), "00:E010");
  EXPECT_FALSE(SaveScreenshot(vexo.frame(), "VexoRealtimeWhileRunning").empty());

  ChooseNativeMenuItem(vexo.frame(), 32803);
  ASSERT_TRUE(RunUntil([&] { return vexo.app->m_bRunning == 0; }));
}
