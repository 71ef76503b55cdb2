// The Directories page: the folders follow the project folder, typed folders become
// absolute against the current folder when the page is left (whether they exist or not),
// the source list's separators, the debug-mode and trace rules, and the folder browsers.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "SettingsFixture.h"
#include "settings/FolderTexts.h"
#include "settings/PropertyDirectryDialog.h"

namespace {

enum { kProjectEdit = 1261, kProgramEdit = 1427, kSourceEdit = 1426, kRamEdit = 1421, kTraceEdit = 1420,
       kWatchEdit = 1429, kMacroEdit = 1441 };

// The page in a fixture whose current folder is the fixture's own, with folders a, b and
// stored, which holds every folder of the application.
struct DirectoriesFixture : SettingsFixture {
  // The current folder belongs to the whole process. It is saved here, before the constructor body
  // changes it, and put back by the destructor so that later tests start where this one did.
  std::string previous = std::filesystem::current_path().string();
  CPropertyDirectryDialog page;
  const std::string stored = (dir / "stored").string();
  explicit DirectoriesFixture(int debugMode = 0, BOOL trace = 1) {
    // Relative folders typed by a test now resolve against dir, so "a" becomes dir/a.
    std::filesystem::current_path(dir);
    for (const char* name : {"a", "b", "stored"}) std::filesystem::create_directory(dir / name);
    app->m_nDebugMode = debugMode;
    app->m_bHasTrace = trace;
    for (CString* folder : {&app->m_strProjectDir, &app->m_strProgramDir, &app->m_strRamDataDir, &app->m_strTraceDir,
                            &app->m_strWatchDir, &app->m_strMacroDir})
      *folder = stored.c_str();
    app->m_SourceDirs.AddTail("/src1");
    app->m_SourceDirs.AddTail("/src2");
  }
  // Runs before the base fixture is torn down, so the process has left dir by then.
  ~DirectoriesFixture() { std::filesystem::current_path(previous); }
  // The id must belong to an edit box, because the result of the cast is used directly.
  void type(int id, const std::string& text) { dynamic_cast<CEdit*>(page.GetDlgItem(id))->OnUserText(text.c_str()); }
  std::string shown(int id) { return page.GetDlgItem(id)->GetWindowText().str(); }
  std::vector<std::string> sourceDirs() {
    std::vector<std::string> folders;
    // GetNext returns the entry at pos and moves pos on; it becomes null after the last entry,
    // which ends the loop.
    for (POSITION pos = app->m_SourceDirs.GetHeadPosition(); pos;) folders.push_back(app->m_SourceDirs.GetNext(pos).str());
    return folders;
  }
};

}  // namespace

