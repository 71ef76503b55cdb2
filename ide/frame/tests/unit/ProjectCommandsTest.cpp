// The project's life from the frame's commands and from the command line: new, open, the
// save question, the hand-over of another program's file, and the failures of a start.
#include <sys/stat.h>

#include <cstdio>

#include "OstraFixture.h"
#include "PidBytes.h"
#include "editors/OstraDocuments.h"
#include "frame/OstraIds.h"

namespace ids = ostra::ids;

namespace {

struct ProjectCommandsTest : OstraFixture {
  ProjectCommandsTest() { setToolFolders(); }
};

TEST_F(ProjectCommandsTest, ANewProjectsNameMayHoldNoBlank) {
  ASSERT_TRUE(start());
  ui->QueueFileAnswer(dir.file("my app.pid"));
  frame().CreateProject("M610");
  EXPECT_EQ(boxTexts(), std::vector<std::string>{"Failed to save project file"});
  EXPECT_TRUE(project().m_strProjectPath.IsEmpty());

  ui->QueueFileAnswer(dir.file("my_app.v2"));
  frame().CreateProject("M610");
  EXPECT_EQ(boxTexts().size(), 1u);
  EXPECT_EQ(project().m_strProjectPath.str(), dir.file("my_app.v2"));
  EXPECT_EQ(project().m_ccQezSets.Find("_default")->mcuName.str(), "M610");
  EXPECT_TRUE(std::filesystem::exists(dir.file("my_app.v2")));
  EXPECT_EQ(frame().TreeBar().RootTitle().str(), "my_app");
  EXPECT_EQ(registry().readValue("Software\\Vorne\\Ostra\\Settings", "Recent Target MCU").value_or(""), "M610");
}

TEST_F(ProjectCommandsTest, OpeningTheOpenProjectDoesNothing) {
  ASSERT_TRUE(start());
  openProject("app.pid", {"main.c"});
  project().m_bProjectModified = true;
  EXPECT_TRUE(frame().OpenProject(dir.file("APP.PID").c_str()));
  EXPECT_TRUE(ui->Boxes().empty());
  EXPECT_TRUE(project().m_bProjectModified);
}

TEST_F(ProjectCommandsTest, NoToTheSaveQuestionReplacesTheProjectUnsaved) {
  ASSERT_TRUE(start());
  openProject("first.pid", {"main.c"});
  const std::string saved = dir.read("first.pid");
  ui->QueueFileAnswer(touch("extra.c"));
  ASSERT_TRUE(frame().TreeBar().AddFilesDialog());
  ASSERT_TRUE(project().m_bProjectModified);
  // The second project, made while the first is open.
  {
    ostra::OstraProject made(ostra::OstraSettings(registry(), J5_BIN_DIR), app->Host());
    ASSERT_TRUE(made.WriteProjectFile(dir.file("second.pid")));
  }
  ui->QueueAnswer(IDNO);
  ASSERT_TRUE(frame().OpenProject(dir.file("second.pid").c_str()));
  ASSERT_EQ(boxTexts(), std::vector<std::string>{"Save current project?"});
  EXPECT_EQ(ui->Boxes()[0].type & (MB_TYPEMASK | MB_ICONMASK), MB_YESNOCANCEL | MB_ICONQUESTION);
  EXPECT_EQ(dir.read("first.pid"), saved);
  EXPECT_EQ(project().m_strProjectPath.str(), dir.file("second.pid"));
  EXPECT_TRUE(project().m_files.m_mapSrcFiles.IsEmpty());
  EXPECT_EQ(frame().TreeBar().RootTitle().str(), "second");

  // Cancel keeps the project as it is.
  ui->QueueFileAnswer(dir.file("extra.c"));
  ASSERT_TRUE(frame().TreeBar().AddFilesDialog());
  ui->QueueAnswer(IDCANCEL);
  frame().RunCommand(ids::kFileCloseProject);
  EXPECT_EQ(project().m_strProjectPath.str(), dir.file("second.pid"));
}

TEST_F(ProjectCommandsTest, AnotherProgramsProjectOnTheCommandLineGoesToItAndEndsTheStart) {
  std::filesystem::create_directories(dir.path / "bin");
  const std::string program = dir.write("bin/Vexo", "#!/bin/sh\n");
  ::chmod(program.c_str(), 0755);
  registry().writeValue("Software\\Vorne\\Vexo", "ExePath", dir.file("bin"));
  const Bytes file = record(1, Fields().bstr("Vexo").byte(4).byte(0).bstr("x").word(0x0170));
  const std::string path = dir.write("debug.pnq", std::string(file.begin(), file.end()));
  app = std::make_unique<COstraApp>(std::vector<std::string>{path});
  std::vector<std::vector<std::string>> started;
  app->Host().m_startProgram = [&](const std::vector<std::string>& args) {
    started.push_back(args);
    return true;
  };
  EXPECT_FALSE(app->InitInstance());
  EXPECT_EQ(started, (std::vector<std::vector<std::string>>{{program, path}}));
  EXPECT_TRUE(ui->Boxes().empty());
}

TEST_F(ProjectCommandsTest, AProjectThatCannotBeReadLeavesAnEmptyProjectAndAWorkingWindow) {
  const std::string path = dir.write("broken.pid", "not a project file");
  ASSERT_TRUE(start({path}));
  const std::vector<std::string> texts = boxTexts();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back(), "Failed to read in existing project file.\nProcessing terminated.");
  EXPECT_TRUE(project().m_strProjectPath.IsEmpty());
  EXPECT_TRUE(project().m_ccQezSets.Find("_default"));
  EXPECT_TRUE(enabled(ids::kFileNew));
  EXPECT_TRUE(enabled(ids::kFileOpen));
  EXPECT_FALSE(enabled(ids::kProjectBuild));
}

