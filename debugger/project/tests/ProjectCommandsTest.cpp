#include <gtest/gtest.h>

#include "ProjectFileFixture.h"
#include "platform/ui/RecentFileList.h"
#include "platform/ui/UiService.h"
#include "project/ProjectCommands.h"

TEST(ProjectCommands, TheProjectExtensionIsAddedOnlyToANameWithoutOne) {
  const std::pair<const char*, const char*> cases[] = {
      {"r", "r.pnq"}, {"r.", "r.pnq"}, {"r.pnq", "r.pnq"}, {"r.PNQ", "r.PNQ"},
      {"dir.x/r", "dir.x/r.pnq"}, {"a.b\\r", "a.b\\r.pnq"}, {"r.txt", "r.txt"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(project::WithProjectExtension(in), out) << in;
}

TEST(ProjectCommands, SaveAtExitAsksWithoutAProjectAndWritesTheChosenFile) {
  struct Case {
    const char* name;
    bool projectOpen;
    std::vector<int> answers;
    const char* chosen;  // nullptr: no dialog; "" cancels it
    int result;
    const char* written;  // the file that holds the project afterwards
    size_t boxes;
  } cases[] = {
      {"no project, Cancel", false, {IDCANCEL}, nullptr, 0, nullptr, 1},
      {"no project, No", false, {IDNO}, nullptr, 1, nullptr, 1},
      {"no project, Yes, dialog cancelled", false, {IDYES}, "", 0, nullptr, 1},
      {"no project, Yes, a name", false, {IDYES}, "r", 1, "r.pnq", 1},
      {"a project open", true, {}, nullptr, 1, "open.pnq", 0},
  };
  for (const Case& c : cases) {
    ProjectFixture f;
    f.app->m_pRecentFileList = std::make_unique<CRecentFileList>(0, "Recent File List", "File%d", 4);
    if (c.projectOpen) {
      f.app->m_bProjectCurrent = TRUE;
      WriteSetting(*f.app, TextSetting::ProjectFile, f.path("open.pnq").c_str());
    }
    for (int a : c.answers) f.ui.QueueAnswer(a);
    if (c.chosen) f.ui.QueueFileAnswer(*c.chosen ? f.path(c.chosen) : "");
    EXPECT_EQ(f.app->SaveProjectOnExit(), c.result) << c.name;
    EXPECT_EQ(f.ui.Boxes().size(), c.boxes) << c.name;
    if (c.boxes) EXPECT_EQ(f.ui.Boxes()[0].text, "Save current settings to project file?") << c.name;
    if (c.written) {
      EXPECT_TRUE(std::filesystem::exists(f.path(c.written))) << c.name;
      EXPECT_EQ(ReadSetting(*f.app, TextSetting::ProjectFile), f.path(c.written).c_str()) << c.name;
      ASSERT_GE(f.app->m_pRecentFileList->GetSize(), 1) << c.name;
    } else {
      EXPECT_EQ(ReadSetting(*f.app, TextSetting::ProjectFile), "") << c.name;
    }
  }
}

TEST(ProjectCommands, TheDefaultNamesOfSaveProjectAndOfClosingWhileRunning) {
  ProjectFixture f;
  EXPECT_EQ(project::DefaultProjectName(*f.app, ""), "ML610Q.pnq");
  EXPECT_EQ(project::DefaultProjectName(*f.app, "recurse"), "recurse.pnq");
  f.app->m_strProjectDir = "C:\\p";
  EXPECT_EQ(project::DefaultProjectName(*f.app, "recurse"), "C:\\p\\recurse.PNQ");
  EXPECT_EQ(project::DefaultRunningProjectPath(*f.app), f.path("default.pnq"));
}
