#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "AppFixture.h"
#include "frame/MainFrame.h"
#include "resources/VexoFrames.h"
#include "resources/VexoResourceSet.h"
#include "shell/RecentFiles.h"

namespace {

constexpr int kFrameIds[] = {104, 107, 108, 109, 256, 279, 287, 288, 311, 323, 329, 331};

// A main frame without a window, loaded from the program's resources.
struct LoadedFrame : AppFixture {
  CVexoResourceSet resources{StringLanguage::English};
  CMainFrame frame;
  explicit LoadedFrame(int frameId = 104) {
    AfxSetResourceSet(&resources);
    app->m_nFrameResourceId = frameId;
    EXPECT_TRUE(frame.LoadFrame(static_cast<UINT>(frameId)));
    app->m_pMainWnd = &frame;
    app->m_pRecentFileList = std::make_unique<CMyRecent>();
  }
  ~LoadedFrame() {
    app->m_pMainWnd = nullptr;
    AfxSetResourceSet(nullptr);
  }
  CMenu& file() { return *frame.GetMenu().GetSubMenu(0); }
  CMenu& tool() { return *frame.GetMenu().GetSubMenu(4); }
  void addRecent(const std::string& path) { app->m_pRecentFileList->Add(path.c_str()); }
  // The File menu's items from the recent-file place on, as "text" or "text (grey)".
  std::vector<std::string> recentItems() {
    std::vector<std::string> items;
    for (int i = 0; i < file().GetMenuItemCount(); ++i) {
      UINT id = file().GetMenuItemID(i);
      if (id < ID_FILE_MRU_FILE1 || id >= ID_FILE_MRU_FILE1 + 10) continue;
      bool grey = file().GetMenuState(static_cast<UINT>(i), MF_BYPOSITION) & MF_GRAYED;
      items.push_back(file().GetMenuString(static_cast<UINT>(i), MF_BYPOSITION).str() + (grey ? " (grey)" : ""));
    }
    return items;
  }
};

}  // namespace

TEST(MenuResources, PositionsThatTheMenuOperationsUse) {
  for (int id : kFrameIds) {
    SCOPED_TRACE(id);
    const MenuDef* menu = FindVexoMenu(static_cast<UINT>(id));
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(FindVexoToolBar(static_cast<UINT>(id)), nullptr);
    EXPECT_EQ(FindVexoAccelerators(static_cast<UINT>(id)) != nullptr, id != 107 && id != 108 && id != 109 && id != 329);
    const MenuItemDef& file = menu->items[0];
    bool debugging = menu->count == 7;
    if (!debugging) continue;
    // The recent-file place follows a separator, and the Tool menu leaves room for the
    // maintenance items.
    int place = -1;
    for (int i = 0; i < file.count; ++i)
      if (file.items[i].id == ID_FILE_MRU_FILE1) place = i;
    ASSERT_GT(place, 0);
    EXPECT_EQ(file.items[place - 1].id, 0u);
    if (id == 104 || id == 279 || id == 311 || id == 323 || id == 331) {
      EXPECT_EQ(place, 12);
    }
    EXPECT_LT(menu->items[4].count, 11);
    EXPECT_STREQ(menu->items[4].text, "&Tool");
  }
}

TEST(MenuResources, FrameSetsDifferAsTheirModesNeedThem) {
  auto has = [](int frame, UINT command) {
    const MenuDef* menu = FindVexoMenu(static_cast<UINT>(frame));
    for (int p = 0; p < menu->count; ++p)
      for (int i = 0; i < menu->items[p].count; ++i)
        if (menu->items[p].items[i].id == command) return true;
    return false;
  };
  EXPECT_TRUE(has(279, 33082));   // Interrupt
  EXPECT_FALSE(has(279, 32812));  // no sync-out items on the simulator
  EXPECT_TRUE(has(104, 32812));
  EXPECT_FALSE(has(311, 32794));  // no Trace view on kind 5
  // Call stack in every debugging frame, none in the maintenance modes' frames.
  for (int frame : {104, 256, 279, 287, 288, 311, 323, 331}) EXPECT_TRUE(has(frame, 32795)) << frame;
  EXPECT_FALSE(has(107, 32795) || has(108, 32795) || has(109, 32795) || has(329, 32795));
  EXPECT_TRUE(has(331, 32812) && has(331, 33114) && has(331, 33116));
  EXPECT_FALSE(has(256, 32809) || has(256, 32802) || has(256, 32788));
  EXPECT_TRUE(has(256, 33022) && has(287, 32809) && !has(287, 32821) && has(288, 32821));
  EXPECT_TRUE(has(107, 33113) && !has(107, 32770));
  const AcceleratorDef* reduced = FindVexoAccelerators(287);
  for (int i = 0; i < reduced->count; ++i) {
    EXPECT_NE(reduced->entries[i].cmd, 32821u);
    if (reduced->entries[i].key == VK_F5 && reduced->entries[i].fVirt == FVIRTKEY) {
      EXPECT_EQ(reduced->entries[i].cmd, 33022u);
    }
  }
}