TEST(FolderTexts, ListsAndAbsoluteFolders) {
  // Semicolons and commas both separate, and empty pieces are dropped: "b,,c" gives b and c, and a
  // list of separators alone gives nothing.
  EXPECT_EQ(SplitFolderList("a;b,,c"), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(SplitFolderList(",;"), std::vector<std::string>{});
  struct Case {
    const char* typed;
    const char* absolute;
  } cases[] = {
      {"sub/dir", "/base/sub/dir"}, {"/abs", "/abs"}, {"C:\\work", "C:\\work"}, {"\\\\server\\share", "\\\\server\\share"},
      {"", ""},
  };
  // Just the relative text is joined to the base. A leading slash, a drive letter or a double
  // backslash marks a folder as absolute already, and empty text stays empty instead of turning
  // into the base folder.
  for (const Case& c : cases) EXPECT_EQ(AbsoluteFolder(c.typed, "/base"), c.absolute) << c.typed;
}

TEST(DirectoriesPage, FoldersShownAndTheRowsTheModeAndTraceAllow) {
  struct Case {
    int debugMode;
    // With same set, the project folder is the one folder row left open, whatever the mode and
    // trace would allow.
    BOOL trace, same;
    std::vector<int> enabled, disabled;
  } cases[] = {
      {0, 1, 0, {kProjectEdit, kProgramEdit, kSourceEdit, kRamEdit, kTraceEdit, kWatchEdit, kMacroEdit}, {}},
      {0, 0, 0, {kRamEdit, kMacroEdit, 1460}, {kTraceEdit, 18, 1462}},
      {1, 1, 0, {kProgramEdit, kWatchEdit}, {kRamEdit, 13, 1460, kTraceEdit, kMacroEdit, 20, 1466}},
      {0, 1, 1, {kProjectEdit, 16}, {kProgramEdit, 17, 1458, kSourceEdit, kRamEdit, kTraceEdit, kWatchEdit, kMacroEdit}},
  };
  for (const Case& c : cases) {
    // Packs the case into one number for the failure message: mode 0 with trace and the
    // same-folder option reads 11, mode 1 with trace alone reads 110.
    SCOPED_TRACE(c.debugMode * 100 + c.trace * 10 + c.same);
    DirectoriesFixture f(c.debugMode, c.trace);
    // Set before the page is shown, since the rows are enabled or disabled as it opens.
    f.app->m_bDirsFollowProject = c.same;
    f.show(f.page);
    for (int id : c.enabled) EXPECT_TRUE(Enabled(f.page, id)) << id;
    for (int id : c.disabled) EXPECT_FALSE(Enabled(f.page, id)) << id;
    EXPECT_EQ(f.shown(kSourceEdit), "/src1,/src2");
    // In another debug mode the RAM row comes up empty, although the application still holds a
    // stored folder for it.
    EXPECT_EQ(f.shown(kRamEdit), c.debugMode == 0 ? f.stored : "");
  }
}

TEST(DirectoriesPage, SameFolderOptionMakesEveryFolderTheProjectFolder) {
  DirectoriesFixture f;
  f.show(f.page);
  f.type(kProjectEdit, "a");
  Click(f.page, 1264);
  EXPECT_FALSE(Enabled(f.page, kWatchEdit));
  ASSERT_TRUE(f.sheet.PressButton(PSBTN_OK));
  const std::string project = (f.dir / "a").string();
  for (const CString& folder : {f.app->m_strProjectDir, f.app->m_strProgramDir, f.app->m_strRamDataDir,
                                f.app->m_strTraceDir, f.app->m_strWatchDir, f.app->m_strMacroDir})
    EXPECT_EQ(folder.str(), project);
  // The two source entries are replaced by the single project folder, not added to.
  EXPECT_EQ(f.sourceDirs(), std::vector<std::string>{project});
  EXPECT_TRUE(f.app->m_bDirsFollowProject);
}

TEST(DirectoriesPage, LeavingMakesFoldersAbsoluteWithoutTestingThem) {
  DirectoriesFixture f;
  f.show(f.page);
  // Folders that do not exist (yet) are taken in every row, the source list too.
  f.type(kProjectEdit, "new-project");
  f.type(kProgramEdit, "a");
  f.type(kWatchEdit, "no-such-folder");
  f.type(kMacroEdit, "\\\\server\\share");
  f.type(kSourceEdit, "a;missing,,c");
  // Called directly to see what leaving the page does by itself, before OK stores anything.
  EXPECT_TRUE(f.page.OnKillActive());
  EXPECT_TRUE(f.ui.Boxes().empty());
  EXPECT_EQ(f.shown(kProjectEdit), (f.dir / "new-project").string());
  EXPECT_EQ(f.shown(kWatchEdit), (f.dir / "no-such-folder").string());
  EXPECT_EQ(f.shown(kMacroEdit), "\\\\server\\share");
  // The source row is not rewritten on leaving; its text is split at the separators when OK stores
  // it.
  EXPECT_EQ(f.shown(kSourceEdit), "a;missing,,c");

  ASSERT_TRUE(f.sheet.PressButton(PSBTN_OK));
  EXPECT_TRUE(f.ui.Boxes().empty());
  EXPECT_EQ(f.app->m_strProjectDir.str(), (f.dir / "new-project").string());
  EXPECT_EQ(f.app->m_strProgramDir.str(), (f.dir / "a").string());
  EXPECT_EQ(f.app->m_strWatchDir.str(), (f.dir / "no-such-folder").string());
  EXPECT_EQ(f.sourceDirs(), (std::vector<std::string>{"a", "missing", "c"}));  // source entries as typed
  // This row was not typed into, so its folder comes back unchanged.
  EXPECT_EQ(f.app->m_strRamDataDir.str(), f.stored);
}

TEST(DirectoriesPage, OtherDebugModesAndNoTraceKeepTheStoredFolders) {
  struct Case {
    int debugMode;
    BOOL trace;
  } cases[] = {{1, 1}, {0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.debugMode);
    DirectoriesFixture f(c.debugMode, c.trace);
    f.show(f.page);
    // Typed into every row that takes it: the others keep the stored folders.
    for (int id : {kProjectEdit, kProgramEdit, kRamEdit, kTraceEdit, kWatchEdit, kMacroEdit})
      if (Enabled(f.page, id)) f.type(id, "a");
    ASSERT_TRUE(f.sheet.PressButton(PSBTN_OK));
    const std::string typed = (f.dir / "a").string();
    EXPECT_EQ(f.app->m_strProgramDir.str(), typed);
    // Kept in both cases, for different reasons: debug mode 1 disables the row in the first, and
    // the lack of trace disables it in the second.
    EXPECT_EQ(f.app->m_strTraceDir.str(), f.stored);
    EXPECT_EQ(f.app->m_strRamDataDir.str(), c.debugMode == 0 ? typed : f.stored);
    EXPECT_EQ(f.app->m_strMacroDir.str(), c.debugMode == 0 ? typed : f.stored);
  }
}

TEST(DirectoriesPage, BrowsersStartAtTheRowOrTheLastChosenFolder) {
  DirectoriesFixture f;
  // Emptied before the page opens, so that row 20 has no folder of its own to start from.
  f.app->m_strMacroDir = "";
  f.show(f.page);
  f.ui.QueueFolderAnswer("");  // cancelled: nothing changes
  Click(f.page, 17);
  // The event records the folder the browser opened at, here the one shown in the program row.
  EXPECT_EQ(f.ui.Events().back(), "folder Directorys: " + f.stored);
  EXPECT_FALSE(f.page.IsModified());
  f.ui.QueueFolderAnswer((f.dir / "a").string());
  Click(f.page, 17);
  EXPECT_EQ(f.shown(kProgramEdit), (f.dir / "a").string());
  EXPECT_TRUE(f.page.IsModified());
  f.ui.QueueFolderAnswer((f.dir / "b").string());
  Click(f.page, 20);  // an empty row starts at the folder chosen last
  EXPECT_EQ(f.ui.Events().back(), "folder Directorys: " + (f.dir / "a").string());
  f.ui.QueueFolderAnswer((f.dir / "a").string());
  Click(f.page, 14);  // the source list starts at its last entry and grows
  // The row's own last entry comes before the folder chosen last, which was b.
  EXPECT_EQ(f.ui.Events().back(), "folder Directorys: /src2");
  EXPECT_EQ(f.shown(kSourceEdit), "/src1,/src2," + (f.dir / "a").string());
  // The folder just added to the source list is now the one chosen last.
  EXPECT_EQ(f.app->m_strLastBrowseDir.str(), (f.dir / "a").string());
}