TEST_F(ProjectCommandsTest, AStartWithoutAToolFolderAsksForTheFoldersOnce) {
  registry().writeValue("Software\\Vorne\\Dolvo", "ExePath", J5_BIN_DIR);
  registry().writeValue("Software\\Vorne\\Tarn", "ExePath", "");
  ui->QueueDialogAnswer(IDCANCEL);
  ASSERT_TRUE(start());
  EXPECT_EQ(ui->Events(), (std::vector<std::string>{"dialog 187 System path"}));
  EXPECT_EQ(registry().readValue("Software\\Vorne\\Tarn", "ExePath").value_or("?"), "") << "Cancel writes nothing";
  stop();

  ASSERT_TRUE(start());
  // OK writes all six: the stored folder as it was, the others as shown.
  EXPECT_EQ(registry().readValue("Software\\Vorne\\Dolvo", "ExePath").value_or(""), J5_BIN_DIR);
  EXPECT_EQ(registry().readValue("Software\\Vorne\\Tarn", "ExePath").value_or(""), app->Settings().ToolBaseFolder() + "/bin");
  EXPECT_EQ(registry().readValue("Software\\Vorne\\Dolvo", "LibPath").value_or(""), app->Settings().ToolBaseFolder() + "/lib");
  EXPECT_TRUE(ui->Boxes().empty());
}

TEST_F(ProjectCommandsTest, AFailedSaveOfTheProjectIsReportedOnceAndKeepsItsMark) {
  ASSERT_TRUE(start());
  openProject("app.pid", {"main.c"});
  const std::string saved = dir.read("app.pid");
  project().m_bProjectModified = true;
  project().m_writeBytes = [](std::FILE*, const std::vector<std::uint8_t>&) { return false; };
  frame().RunCommand(ids::kFileSaveProject);
  EXPECT_EQ(boxTexts(), std::vector<std::string>{"Failed to save project file"});
  EXPECT_TRUE(project().m_bProjectModified);
  EXPECT_EQ(dir.read("app.pid"), saved);
  // The question at the close reports it once too, and the project stays.
  ui->QueueAnswer(IDYES);
  frame().RunCommand(ids::kFileCloseProject);
  EXPECT_EQ(boxTexts().size(), 3u);
  EXPECT_EQ(boxTexts().back(), "Failed to save project file");
  EXPECT_EQ(project().m_strProjectPath.str(), dir.file("app.pid"));
}

// The editor windows in the project file: written from the stack (a new document, which
// has no file, is left out), opened again in their stacking order with the top one
// active, and a file that went meanwhile marks the project changed.
TEST_F(ProjectCommandsTest, TheEditorWindowsComeBackInTheirStackingOrder) {
  ASSERT_TRUE(start());
  openProject("app.pid", {"main.c"});
  for (const char* name : {"main.c", "defs.h", "notes.txt", "gone.asm"}) {
    if (name != std::string("main.c")) touch(name, "text\n");
    ASSERT_TRUE(frame().OpenFile(dir.file(name).c_str(), FALSE)) << name;
  }
  ASSERT_TRUE(frame().OpenDocumentWindow(ostra::editors::DocKind::C, ""));
  // From the bottom up: main.c, notes.txt, gone.asm, the new document, defs.h.
  ASSERT_TRUE(frame().OpenFile(dir.file("notes.txt").c_str(), FALSE));
  ASSERT_TRUE(frame().OpenFile(dir.file("gone.asm").c_str(), FALSE));
  ASSERT_TRUE(frame().OpenFile(dir.file("defs.h").c_str(), FALSE));
  auto stack = [this] {
    std::vector<std::string> titles;
    for (CMDIChildWnd* child : frame().Children()) titles.insert(titles.begin(), child->GetWindowText().str());
    return titles;
  };
  frame().RunCommand(ids::kFileSaveProject);
  ASSERT_TRUE(ui->Boxes().empty()) << boxTexts().front();
  {
    ostra::OstraProject saved(ostra::OstraSettings(registry(), J5_BIN_DIR), app->Host());
    ASSERT_EQ(saved.ReadProjectFile(false, dir.file("app.pid")), 0);
    std::vector<std::string> paths;
    for (const ostra::OpenEditorWindow& w : saved.m_openWindows) paths.push_back(w.m_strPath.str());
    EXPECT_EQ(paths, (std::vector<std::string>{dir.file("main.c"), dir.file("notes.txt"), dir.file("gone.asm"),
                                               dir.file("defs.h")}));
  }

  frame().RunCommand(ids::kFileCloseProject);
  ASSERT_TRUE(frame().Children().empty());
  ASSERT_TRUE(frame().OpenProject(dir.file("app.pid").c_str()));
  EXPECT_EQ(stack(), (std::vector<std::string>{"main.c", "notes.txt", "gone.asm", "defs.h"}));
  ASSERT_TRUE(frame().MDIGetActive());
  EXPECT_EQ(frame().MDIGetActive()->GetWindowText().str(), "defs.h");
  EXPECT_EQ(frame().GetFocusKind(), FocusKind::HView);
  EXPECT_FALSE(project().m_bProjectModified);

  // Reopened from the command line without the file that went.
  frame().RunCommand(ids::kFileCloseProject);
  stop();
  std::filesystem::remove(dir.file("gone.asm"));
  ASSERT_TRUE(start({dir.file("app.pid")}));
  EXPECT_EQ(stack(), (std::vector<std::string>{"main.c", "notes.txt", "defs.h"}));
  EXPECT_EQ(frame().MDIGetActive()->GetWindowText().str(), "defs.h");
  EXPECT_TRUE(project().m_bProjectModified);
}

}  // namespace
