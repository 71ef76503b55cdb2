// The Others and Project pages: their enable rules, the question of the automatic update,
// the history count and the File menu's history, and what Apply stores where.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SettingsFixture.h"
#include "resources/VexoStrings.h"
#include "settings/PropertyOtherDialog.h"
#include "settings/PropertyProjectDialog.h"
#include "shell/VexoProfile.h"

namespace {

// The File menu's items from "Select source file" to Exit: "-" for a separator.
std::vector<std::string> fileTail(CMenu& file) {
  std::vector<std::string> items;
  bool started = false;
  for (int i = 0; i < file.GetMenuItemCount(); ++i) {
    // The flag latches at item 33018 and stays set, so that item and everything after it are
    // collected while the entries before it are dropped.
    started = started || file.GetMenuItemID(i) == 33018;
    if (!started) continue;
    // A separator reports the ID 0. Texts are fetched by position, so they do not depend on which
    // IDs the history entries have.
    items.push_back(file.GetMenuItemID(i) == 0 ? "-" : file.GetMenuString(static_cast<UINT>(i), MF_BYPOSITION).str());
  }
  return items;
}

}  // namespace

// Boxes 1196 and 1201 are enabled in debug mode 0 only. Box 1101 follows the value of
// m_bUpdateCodeWindow, even in mode 1 where its own box 1196 is disabled, and the three count
// controls follow the history flag.
TEST(OthersPage, EnableRules) {
  struct Case {
    int debugMode;
    BOOL updateCode, history;
    bool updateCodeBox, warningBox, autoUpdateBox, countBoxes;
  } cases[] = {
      {0, 1, 1, true, true, true, true},
      {0, 0, 1, true, true, false, true},
      {1, 1, 0, false, false, true, false},
      {2, 0, 0, false, false, false, false},
  };
  for (const Case& c : cases) {
    // Packs the case into one number for the failure message: mode 1 with update 1 and history 0
    // reads 110.
    SCOPED_TRACE(c.debugMode * 100 + c.updateCode * 10 + c.history);
    SettingsFixture f;
    f.app->m_nDebugMode = c.debugMode;
    f.app->m_bUpdateCodeWindow = c.updateCode;
    f.app->m_bRecentFileMenu = c.history;
    f.app->m_bCodeChangeWarning = 1;
    CPropertyOtherDialog page;
    f.show(page);
    EXPECT_EQ(Enabled(page, 1196), c.updateCodeBox);
    EXPECT_EQ(Enabled(page, 1201), c.warningBox);
    EXPECT_EQ(Enabled(page, 1101), c.autoUpdateBox);
    for (int id : {1227, 1505, 1608}) EXPECT_EQ(Enabled(page, id), c.countBoxes) << id;
    // Disabled boxes are written back as they stand.
    f.app->m_bUpdateCodeWindow = !c.updateCode;
    f.app->m_bCodeChangeWarning = 0;
    ASSERT_TRUE(f.sheet.PressButton(PSBTN_OK));
    // The application's flag was inverted after the page had read it, so finding the old value
    // again proves that OK wrote the page's copy, whether the box was enabled or not.
    EXPECT_EQ(f.app->m_bUpdateCodeWindow, c.updateCode);
    EXPECT_EQ(f.app->m_bCodeChangeWarning, 1);
  }
}

// Turning box 1101 on asks a yes/no question and turning it off only shows a warning. Boxes 1196
// and 1206 enable or disable other controls at the click, without waiting for Apply.
TEST(OthersPage, BoxesThatChangeOthersAndTheQuestionOfTheAutomaticUpdate) {
  SettingsFixture f;
  f.app->m_bUpdateCodeWindow = 1;
  f.app->m_bAutoUpdateOnBreak = 0;
  CPropertyOtherDialog page;
  f.show(page);
  // The answer has to be queued before the click, because the message box is raised and answered
  // inside it.
  f.ui.QueueAnswer(IDNO);
  Click(page, 1101);
  EXPECT_FALSE(Checked(page, 1101));  // No leaves it off
  // The page counts as modified even though No put the box back to its old state.
  EXPECT_TRUE(page.IsModified());
  EXPECT_EQ(f.ui.Boxes().back().text, f.app->LoadResourceString(IDS_AUTO_UPDATE_QUESTION).str());
  f.ui.QueueAnswer(IDYES);
  Click(page, 1101);
  EXPECT_TRUE(Checked(page, 1101));
  // No answer is queued for this click, as the warning offers OK alone. It is the third box after
  // the two questions.
  Click(page, 1101);
  EXPECT_EQ(f.ui.Boxes().back().text, "Source line data may not match code.\r\nContinue anyway?");
  EXPECT_EQ(f.ui.Boxes().back().type, MB_OK | MB_ICONEXCLAMATION);
  EXPECT_EQ(f.ui.Boxes().size(), 3u);

  Click(page, 1196);  // off: the automatic update cannot be changed, its value stays
  EXPECT_FALSE(Enabled(page, 1101));
  // The history is on in a fresh application, so one click on its box turns it off and disables
  // the count controls.
  Click(page, 1206);
  for (int id : {1227, 1505, 1608}) EXPECT_FALSE(Enabled(page, id)) << id;
}

