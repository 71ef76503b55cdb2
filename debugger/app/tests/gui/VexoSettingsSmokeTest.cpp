// Tool > Environment settings on the simulator with call.c's source window open: on the
// Format page the source window's program-counter background gets a colour and its font
// a 9-point face, and Apply redraws the window in them at once, the sheet still open.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "SimulatorOnScreen.h"
#include "WhenShown.h"
#include "platform/ui/ControlTesting.h"
#include "platform/ui/SheetTesting.h"
#include "settings/MapChangeDialog.h"
#include "settings/PropertyColorDialog.h"
#include "settings/PropertyMmapDialog.h"
#include "shell/VexoProfile.h"
#include "target/RegisterCommand.h"

namespace {

// Both ids go through the real menu by way of runSheetCommand; the first opens the sheet titled
// "Environment settings", the second the one titled "Operation settings".
constexpr UINT kEnvironmentSettings = 32825, kOperationSettings = 32824;

// Some text drawn in the font's height, on that background when one is given.
bool drawnWith(const CDrawRecord& record, std::optional<COLORREF> back, LONG height) {
  // With no background given, text on any background counts, opaque or not. With one given,
  // transparent text is passed over even if its stored back colour is equal, since that colour is
  // not painted. The height must match with its sign: 12 does not match -12.
  for (const DrawnItem& item : record.items)
    if (item.kind == DrawnItem::Kind::Text && item.font.lfHeight == height && (!back || (item.opaque && item.back == *back)))
      return true;
  return false;
}

// The menu command opens the sheet, the action runs on it from inside its loop; true when
// the loop settled after the action ran.
bool runSheetCommand(SimulatorOnScreen& s, UINT command, WhenSheetShown& sheet) {
  // The sheet runs its own loop inside the menu choice below, so the action has to be waiting
  // before the command is sent.
  sheet.arm();
  ChooseNativeMenuItem(s.frame(), command);
  // A settled loop alone proves little, because it also settles when no sheet came up; acted tells
  // the two apart.
  return RunUntilIdle(&s.frame()) && sheet.acted;
}

}  // namespace

