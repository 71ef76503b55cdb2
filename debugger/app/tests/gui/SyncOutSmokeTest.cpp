// The sync-out list on the scripted emulator of kind 8 with two start points, on the
// screen: its rows as the widgets show them, Delete greyed until a row is chosen.
#include <gtest/gtest.h>

#include "../session/OnChipSession.h"
#include "FakeIceSettings.h"
#include "WhenShown.h"
#include "breaktrace/SyncOutDialogs.h"
#include "platform/ui/ControlTesting.h"
#include "platform/ui/ToolkitTesting.h"
#include "platform/ui/WxBackend.h"

namespace {

constexpr UINT kListSyncOut = 32813;

struct OnScreen {
  CToolkitSession toolkit;
  OnChipSession session{8};
};

}  // namespace

TEST(SyncOutSmoke, TheListShowsTwoPointsOnKind8) {
  OnScreen screen;
  OnChipSession& s = screen.session;
  s.ice.model<FakeSettingsModel>().syncStarts = {0x200, 0x100};
  s.ice.model<FakeSettingsModel>().syncEnds = {0x300};
  ASSERT_TRUE(s.app->InitInstance()) << testing::PrintToString(s.boxTexts());
  ASSERT_TRUE(RunUntilIdle(s.app->GetMainFrame()));
  NativeControlState starts, ends, deleteButton;
  std::string picture;
  WhenShown list{"Sync out points", [&](CDialog& d) {
                   starts = ReadNativeControlState(*d.GetDlgItem(CSyncOutPointList1Dialog::IDC_START_LIST));
                   ends = ReadNativeControlState(*d.GetDlgItem(CSyncOutPointList1Dialog::IDC_END_LIST));
                   deleteButton = ReadNativeControlState(*d.GetDlgItem(CSyncOutPointList1Dialog::IDC_DELETE));
                   picture = SaveScreenshot(d, "SyncOutPoints");
                   ClickNativeButton(*d.GetDlgItem(IDOK));
                 }};
  list.arm();
  ASSERT_TRUE(s.app->GetMainFrame()->RunCommand(kListSyncOut));
  ASSERT_TRUE(list.acted);
  EXPECT_EQ(starts.rows, (std::vector<std::string>{"00:0100H |  | ", "00:0200H |  | "}));
  EXPECT_EQ(ends.rows, std::vector<std::string>{"00:0300H |  | "});
  EXPECT_FALSE(deleteButton.enabled);
  EXPECT_FALSE(picture.empty());
}