// The spin holds the count within 1 to 10 by itself, whereas a typed count is checked only at
// Apply. A refused count stores nothing and gives the focus back to the field.
TEST(OthersPage, TheHistoryCountComesFromTheSpinAndATypedCountOutsideIsRefused) {
  SettingsFixture f;
  CPropertyOtherDialog page;
  f.show(page);
  CWnd* count = page.GetDlgItem(1227);
  EXPECT_EQ(count->GetWindowText(), "8");
  EXPECT_FALSE(f.sheet.IsApplyEnabled());
  page.m_spinCount.OnUserStep(1);  // the arrow alone makes the page modified
  EXPECT_TRUE(page.IsModified());
  EXPECT_TRUE(f.sheet.IsApplyEnabled());
  ASSERT_TRUE(f.sheet.PressButton(PSBTN_APPLYNOW));
  EXPECT_EQ(f.app->m_nRecentFileCount, 9);
  EXPECT_FALSE(f.sheet.IsApplyEnabled());
  page.m_spinCount.OnUserStep(1);
  // Starting from 9, the second step would reach 11, but the spin stops at 10.
  page.m_spinCount.OnUserStep(1);
  EXPECT_EQ(count->GetWindowText(), "10");
  EXPECT_TRUE(f.sheet.IsApplyEnabled());
  count->SetWindowText("11");
  EXPECT_FALSE(f.sheet.PressButton(PSBTN_APPLYNOW));
  EXPECT_EQ(f.ui.Boxes().back().text, "Please enter an integer between 1 and 10.");
  EXPECT_EQ(page.GetFocus(), count);
  // The 9 of the earlier Apply is still stored, so neither the 10 from the spin nor the typed 11
  // has reached the application.
  EXPECT_EQ(f.app->m_nRecentFileCount, 9);
  count->SetWindowText("3");
  ASSERT_TRUE(f.sheet.PressButton(PSBTN_APPLYNOW));
  EXPECT_EQ(f.app->m_nRecentFileCount, 3);
}

TEST(OthersPage, ApplyStoresTheOptionsAndTheProfileKeepsTheDifferentTargetWarning) {
  SettingsFixture f;
  CPropertyOtherDialog page;
  f.show(page);
  struct Box {
    int id;
    // A pointer to member lets one loop click each box and compare the field it belongs to.
    BOOL CNqBaseApp::*field;
  } boxes[] = {
      {1201, &CNqBaseApp::m_bCodeChangeWarning}, {1143, &CNqBaseApp::m_bShowEmulationDialog},
      {1150, &CNqBaseApp::m_bLogEmulationTime},  {1455, &CNqBaseApp::m_bLogErrors},
      {1151, &CNqBaseApp::m_bStepOverCLibrary},  {1071, &CNqBaseApp::m_bUnmatchedDebugmode},
      {1100, &CNqBaseApp::m_bActivateRealtimeWatch},
  };
  std::vector<BOOL> before;
  for (const Box& box : boxes) {
    // The start values are recorded rather than assumed, so the check holds for boxes that begin
    // on as well as for those that begin off.
    before.push_back((*f.app).*box.field);
    Click(page, box.id);
  }
  // Box 1346 is kept out of the table because its value is read through GetWatchRegisterWarning
  // and not from a field.
  Click(page, 1346);
  ASSERT_TRUE(f.sheet.PressButton(PSBTN_OK));
  for (size_t i = 0; i < std::size(boxes); ++i) EXPECT_EQ((*f.app).*boxes[i].field, !before[i]) << boxes[i].id;
  EXPECT_FALSE(f.app->GetWatchRegisterWarning());
  // This option must also be in the profile as soon as OK returns, not just in the application's
  // field.
  EXPECT_EQ(ReadSetting(*f.app, IntSetting::UnmatchedDebugmode), 0u);
}

