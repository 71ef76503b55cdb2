// The project window: the tree shows the tables in their order, the Add file dialog adds
// what it chose, and the pop-up menu follows the selection.
#include "OstraFixture.h"
#include "frame/OstraIds.h"
#include "platform/ui/MenuPopup.h"

namespace ids = ostra::ids;

namespace {

struct TreeBarTest : OstraFixture {
  TreeBarTest() {
    setToolFolders();
    EXPECT_TRUE(start());
  }
  CTreeBar& tree() { return frame().TreeBar(); }
  // The texts of a folder's items in the tree's order.
  std::vector<std::string> folderTexts(ostra::TreeFolder folder) {
    std::vector<std::string> texts;
    CTreeCtrl& control = tree().Tree();
    for (HTREEITEM item = control.GetChildItem(tree().FolderItem(folder)); item; item = control.GetNextSiblingItem(item))
      texts.push_back(control.GetItemText(item).str());
    return texts;
  }
  void popupFor(HTREEITEM item, CMenu& menu) {
    tree().Tree().SelectItem(item);
    EXPECT_TRUE(LoadPopupMenu(ids::kMenuTreePopup, 0, &menu));
    tree().PreparePopupMenu(menu);
  }
};

bool greyed(const CMenu& menu, UINT position) { return menu.GetMenuState(position, MF_BYPOSITION) & MF_GRAYED; }

TEST_F(TreeBarTest, TheAddFileDialogAddsEveryChosenFileByItsKind) {
  openProject("app.pid");
  for (const char* name : {"main.c", "start.asm", "defs.h", "b.lib", "a.lib", "x.obj"}) touch(name);
  project().m_bProjectModified = false;
  project().m_bRelinkNeeded = false;
  ui->QueueFileAnswer(dir.file("main.c") + "\n" + dir.file("start.asm") + "\n" + dir.file("defs.h") + "\n" +
                      dir.file("b.lib") + "\n" + dir.file("a.lib") + "\n" + dir.file("x.obj"));
  EXPECT_TRUE(tree().AddFilesDialog());
  EXPECT_EQ(folderTexts(ostra::TreeFolder::Source), (std::vector<std::string>{"main.c", "start.asm"}));
  EXPECT_EQ(folderTexts(ostra::TreeFolder::Library), (std::vector<std::string>{"x.obj", "a.lib", "b.lib"}));
  EXPECT_TRUE(folderTexts(ostra::TreeFolder::Include).empty());
  // A header chosen here is an other file, after the folders.
  const HTREEITEM root = tree().FolderItem(ostra::TreeFolder::Root);
  HTREEITEM last = nullptr;
  for (HTREEITEM item = tree().Tree().GetChildItem(root); item; item = tree().Tree().GetNextSiblingItem(item)) last = item;
  EXPECT_EQ(tree().Tree().GetItemText(last).str(), "defs.h");
  EXPECT_TRUE(project().m_bProjectModified);
  EXPECT_TRUE(project().m_bRelinkNeeded);
  EXPECT_EQ(ui->Events(), std::vector<std::string>{"file Add file"});

  // The same file again is refused with its message.
  ui->QueueFileAnswer(dir.file("MAIN.c"));
  touch("MAIN.c");
  EXPECT_FALSE(tree().AddFilesDialog());
  EXPECT_NE(boxTexts().back().find("File already in project"), std::string::npos);
}

TEST_F(TreeBarTest, ASourcesPopupNamesItAndTicksItsOwnSet) {
  openProject("app.pid", {"Main.c"});
  ASSERT_TRUE(project().AddCcQezSet("fast", "_default"));
  project().m_strSelectedFile = "main.c";
  project().ApplySetChoice(1, "fast");
  tree().RefreshSetCaptions();
  const HTREEITEM source = tree().FindFileItem(ostra::TreeFolder::Source, "main.c");
  EXPECT_EQ(tree().Tree().GetItemText(source).str(), "Main.c (fast)");
  CMenu menu;
  popupFor(source, menu);
  EXPECT_EQ(menu.GetMenuString(0, MF_BYPOSITION).str(), "main.c b&uilding\tCtrl+F7");
  CMenu* sets = menu.GetSubMenu(5);
  ASSERT_EQ(sets->GetMenuItemCount(), 2);
  EXPECT_EQ(sets->GetMenuString(1, MF_BYPOSITION).str(), "fast");
  EXPECT_NE(sets->GetMenuState(1, MF_BYPOSITION) & MF_CHECKED, 0u);
  EXPECT_EQ(sets->GetMenuState(0, MF_BYPOSITION) & MF_CHECKED, 0u);
  EXPECT_EQ(project().m_nTreeMenuMode, 1);
  EXPECT_EQ(project().m_nSetMenuCount, 2);
  for (UINT position : {0u, 1u, 3u, 5u, 10u}) EXPECT_FALSE(greyed(menu, position)) << position;
}

TEST_F(TreeBarTest, ThePopupFollowsWhatIsSelected) {
  openProject("app.pid", {"main.c", "a.lib", "x.obj"});
  struct Case {
    const char* name;
    HTREEITEM item;
    bool build, open, add, remove, settings, properties;
  };
  const Case cases[] = {
      {"nothing", nullptr, false, false, true, false, false, false},
      {"the project", tree().FolderItem(ostra::TreeFolder::Root), true, false, true, false, true, true},
      {"the Source folder", tree().FolderItem(ostra::TreeFolder::Source), false, false, true, false, true, false},
      {"the Include folder", tree().FolderItem(ostra::TreeFolder::Include), false, false, false, false, false, false},
      {"a library", tree().FindFileItem(ostra::TreeFolder::Library, "a.lib"), false, false, true, true, true, true},
      {"an object", tree().FindFileItem(ostra::TreeFolder::Library, "x.obj"), false, false, true, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMenu menu;
    popupFor(c.item, menu);
    EXPECT_EQ(!greyed(menu, 0), c.build);
    EXPECT_EQ(!greyed(menu, 1), c.open);
    EXPECT_EQ(!greyed(menu, 2), c.add);
    EXPECT_EQ(!greyed(menu, 3), c.remove);
    EXPECT_EQ(!greyed(menu, 5), c.settings);
    EXPECT_EQ(!greyed(menu, 10), c.properties);
  }
  CMenu library;
  popupFor(tree().FindFileItem(ostra::TreeFolder::Library, "a.lib"), library);
  EXPECT_EQ(library.GetSubMenu(5)->GetMenuItemID(0), ids::kTreeLibrarySettings);
  EXPECT_EQ(library.GetSubMenu(5)->GetMenuString(0, MF_BYPOSITION).str(), "Library settings");
}

TEST_F(TreeBarTest, DeleteRemovesTheFileAndMarksTheProgramForLinking) {
  openProject("app.pid", {"main.c", "util.c"});
  project().m_bRelinkNeeded = false;
  tree().Tree().SelectItem(tree().FindFileItem(ostra::TreeFolder::Source, "util.c"));
  tree().RunPopupCommand(ids::kTreeDelete);
  EXPECT_EQ(folderTexts(ostra::TreeFolder::Source), std::vector<std::string>{"main.c"});
  EXPECT_TRUE(project().m_bRelinkNeeded);
  EXPECT_TRUE(project().m_bProjectModified);
  ostra::srcFileStatusInfo* gone = nullptr;
  EXPECT_FALSE(project().m_files.m_mapSrcFiles.Lookup("util.c", gone));
}

}  // namespace
