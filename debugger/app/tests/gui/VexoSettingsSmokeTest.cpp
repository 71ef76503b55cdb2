// Tool > Environment settings on the simulator with call.c's source window open: on the
// Format page the source window's program-counter background gets a colour and its font
// a 9-point face, and Apply redraws the window in them at once, the sheet still open.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "SimulatorOnScreen.h"
#include "platform/ui/ControlTesting.h"
#include "platform/ui/SheetTesting.h"
#include "settings/PropertyColorDialog.h"
#include "shell/VexoProfile.h"
#include "target/RegisterCommand.h"

namespace {

constexpr UINT kEnvironmentSettings = 32825;

// Runs the action on the sheet of that title from inside its own loop, once it stands.
struct WhenSheetShown {
  std::string title;
  std::function<void(CPropertySheet&)> act;
  bool acted = false;
  void arm() {
    CallSoon([this] {
      CPropertySheet* sheet = FindShownPropertySheet(title);
      if (!sheet) return arm();
      acted = true;
      act(*sheet);
    });
  }
};

// Some text drawn in the font's height, on that background when one is given.
bool drawnWith(const CDrawRecord& record, std::optional<COLORREF> back, LONG height) {
  for (const DrawnItem& item : record.items)
    if (item.kind == DrawnItem::Kind::Text && item.font.lfHeight == height && (!back || (item.opaque && item.back == *back)))
      return true;
  return false;
}

}  // namespace

TEST(VexoSettingsSmoke, FormatPageColoursAndFontReachTheSourceWindowAtApply) {
  SimulatorOnScreen s;
  ASSERT_TRUE(s.ready);
  auto* view = dynamic_cast<CSourceView*>(s.OpenCallSource());
  ASSERT_NE(view, nullptr);
  // The program counter at main's first line, which is drawn in the PC line's colours.
  DWORD mainAddress = 0;
  ASSERT_TRUE(FindMainAddress(s.app->m_DbgInfo, &mainAddress));
  s.app->m_pRegisterCmd->SetPC(CPcAddress(mainAddress & 0xFFFF, static_cast<BYTE>(mainAddress >> 16)));
  ASSERT_TRUE(s.Step());
  CDrawRecord record;
  view->SetPaintRecord(&record);

  const COLORREF chosen = RGB(200, 30, 120);
  NativeSheetState shown;
  bool redrawn = false;
  std::string picture;
  // The steps, each waiting for the effect of the click before; the sheet is closed
  // whatever they came to, so that a failed step ends the test.
  auto steps = [&](CPropertySheet& sh) {
    shown = ReadNativeSheet(sh);
    ChooseNativeSheetTab(sh, 3);
    ASSERT_TRUE(RunUntil([&] { return sh.GetActiveIndex() == 3; }, 60000));
    auto& format = static_cast<CPropertyColorDialog&>(*sh.GetActivePage());
    ChooseNativeEntry(format.m_listWindow, 0);
    ChooseNativeEntry(format.m_listElement, 4);  // "Background of PC line color"
    s.f.ui.QueueColorAnswer(chosen);
    ClickNativeButton(format.m_btnColor);
    ASSERT_TRUE(RunUntil([&] { return format.WorkingColor(4) == chosen; }, 60000));
    s.f.ui.QueueFontAnswer(FontChoice{"DejaVu Sans Mono", 90, 400, FALSE});
    ClickNativeButton(format.m_btnFont);
    ASSERT_TRUE(RunUntil([&] { return format.WorkingFont(0).lfHeight == -12; }, 60000));
    EXPECT_EQ(ReadNativeControlState(*format.GetDlgItem(1350)).text, "9");
    EXPECT_TRUE(ReadNativeSheet(sh).applyEnabled);
    record.Clear();
    ClickNativeSheetButton(sh, PSBTN_APPLYNOW);
    ASSERT_TRUE(RunUntil([&] { return drawnWith(record, std::nullopt, -12); }, 60000));
    // The new font puts the window at its first line: Jump to PC line shows the PC's line.
    EXPECT_TRUE(s.frame().RunCommand(32832));
    ASSERT_TRUE(RunUntil([&] { return drawnWith(record, chosen, -12); }, 60000));
    redrawn = true;
    picture = SaveScreenshot(s.frame(), "VexoSettingsSmoke");
  };
  WhenSheetShown sheet{"Environment settings", [&](CPropertySheet& sh) {
                         steps(sh);
                         ClickNativeSheetButton(sh, PSBTN_OK);
                       }};
  sheet.arm();
  ChooseNativeMenuItem(s.frame(), kEnvironmentSettings);
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  view->SetPaintRecord(nullptr);
  ASSERT_TRUE(sheet.acted);
  EXPECT_EQ(shown.tabs, (std::vector<std::string>{"Project", "Communications parameters", "Directories", "Format",
                                                  "Others"}));
  EXPECT_FALSE(shown.applyEnabled);
  EXPECT_TRUE(redrawn);
  EXPECT_FALSE(picture.empty());
  EXPECT_EQ(s.app->GetColorSrcPcBack(), chosen);
  EXPECT_EQ(s.app->GetFontSource().lfHeight, -12);
  std::ifstream profile(s.app->GetProfileName().str());
  int colourKeys = 0;
  bool projectKeys = false;
  for (std::string line; std::getline(profile, line);) {
    colourKeys += line.rfind("Color", 0) == 0;
    projectKeys = projectKeys || line.rfind("SaveProjectAtExit=", 0) == 0;  // the Project page applied too
  }
  EXPECT_EQ(colourKeys, 67);
  EXPECT_TRUE(projectKeys);
}

TEST(VexoSettingsSmoke, CommunicationsAndDirectoriesPagesStandUpOnTheSimulator) {
  SimulatorOnScreen s;
  ASSERT_TRUE(s.ready);
  s.app->m_strProgramDir = s.folder.folder.string().c_str();
  std::vector<NativeControlState> communications;
  std::string programFolder, picture;
  WhenSheetShown sheet{"Environment settings", [&](CPropertySheet& sh) {
                         auto steps = [&] {
                           ChooseNativeSheetTab(sh, 1);
                           ASSERT_TRUE(RunUntil([&] { return sh.GetActiveIndex() == 1; }, 60000));
                           const CPropertyPage& page = *sh.GetActivePage();
                           for (int id : {1089, 1111, 1117, 1124, 1105, 1099, 1100})
                             communications.push_back(ReadNativeControlState(*page.GetDlgItem(id)));
                           picture = SaveScreenshot(s.frame(), "VexoSettingsSmokeCommunications");
                           ChooseNativeSheetTab(sh, 2);
                           ASSERT_TRUE(RunUntil([&] { return sh.GetActiveIndex() == 2; }, 60000));
                           programFolder = ReadNativeControlState(*sh.GetActivePage()->GetDlgItem(1427)).text;
                         };
                         steps();
                         ClickNativeSheetButton(sh, PSBTN_CANCEL);
                       }};
  sheet.arm();
  ChooseNativeMenuItem(s.frame(), kEnvironmentSettings);
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  ASSERT_TRUE(sheet.acted);
  ASSERT_EQ(communications.size(), 7u);
  // On the simulator the link kind cannot change; the serial lists hold the stored rate.
  EXPECT_FALSE(communications[0].enabled);
  EXPECT_FALSE(communications[1].enabled);
  EXPECT_FALSE(picture.empty());
  EXPECT_EQ(programFolder, s.folder.folder.string());
}
