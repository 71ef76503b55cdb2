/*
 * Runs the commands that save, open and close projects against a scripted user interface and
 * checks what they leave behind. Answers for message boxes and file dialogs are queued before the
 * command is called, and the command takes them as it asks. Afterwards the tests look at the
 * return value, the boxes shown, the files on disk, the ProjectFile setting and the recent-file
 * list, which have to agree on which project is open. Write errors are injected with
 * ScopedSaveFaults to show that a failed save changes none of these and keeps the window open.
 */
#include <gtest/gtest.h>

#include "ProjectFileFixture.h"
#include "files/SavingFile.h"
#include "platform/ui/RecentFileList.h"
#include "platform/ui/UiService.h"
#include "project/ProjectCommands.h"

// Only a dot in the last path component counts as an extension, and both slash and backslash end a
// component: "a.b\r" still gets ".pnq". A trailing dot is completed and not doubled, so "r."
// becomes "r.pnq", while a foreign extension such as ".txt" stays.
TEST(ProjectCommands, TheProjectExtensionIsAddedOnlyToANameWithoutOne) {
  const std::pair<const char*, const char*> cases[] = {
      {"r", "r.pnq"}, {"r.", "r.pnq"}, {"r.pnq", "r.pnq"}, {"r.PNQ", "r.PNQ"},
      {"dir.x/r", "dir.x/r.pnq"}, {"a.b\\r", "a.b\\r.pnq"}, {"r.txt", "r.txt"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(project::WithProjectExtension(in), out) << in;
}

// A result of 1 lets the exit go on and 0 stops it. No goes on without writing, and Cancel stops,
// as does cancelling the file dialog after Yes. The dialog appears only when no project is open.
TEST(ProjectCommands, SaveAtExitAsksFirstAndWritesTheOpenOrTheChosenFile) {
  struct Case {
    const char* name;
    bool projectOpen;
    int answer;
    const char* chosen;  // nullptr: no dialog; "" cancels it
    int result;
    const char* written;  // the file that holds the project afterwards, nullptr for none
  } cases[] = {
      {"no project, Cancel", false, IDCANCEL, nullptr, 0, nullptr},
      {"no project, No", false, IDNO, nullptr, 1, nullptr},
      {"no project, Yes, dialog cancelled", false, IDYES, "", 0, nullptr},
      {"no project, Yes, a name", false, IDYES, "r", 1, "r.pnq"},
      {"a project open, Yes", true, IDYES, nullptr, 1, "open.pnq"},
      {"a project open, No", true, IDNO, nullptr, 1, nullptr},
      {"a project open, Cancel", true, IDCANCEL, nullptr, 0, nullptr},
  };
  for (const Case& c : cases) {
    ProjectFixture f;
    f.app->m_pRecentFileList = std::make_unique<CRecentFileList>(0, "Recent File List", "File%d", 4);
    const CString open = f.path("open.pnq").c_str();
    // An open project takes both the flag and the setting with its path. The file itself is not
    // created here, so finding it afterwards proves that the save wrote it.
    if (c.projectOpen) {
      f.app->m_bProjectCurrent = TRUE;
      WriteSetting(*f.app, TextSetting::ProjectFile, open);
    }
    f.ui.QueueAnswer(c.answer);
    // The empty string has to reach the dialog as it is to mean cancelled; joined to the test
    // folder it would be a path and count as a choice.
    if (c.chosen) f.ui.QueueFileAnswer(*c.chosen ? f.path(c.chosen) : "");
    EXPECT_EQ(f.app->SaveProjectOnExit(), c.result) << c.name;
    EXPECT_EQ(f.boxTexts(), std::vector<std::string>{"Save current settings to project file?"}) << c.name;
    if (c.written) {
      EXPECT_TRUE(std::filesystem::exists(f.path(c.written))) << c.name;
      EXPECT_EQ(ReadSetting(*f.app, TextSetting::ProjectFile), f.path(c.written).c_str()) << c.name;
      EXPECT_EQ((*f.app->m_pRecentFileList)[0], f.path(c.written).c_str()) << c.name;
    } else {
      // Neither possible target may exist, and the setting must be what it was before the
      // question.
      for (const char* name : {"open.pnq", "r.pnq"}) EXPECT_FALSE(std::filesystem::exists(f.path(name))) << c.name;
      EXPECT_EQ(ReadSetting(*f.app, TextSetting::ProjectFile), c.projectOpen ? open : CString()) << c.name;
    }
  }
}

// The chip's name stands in when the second argument is empty. With a project folder set the name
// gets that folder and an upper-case extension. The path used while running ignores the folder and
// stays in the test's own directory.
TEST(ProjectCommands, TheDefaultNamesOfSaveProjectAndOfClosingWhileRunning) {
  ProjectFixture f;
  EXPECT_EQ(project::DefaultProjectName(*f.app, ""), "ML610Q.pnq");
  EXPECT_EQ(project::DefaultProjectName(*f.app, "recurse"), "recurse.pnq");
  f.app->m_strProjectDir = "C:\\p";
  EXPECT_EQ(project::DefaultProjectName(*f.app, "recurse"), "C:\\p\\recurse.PNQ");
  EXPECT_EQ(project::DefaultRunningProjectPath(*f.app), f.path("default.pnq"));
}

namespace {

void AddRecentList(ProjectFixture& f) {
  f.app->m_pRecentFileList = std::make_unique<CRecentFileList>(0, "Recent File List", "File%d", 4);
}

}  // namespace

// Saving as asks nothing, so the single box at the end comes from opening. The name is typed as
// "r", and the setting and the recent list must both hold it with the extension added.
TEST(ProjectCommands, SaveAsThenOpenThroughTheFileDialogs) {
  ProjectFixture f;
  AddRecentList(f);
  f.app->m_strMacroDir = "macros";
  f.ui.QueueFileAnswer(f.path("r"));
  project::SaveProjectAsCommand(*f.app);
  EXPECT_EQ(ReadSetting(*f.app, TextSetting::ProjectFile), f.path("r.pnq").c_str());
  EXPECT_EQ((*f.app->m_pRecentFileList)[0], f.path("r.pnq").c_str());

  // Changed after the save so that only a real read of the file can bring "macros" back.
  f.app->m_strMacroDir = "changed";
  f.ui.QueueAnswer(IDNO);  // 7029: the open project is not saved first
  f.ui.QueueFileAnswer(f.path("r.pnq"));
  project::OpenProjectCommand(*f.app);
  EXPECT_EQ(f.app->m_strMacroDir, "macros");
  EXPECT_EQ(f.boxTexts(), std::vector<std::string>{"Save current settings to project file?"});
}

// The old two bytes survive because the failure hits the first write, and one box reports it. The
// recent list is updated only after a successful save, so its first entry is still empty.
TEST(ProjectCommands, AFailedSaveLeavesProjectFileAndTheRecentListAlone) {
  ProjectFixture f;
  AddRecentList(f);
  WriteSetting(*f.app, TextSetting::ProjectFile, f.path("p.pnq").c_str());
  f.write("p.pnq", {9, 9});
  ScopedSaveFaults faults(1, ENOSPC, false);
  project::SaveProjectCommand(*f.app);
  EXPECT_EQ(f.bytes("p.pnq"), (std::vector<BYTE>{9, 9}));
  EXPECT_EQ((*f.app->m_pRecentFileList)[0], "");
  EXPECT_EQ(f.ui.Boxes().size(), 1u);
}

// The return value says whether the start goes on, which is not the same as whether the file was
// read: after No the start continues without a project, while Yes to the question about another
// debugger's file ends it.
TEST(ProjectCommands, TheStartUpReadUsesTheResultAsTheCallersTableSays) {
  struct Case {
    const char* name;
    const char* product;
    std::vector<int> answers;
    bool startGoesOn;
    bool openDialogShown;
    bool projectFileSet;
  } cases[] = {
      {"read", "VEXO", {}, true, false, true},
      {"refused: the Open project command runs", "VEXO", {IDNO}, true, true, false},
      {"another debugger's", "OTHER", {IDNO}, true, true, false},
      {"another debugger's, Yes", "OTHER", {IDYES}, false, false, false},
  };
  for (const Case& c : cases) {
    ProjectFixture f;
    AddRecentList(f);
    // Only the second case gets a chip other than the fixture's ML610Q. The OTHER cases keep the
    // right chip, so the product name alone causes their question.
    const std::string chip = std::string(c.name) == "read" || c.product == std::string("OTHER") ? "ML610Q" : "ML620";
    f.write("s.pnq", FileBuilder().header(4, 3, c.product, chip, 0x0250).file);
    f.app->m_strProjectFile = f.path("s.pnq").c_str();
    for (int a : c.answers) f.ui.QueueAnswer(a);
    // The Open project command that follows a No needs an answer of its own; cancelling it leaves
    // the ProjectFile setting empty.
    if (c.openDialogShown) f.ui.QueueFileAnswer("");
    EXPECT_EQ(project::ReadProjectAtStart(*f.app), c.startGoesOn) << c.name;
    bool dialog = false;
    // The dialog is recognised by its event in the interface's log, whose text begins with "file".
    for (const std::string& e : f.ui.Events()) dialog = dialog || e.rfind("file", 0) == 0;
    EXPECT_EQ(dialog, c.openDialogShown) << c.name;
    EXPECT_EQ(!ReadSetting(*f.app, TextSetting::ProjectFile).IsEmpty(), c.projectFileSet) << c.name;
  }
}

// Here the path comes from the saved setting and not from m_strProjectFile, and bit 0x08 of the
// flags decides whether it is read. The first byte of record 11 is the flag checked below, so it
// turns 1 only if the file was read. The start goes on either way.
TEST(ProjectCommands, ReloadProjectReadsTheProfilesFileOnlyWhenAsked) {
  for (DWORD flags : {0x00u, 0x08u}) {
    ProjectFixture f;
    f.write("k.pnq", FileBuilder().header(0x0250).record(11, {1, 0, 0, 0, 0, 0, 0, 0}).file);
    WriteSetting(*f.app, TextSetting::ProjectFile, f.path("k.pnq").c_str());
    f.app->m_dwProjectFlags = flags;
    EXPECT_TRUE(project::ReadProjectAtStart(*f.app));
    EXPECT_EQ(f.app->m_bDirsFollowProject, flags ? 1 : 0);
  }
}

// While the target runs the project is written at once, to the open file or else to default.pnq,
// and that path becomes the ProjectFile setting.
TEST(ProjectCommands, ClosingWhileRunningWritesTheProjectWithoutAQuestion) {
  struct Case {
    const char* name;
    bool projectOpen;
    const char* written;
  } cases[] = {
      {"no project open", false, "default.pnq"},
      {"a project open", true, "open.pnq"},
  };
  for (const Case& c : cases) {
    ProjectFixture f;
    f.app->m_bRunning = TRUE;
    if (c.projectOpen) {
      f.app->m_bProjectCurrent = TRUE;
      WriteSetting(*f.app, TextSetting::ProjectFile, f.path("open.pnq").c_str());
    }
    EXPECT_TRUE(project::SaveProjectAtClose(*f.app)) << c.name;
    EXPECT_TRUE(std::filesystem::exists(f.path(c.written))) << c.name;
    EXPECT_EQ(ReadSetting(*f.app, TextSetting::ProjectFile), f.path(c.written).c_str()) << c.name;
    EXPECT_TRUE(f.ui.Boxes().empty()) << c.name;
  }
  ProjectFixture f;
  f.app->m_bRunning = TRUE;
  ScopedSaveFaults faults(1, EIO, false);
  EXPECT_FALSE(project::SaveProjectAtClose(*f.app)) << "a failed write cancels the closing";
}

// Bit 0x10 of the flags turns the question on, and running without windows suppresses it even
// then. The debug mode has no influence.
TEST(ProjectCommands, ClosingStoppedAsksWithSaveProjectAtExitInEveryDebugModeButNotWithoutWindows) {
  struct Case {
    const char* name;
    DWORD flags;
    int debugMode;
    bool windowless;
    size_t boxes;
  } cases[] = {
      {"normal debug mode", 0x10, 0, false, 1},
      {"Save project on exit off", 0x00, 0, false, 0},
      {"the on-chip interface mode's menus", 0x10, 1, false, 1},
      {"without windows", 0x10, 0, true, 0},
  };
  for (const Case& c : cases) {
    ProjectFixture f;
    f.app->m_dwProjectFlags = c.flags;
    f.app->m_nDebugMode = c.debugMode;
    f.app->m_bWindowless = c.windowless;
    // With Cancel as the answer the closing is refused exactly in the cases that ask, so the
    // expected result follows from the number of boxes.
    if (c.boxes) f.ui.QueueAnswer(IDCANCEL);
    EXPECT_EQ(project::SaveProjectAtClose(*f.app), c.boxes == 0) << c.name;
    EXPECT_EQ(f.ui.Boxes().size(), c.boxes) << c.name;
  }
  // Yes with the open project, whose write fails: the window stays open.
  ProjectFixture f;
  f.app->m_dwProjectFlags = 0x10;
  f.app->m_bProjectCurrent = TRUE;
  WriteSetting(*f.app, TextSetting::ProjectFile, f.path("open.pnq").c_str());
  f.write("open.pnq", {9, 9});
  f.ui.QueueAnswer(IDYES);
  ScopedSaveFaults faults(1, EIO, false);
  EXPECT_FALSE(project::SaveProjectAtClose(*f.app));
  EXPECT_EQ(f.bytes("open.pnq"), (std::vector<BYTE>{9, 9}));
}
