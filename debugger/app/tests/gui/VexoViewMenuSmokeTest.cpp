// Vexo on the simulator with call.c loaded: the View menu's check marks and enabled
// states as the real menu shows them, and a built window kind opened at its kept place
// and listed in the Window menu.
#include <gtest/gtest.h>

#include "SimulatorOnScreen.h"
#include "log/LogView.h"
#include "target/RegisterCommand.h"

namespace {

NativeMenuItem menuItem(CMainFrame& frame, int id) {
  for (int m = 0; m < frame.GetMenu().GetMenuItemCount(); ++m) OpenNativeMenu(frame, m);
  for (const NativeMenu& menu : ReadNativeMenuBar(frame))
    for (const NativeMenuItem& item : menu.items)
      if (item.id == id) return item;
  ADD_FAILURE() << "no menu item " << id;
  return {};
}

std::vector<std::string> windowMenuLabels(CMainFrame& frame) {
  for (int m = 0; m < frame.GetMenu().GetMenuItemCount(); ++m) OpenNativeMenu(frame, m);
  for (const NativeMenu& menu : ReadNativeMenuBar(frame))
    if (menu.title == "&Window") {
      std::vector<std::string> labels;
      for (const NativeMenuItem& item : menu.items) labels.push_back(item.label);
      return labels;
    }
  return {};
}

}  // namespace

TEST(VexoViewMenuSmoke, ViewItemsFollowTheirRulesAndABuiltKindOpensAtItsPlace) {
  SimulatorOnScreen s;
  ASSERT_TRUE(s.ready);
  auto pc = [&] {
    CPcAddress address;
    s.app->m_pRegisterCmd->GetPC(address);
    return address.GetLinear();
  };
  const DWORD start = pc();
  ASSERT_TRUE(s.Step(2));
  EXPECT_NE(pc(), start) << "the fixture's steps move the target";
  struct Item {
    const char* name;
    int id;
    bool enabled;
  } items[] = {
      {"Source: debug information loaded", 32786, true},
      {"Disassembly", 32787, true},
      {"Code", 32788, true},
      {"Data", 32789, true},
      {"Register", 32792, true},
      {"SFR", 32793, true},
      {"Trace: the simulator's target information has trace memory", 32794, s.app->m_bHasTrace != 0},
      {"Call stack", 32795, true},
      {"Watch", 32796, true},
      {"Log", 32797, true},
  };
  for (const Item& item : items) {
    const NativeMenuItem shown = menuItem(s.frame(), item.id);
    EXPECT_EQ(shown.enabled, item.enabled) << item.name;
    EXPECT_FALSE(shown.checked) << item.name;
  }
  // Busy (a long operation): every toggle but none is kept out.
  s.app->m_bBusy = 1;
  for (const Item& item : items) EXPECT_FALSE(menuItem(s.frame(), item.id).enabled) << item.name << " while busy";
  s.app->m_bBusy = 0;

  // The log window is built: it opens where it was kept, checked, and listed.
  WINDOWPLACEMENT kept;
  kept.length = sizeof kept;
  kept.showCmd = SW_SHOWNORMAL;
  kept.rcNormalPosition = RECT{40, 30, 540, 330};
  s.app->SetLogPlacement(kept);
  ChooseNativeMenuItem(s.frame(), 32797);
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  ASSERT_NE(g_pLogFrame, nullptr);
  WINDOWPLACEMENT now;
  ASSERT_TRUE(g_pLogFrame->GetWindowPlacement(&now));
  EXPECT_EQ(now.rcNormalPosition.left, 40);
  EXPECT_EQ(now.rcNormalPosition.top, 30);
  EXPECT_EQ(now.rcNormalPosition.right, 540);
  EXPECT_TRUE(menuItem(s.frame(), 32797).checked);
  const std::vector<std::string> windows = windowMenuLabels(s.frame());
  EXPECT_NE(std::find(windows.begin(), windows.end(), "&1 Log"), windows.end()) << windows.size();
  EXPECT_FALSE(SaveScreenshot(s.frame(), "VexoViewMenuSmoke").empty());
  // Toggled again the window hides and leaves the list.
  ChooseNativeMenuItem(s.frame(), 32797);
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  EXPECT_FALSE(menuItem(s.frame(), 32797).checked);
  const std::vector<std::string> after = windowMenuLabels(s.frame());
  EXPECT_EQ(std::find(after.begin(), after.end(), "&1 Log"), after.end());
}