// The test puts the program counter on a visible line, records what the source window paints,
// drives the sheet from inside its loop, and after OK checks the same colour and font in the
// application and the written profile.
TEST(VexoSettingsSmoke, FormatPageColoursAndFontReachTheSourceWindowAtApply) {
  SimulatorOnScreen s;
  ASSERT_TRUE(s.ready);
  auto* view = dynamic_cast<CSourceView*>(s.OpenCallSource());
  ASSERT_NE(view, nullptr);
  // The program counter at main's first line, which is drawn in the PC line's colours.
  DWORD mainAddress = 0;
  ASSERT_TRUE(FindMainAddress(s.app->m_DbgInfo, &mainAddress));
  // The address is split into its low 16 bits and the byte above them: 0x012345 would give 0x2345
  // and 0x01.
  s.app->m_pRegisterCmd->SetPC(CPcAddress(mainAddress & 0xFFFF, static_cast<BYTE>(mainAddress >> 16)));
  ASSERT_TRUE(s.Step());
  CDrawRecord record;
  // The view holds a pointer to this local, so it has to be taken back before the test body ends.
  view->SetPaintRecord(&record);

  const COLORREF chosen = RGB(200, 30, 120);
  NativeSheetState shown;
  bool redrawn = false;
  std::string picture;
  // The steps, each waiting for the effect of the click before; the sheet is closed
  // whatever they came to, so that a failed step ends the test.
  auto steps = [&](CPropertySheet& sh) {
    // Read before anything is changed, so that the check after the run can show that Apply starts
    // disabled.
    shown = ReadNativeSheet(sh);
    ChooseNativeSheetTab(sh, 3);
    // Tabs count from 0, so 3 is Format. The cast below is only right once that page is the active
    // one.
    ASSERT_TRUE(RunUntil([&] { return sh.GetActiveIndex() == 3; }, 60000));
    auto& format = static_cast<CPropertyColorDialog&>(*sh.GetActivePage());
    ChooseNativeEntry(format.m_listWindow, 0);
    ChooseNativeEntry(format.m_listElement, 4);  // "Background of PC line color"
    // The answer is queued before the click, so that it is there when the button asks for a
    // colour; the font below goes the same way.
    s.f.ui.QueueColorAnswer(chosen);
    ClickNativeButton(format.m_btnColor);
    ASSERT_TRUE(RunUntil([&] { return format.WorkingColor(4) == chosen; }, 60000));
    s.f.ui.QueueFontAnswer(FontChoice{"DejaVu Sans Mono", 90, 400, FALSE});
    ClickNativeButton(format.m_btnFont);
    // The size is given in tenths of a point: 90 is 9 points, and at 96 dots per inch 9 * 96 / 72
    // = 12. The minus sign marks a character height, as is usual for lfHeight.
    ASSERT_TRUE(RunUntil([&] { return format.WorkingFont(0).lfHeight == -12; }, 60000));
    EXPECT_EQ(ReadNativeControlState(*format.GetDlgItem(1350)).text, "9");
    EXPECT_TRUE(ReadNativeSheet(sh).applyEnabled);
    // Emptied just before Apply, so that only what is painted from here on can satisfy the waits
    // below.
    record.Clear();
    ClickNativeSheetButton(sh, PSBTN_APPLYNOW);
    // Only the height is asked for here, as the program counter's line may be out of view after
    // the font change.
    ASSERT_TRUE(RunUntil([&] { return drawnWith(record, std::nullopt, -12); }, 60000));
    // The new font puts the window at its first line: Jump to PC line shows the PC's line.
    EXPECT_TRUE(s.frame().RunCommand(32832));
    ASSERT_TRUE(RunUntil([&] { return drawnWith(record, chosen, -12); }, 60000));
    // Reached only if every ASSERT above held, since a failed one leaves the lambda early.
    redrawn = true;
    picture = SaveScreenshot(s.frame(), "VexoSettingsSmoke");
  };
  WhenSheetShown sheet{"Environment settings", [&](CPropertySheet& sh) {
                         // A failed ASSERT in steps returns from that lambda alone, so the OK
                         // click still follows and the sheet's loop can end.
                         steps(sh);
                         ClickNativeSheetButton(sh, PSBTN_OK);
                       }};
  const bool ran = runSheetCommand(s, kEnvironmentSettings, sheet);
  // Detached before the ASSERT below, which could otherwise leave the test with the view still
  // pointing at a destroyed record: locals go in reverse order, the record before the session.
  view->SetPaintRecord(nullptr);
  ASSERT_TRUE(ran);
  // This order is what the tab numbers in these tests rely on: 1 for communications, 2 for
  // directories, 3 for Format, 4 for Others.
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
    // rfind with position 0 is a prefix test, and its bool result adds 1 for each matching line.
    colourKeys += line.rfind("Color", 0) == 0;
    projectKeys = projectKeys || line.rfind("SaveProjectAtExit=", 0) == 0;  // the Project page applied too
  }
  // An exact count: a key added or dropped whose name begins with "Color" changes it.
  EXPECT_EQ(colourKeys, 67);
  EXPECT_TRUE(projectKeys);
}