// Frames 104 and 256 load different menus, and the history must enter and leave both at the same
// place, between the source file item and Exit.
TEST(OthersPage, TheHistoryShowsAndGoesAtOnceInFullAndReducedMenus) {
  for (int frameId : {104, 256}) {
    SCOPED_TRACE(frameId);
    SettingsFixture f(frameId);
    f.app->m_pRecentFileList->Add(f.path("one.abs").c_str());
    f.app->m_pRecentFileList->Add(f.path("two.abs").c_str());
    f.app->m_bRecentFileMenu = 0;
    // Clearing the flag does not touch a menu that is already loaded, so the entries are removed
    // explicitly to start from a menu without history.
    f.app->RemoveRecentFileMenu();
    EXPECT_EQ(fileTail(f.fileMenu()), (std::vector<std::string>{"Select so&urce file...", "-", "E&xit\tAlt+F4"}));
    {
      CPropertyOtherDialog page;
      f.show(page);
      Click(page, 1206);
      ASSERT_TRUE(f.sheet.PressButton(PSBTN_OK));
      // The sheet only refers to the page, so its window has to go before the page ends with this
      // block.
      f.sheet.DestroyWindow();
    }
    std::vector<std::string> shown = fileTail(f.fileMenu());
    // Six items are the source file entry, a separator, two files, a second separator and Exit.
    // The file added last, two.abs, comes first.
    ASSERT_EQ(shown.size(), 6u);
    EXPECT_EQ(shown[1], "-");
    EXPECT_NE(shown[2].find("two.abs"), std::string::npos);
    EXPECT_NE(shown[3].find("one.abs"), std::string::npos);
    EXPECT_EQ(shown[4], "-");
    EXPECT_TRUE(f.app->m_bRecentFileMenu);

    CPropertySheet second("Settings");
    CPropertyOtherDialog page;
    second.AddPage(&page);
    ASSERT_TRUE(second.Create());
    Click(page, 1206);
    ASSERT_TRUE(second.PressButton(PSBTN_OK));
    second.DestroyWindow();
    // Turning the history off must also remove the separator that came with it, otherwise two
    // would stand before Exit.
    EXPECT_EQ(fileTail(f.fileMenu()), (std::vector<std::string>{"Select so&urce file...", "-", "E&xit\tAlt+F4"}));
  }
}

// Box 1267 carries flag 0x08 and box 1447 flag 0x10. The last case starts at 0x14 and ends at
// 0x0C: 0x10 goes, 0x08 comes, and the unrelated bit 0x4 has to survive.
TEST(ProjectPage, TheTwoBoxesGoToTheProfileAndTheProjectFlags) {
  struct Case {
    DWORD flags;
    int reload, saveAtExit;
    DWORD after;
  } cases[] = {
      {0x18, 0, 0, 0x00},
      {0x00, 1, 1, 0x18},
      {0x10 | 0x4, 1, 0, 0x08 | 0x4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    SettingsFixture f;
    f.app->m_dwProjectFlags = c.flags;
    CPropertyProjectDialog page;
    f.show(page);
    EXPECT_EQ(Checked(page, 1267), (c.flags & 0x08) != 0);
    EXPECT_EQ(Checked(page, 1447), (c.flags & 0x10) != 0);
    // A click toggles, so it is made only when the box does not yet show the wanted state.
    if (Checked(page, 1267) != (c.reload == 1)) Click(page, 1267);
    if (Checked(page, 1447) != (c.saveAtExit == 1)) Click(page, 1447);
    ASSERT_TRUE(f.sheet.PressButton(PSBTN_OK));
    EXPECT_EQ(f.app->m_dwProjectFlags, c.after);
    EXPECT_EQ(ReadSetting(*f.app, IntSetting::ReloadProject), static_cast<UINT>(c.reload));
    EXPECT_EQ(ReadSetting(*f.app, IntSetting::SaveProjectAtExit), static_cast<UINT>(c.saveAtExit));
  }
}