TEST(RecentFiles, AnEmptyListShowsTheRememberedItemDisabled) {
  LoadedFrame f;
  f.frame.OnInitMenuPopup(&f.file());
  EXPECT_EQ(f.recentItems(), std::vector<std::string>{"Recent file (grey)"});
}

TEST(RecentFiles, EntriesAreNumberedWithAmpersandsDoubledAndGreyWhileRunning) {
  LoadedFrame f;
  std::string cwd = std::filesystem::current_path().string() + "/";
  for (int i = 10; i >= 2; --i) f.addRecent("projects/p" + std::to_string(i) + ".abs");
  f.addRecent(cwd + "a&b.abs");
  f.app->m_nRecentFileCount = 10;
  f.frame.OnInitMenuPopup(&f.file());
  std::vector<std::string> items = f.recentItems();
  ASSERT_EQ(items.size(), 10u);
  EXPECT_EQ(items[0], "&1 a&&b.abs");
  EXPECT_EQ(items[1], "&2 projects/p2.abs");
  EXPECT_EQ(items[9], "&0 projects/p10.abs");
  EXPECT_EQ(f.file().GetMenuItemID(12), ID_FILE_MRU_FILE1);

  f.app->m_bRunning = 1;
  f.app->m_nRecentFileCount = 2;
  f.frame.OnInitMenuPopup(&f.file());
  EXPECT_EQ(f.recentItems(), (std::vector<std::string>{"&1 a&&b.abs (grey)", "&2 projects/p2.abs (grey)"}));
}

TEST(RecentFiles, HistoryOffRemovesTheEntriesAndTheirSeparatorAndRebuildBringsThemBack) {
  LoadedFrame f;
  f.addRecent("projects/one.abs");
  int count = f.file().GetMenuItemCount();
  f.app->m_bRecentFileMenu = 0;
  f.frame.OnInitMenuPopup(&f.file());
  EXPECT_TRUE(f.recentItems().empty());
  EXPECT_EQ(f.file().GetMenuItemCount(), count - 2);
  EXPECT_EQ(f.file().GetMenuItemID(11), 0u);  // the separator before Exit stays
  EXPECT_EQ(f.file().GetMenuItemID(12), ID_APP_EXIT);

  f.app->m_bRecentFileMenu = 1;
  f.app->RebuildRecentFileMenu();
  EXPECT_EQ(f.recentItems(), std::vector<std::string>{"projects/one.abs"});
  f.frame.OnInitMenuPopup(&f.file());
  EXPECT_EQ(f.recentItems(), std::vector<std::string>{"&1 projects/one.abs"});
  EXPECT_EQ(f.file().GetMenuItemCount(), count);
  EXPECT_EQ(f.file().GetMenuItemID(11), 0u);
}

// Choosing an entry keeps it, whatever the program made of the file (Vexo's open reports
// no failure that would remove it); an entry whose file cannot be opened goes, after a
// message that names it.
TEST(RecentFiles, ChoosingAnEntryKeepsItUnlessItsFileCannotBeOpened) {
  LoadedFrame f;
  const std::string blink = f.path("blink.abs"), gone = f.path("gone.abs");
  std::ofstream(blink) << "x";
  f.addRecent(gone);
  f.addRecent(blink);
  CRecentFileList& list = *f.app->m_pRecentFileList;
  f.app->OnOpenRecentFile(ID_FILE_MRU_FILE1);
  EXPECT_EQ(list[0], blink);
  EXPECT_EQ(list[1], gone);
  EXPECT_TRUE(f.ui.Boxes().empty());
  f.app->OnOpenRecentFile(ID_FILE_MRU_FILE1 + 1);
  EXPECT_EQ(list[0], blink);
  EXPECT_EQ(list[1], "");
  ASSERT_EQ(f.ui.Boxes().size(), 1u);
  EXPECT_NE(f.ui.Boxes()[0].text.find(gone), std::string::npos);
}

TEST(ToolMenu, MaintenanceItemsFollowTheFeatureFlags) {
  struct Case {
    BOOL fuse, eepromTime, eepromSettings;
    std::vector<UINT> added;
  } cases[] = {
      {0, 0, 0, {}},
      {1, 0, 0, {0, 32980}},
      {0, 1, 1, {0, 32982, 32996}},
      {1, 1, 1, {0, 32980, 32982, 32996}},
  };
  for (const Case& c : cases) {
    LoadedFrame f;
    int before = f.tool().GetMenuItemCount();
    f.app->m_bCanReleaseFuse = c.fuse;
    f.app->m_bCanAdjustEepromTime = c.eepromTime;
    f.app->m_bHasEepromSettings2 = c.eepromSettings;
    f.app->AddTargetToolMenuItems();
    std::vector<UINT> added;
    for (int i = before; i < f.tool().GetMenuItemCount(); ++i) added.push_back(f.tool().GetMenuItemID(i));
    EXPECT_EQ(added, c.added);
  }
  LoadedFrame f;
  f.app->m_bCanReleaseFuse = 1;
  f.app->AddTargetToolMenuItems();
  EXPECT_EQ(f.tool().GetMenuString(32980, MF_BYCOMMAND), "Release &FUSE");
}