TEST(VexoSettingsSmoke, CommunicationsAndDirectoriesPagesStandUpOnTheSimulator) {
  SimulatorOnScreen s;
  ASSERT_TRUE(s.ready);
  // Set before the sheet is opened, as the Directories page is expected to show this folder.
  s.app->m_strProgramDir = s.folder.folder.string().c_str();
  std::vector<NativeControlState> communications;
  std::string programFolder, picture;
  WhenSheetShown sheet{"Environment settings", [&](CPropertySheet& sh) {
                         auto steps = [&] {
                           ChooseNativeSheetTab(sh, 1);
                           ASSERT_TRUE(RunUntil([&] { return sh.GetActiveIndex() == 1; }, 60000));
                           const CPropertyPage& page = *sh.GetActivePage();
                           // The order of the ids matters: the checks after the run use positions
                           // 0 and 1, which are 1089 and 1111.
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
  ASSERT_TRUE(runSheetCommand(s, kEnvironmentSettings, sheet));
  // Guards the indexing below: if a step failed early, the vector is shorter than the seven ids.
  ASSERT_EQ(communications.size(), 7u);
  // On the simulator the link kind cannot change; the serial lists hold the stored rate.
  EXPECT_FALSE(communications[0].enabled);
  EXPECT_FALSE(communications[1].enabled);
  EXPECT_FALSE(picture.empty());
  EXPECT_EQ(programFolder, s.folder.folder.string());
}

// A project folder that does not exist yet is taken: leaving the page makes it absolute
// against the current folder, and nothing is said.
TEST(VexoSettingsSmoke, TheDirectoriesPageTakesAFolderThatDoesNotExistYet) {
  SimulatorOnScreen s;
  ASSERT_TRUE(s.ready);
  const std::string typed = "new-project";
  std::string shown, picture;
  // -1 means that nothing has been typed yet; the first pass of the tab loop replaces it with the
  // number of message boxes so far.
  int boxes = -1;
  WhenSheetShown sheet{"Environment settings", [&](CPropertySheet& sh) {
                         auto steps = [&] {
                           // Typed on the Directories page, which is then left and shown again.
                           for (int tab : {2, 3, 2}) {
                             ChooseNativeSheetTab(sh, tab);
                             ASSERT_TRUE(RunUntil([&] { return sh.GetActiveIndex() == tab; }, 60000));
                             // True on the first pass only. Going to tab 3 then makes the page be
                             // left, and the second visit to tab 2 shows what became of the text.
                             if (boxes < 0) {
                               boxes = static_cast<int>(s.f.ui.Boxes().size());
                               TypeIntoNative(*sh.GetActivePage()->GetDlgItem(1261), typed);
                             }
                           }
                           shown = ReadNativeControlState(*sh.GetActivePage()->GetDlgItem(1261)).text;
                           picture = SaveScreenshot(sh, "VexoDirectoriesPage");
                         };
                         steps();
                         ClickNativeSheetButton(sh, PSBTN_CANCEL);
                       }};
  ASSERT_TRUE(runSheetCommand(s, kEnvironmentSettings, sheet));
  // An unchanged count means that leaving the page brought up no message box.
  EXPECT_EQ(static_cast<int>(s.f.ui.Boxes().size()), boxes) << s.f.ui.Boxes().back().text;
  // With /work as the current folder, the field would read /work/new-project.
  EXPECT_EQ(shown, (std::filesystem::current_path() / typed).string());
  EXPECT_FALSE(picture.empty());
}

// The history count's spin arrow changes the count and enables Apply, as typing does.
TEST(VexoSettingsSmoke, TheOthersPagesSpinArrowEnablesApply) {
  SimulatorOnScreen s;
  ASSERT_TRUE(s.ready);
  const int count = s.app->m_nRecentFileCount;
  bool enabledBefore = true, enabledAfter = false;
  std::string shownCount, picture;
  WhenSheetShown sheet{"Environment settings", [&](CPropertySheet& sh) {
                         auto steps = [&] {
                           ChooseNativeSheetTab(sh, 4);
                           ASSERT_TRUE(RunUntil([&] { return sh.GetActiveIndex() == 4; }, 60000));
                           CPropertyPage& others = *sh.GetActivePage();
                           // Read after the tab change, so it also shows that merely visiting the
                           // page does not enable Apply.
                           enabledBefore = ReadNativeSheet(sh).applyEnabled;
                           // The false asks for the downward arrow: a count of 4 would become 3,
                           // as the checks below expect.
                           PressNativeSpin(*others.GetDlgItem(1505), false);
                           ASSERT_TRUE(RunUntil([&] { return ReadNativeSheet(sh).applyEnabled; }, 60000));
                           enabledAfter = true;
                           shownCount = ReadNativeControlState(*others.GetDlgItem(1227)).text;
                           picture = SaveScreenshot(sh, "VexoOthersPage");
                         };
                         steps();
                         // OK and not Cancel, because the application's own count is checked
                         // afterwards.
                         ClickNativeSheetButton(sh, PSBTN_OK);
                       }};
  ASSERT_TRUE(runSheetCommand(s, kEnvironmentSettings, sheet));
  EXPECT_FALSE(enabledBefore);
  EXPECT_TRUE(enabledAfter);
  EXPECT_EQ(shownCount, std::to_string(count - 1));
  EXPECT_EQ(s.app->m_nRecentFileCount, count - 1);
  EXPECT_FALSE(picture.empty());
}

TEST(VexoSettingsSmoke, TheMappingPageChangesACodeRangeThroughItsDialog) {
  // The callback edits M610.TRG in the session's folder so that the target offers a map change and
  // a second attribute for the range.
  SimulatorOnScreen s(false, [](const std::filesystem::path& folder) {
    std::ifstream in(folder / "M610.TRG");
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    for (auto [from, to] : {std::pair<std::string, std::string>{"ATTRIBUTE1=SC", "ATTRIBUTE1=SC,NA"},
                            {"[SIMFUNC]\nTRACE=DISABLE\n", "[SIMFUNC]\nTRACE=DISABLE\nMAPCHANGE=ENABLE\n"}})
      if (size_t at = text.find(from); at != std::string::npos) text.replace(at, from.size(), to);
    std::ofstream(folder / "M610.TRG") << text;
  });
  ASSERT_TRUE(s.ready);
  ASSERT_TRUE(s.app->m_bHasMapChange);
  std::vector<std::string> before, after;
  std::string picture;
  WhenShown change{"Change mapping", [](CDialog& dialog) {
                     auto& d = static_cast<CMapChangeDialog&>(dialog);
                     TypeIntoNative(d.m_cbStart, "1000H");
                     TypeIntoNative(d.m_cbEnd, "1FFFH");
                     ChooseNativeEntry(d.m_cbAttribute, 0);  // N/A
                     ClickNativeButton(*d.GetDlgItem(IDOK));
                   }};
  WhenSheetShown sheet{"Operation settings", [&](CPropertySheet& sh) {
                         auto steps = [&] {
                           auto& mapping = static_cast<CPropertyMmapDialog&>(*sh.GetPage(0));
                           before = ReadNativeControlState(mapping.m_lstAllAreas).rows;
                           ChooseNativeEntry(mapping.m_lstRangeAreas, 0);
                           // The button becomes usable only once the selection has been taken in,
                           // so the click has to wait for it.
                           ASSERT_TRUE(RunUntil([&] { return mapping.GetDlgItem(1510)->IsWindowEnabled(); }, 60000));
                           // The dialog opens from within the sheet's action, so its own handler
                           // is armed just before the click that brings it up.
                           change.arm();
                           ClickNativeButton(*mapping.GetDlgItem(1510));
                           ASSERT_TRUE(RunUntil([&] { return mapping.Model().IsChanged(kCodeMap); }, 60000));
                           // The model and the list are waited for separately, so that the rows
                           // are not read before the list shows the change.
                           ASSERT_TRUE(RunUntil([&] { return ReadNativeControlState(mapping.m_lstAllAreas).rows.size() == 3; },
                                                60000));
                           after = ReadNativeControlState(mapping.m_lstAllAreas).rows;
                           picture = SaveScreenshot(s.frame(), "VexoMappingSmoke");
                         };
                         steps();
                         ClickNativeSheetButton(sh, PSBTN_OK);
                       }};
  ASSERT_TRUE(runSheetCommand(s, kOperationSettings, sheet));
  EXPECT_TRUE(change.acted);
  EXPECT_EQ(before, std::vector<std::string>{"00:0000H - 00:7FFFH | System Code"});
  // 1000H to 1FFFH lies inside the single range 0000H to 7FFFH and splits it in three; the outer
  // parts keep their attribute.
  EXPECT_EQ(after, (std::vector<std::string>{"00:0000H - 00:0FFFH | System Code", "00:1000H - 00:1FFFH | N/A",
                                             "00:2000H - 00:7FFFH | System Code"}));
  EXPECT_FALSE(picture.empty());
  CCodeMemMapCollection held;
  // A fresh collection is filled from the target, so the three ranges are shown to have reached it
  // and not just the page's model.
  held.ReadFromTarget();
  EXPECT_EQ(held.GetCount(), 3);
}
