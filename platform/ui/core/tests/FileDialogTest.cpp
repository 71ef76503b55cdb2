// File dialogs through the scripted service: a cancelled dialog gives no name, a name
// without extension gets the default one, and a save over an existing file asks first.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/ui/FileDialog.h"
#include "platform/ui/ScriptedUiService.h"

namespace {

// Gives one test a directory of its own. The name joins the process id and the running test's
// name, so two tests, or two runs at the same time, don't meet in one folder. It has to be created
// inside a test body, because current_test_info() is null outside a running test.
struct TempFolder {
  std::filesystem::path path;
  TempFolder() {
    path = std::filesystem::temp_directory_path() /
           ("j5-filedialog-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(path);
  }
  // Removes the folder with whatever the test put in it, also when an ASSERT leaves the test
  // early.
  ~TempFolder() { std::filesystem::remove_all(path); }
  // Builds a path inside the folder and, if make is true, also writes a one-byte file there. The
  // unnamed stream closes at the end of its statement, so the file is on disk before the path is
  // returned.
  std::string file(const std::string& name, bool make) const {
    std::string full = (path / name).string();
    if (make) std::ofstream(full) << "x";
    return full;
  }
};

}  // namespace

TEST(FileDialog, TheChosenNameIsCompletedAndKeptAsSpelled) {
  TempFolder folder;
  // chosen is what the user picks and path is what the dialog must report. With "ram" as default,
  // "v1.2/data" becomes "v1.2/data.ram": the dot before the last slash doesn't count as the start
  // of an extension.
  struct Case {
    const char* name;
    BOOL open;
    const char* defExt;
    const char* chosen;
    const char* path;
  } cases[] = {
      {"no extension gets the default", TRUE, "ABS", "Prog", "Prog.ABS"},
      {"an extension of another case stays", TRUE, "abs", "PROG.Abs", "PROG.Abs"},
      {"another extension stays", FALSE, "HEX", "prog.s", "prog.s"},
      {"no default extension", FALSE, nullptr, "prog", "prog"},
      {"a dot in a folder is no extension", FALSE, "ram", "v1.2/data", "v1.2/data.ram"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CScriptedUiService ui;
    // The answer has to be queued before DoModal, which takes it from the service. No file is
    // made, so the overwrite flag set below finds nothing to ask about.
    ui.QueueFileAnswer(folder.file(c.chosen, false));
    CFileDialog dialog(c.open, c.defExt, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "Programs|*.abs|");
    dialog.m_ofn.lpstrTitle = "Pick";
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetPathName(), folder.file(c.path, false));
    EXPECT_EQ(ui.Events(), std::vector<std::string>{"file Pick"});
  }
  CScriptedUiService ui;
  ui.QueueFileAnswer(folder.file("Data.Ram", false));
  CFileDialog dialog(TRUE, "ram");
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.GetFileName(), "Data.Ram");
  EXPECT_EQ(dialog.GetFileExt(), "Ram");
  EXPECT_EQ(dialog.GetFileTitle(), "Data");
}

TEST(FileDialog, ACancelledDialogGivesNoName) {
  CScriptedUiService ui;
  // An empty answer stands for a cancelled dialog. The suggested "old.hex" must not come back as
  // the path.
  ui.QueueFileAnswer("");
  CFileDialog dialog(FALSE, "HEX", "old.hex");
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_TRUE(dialog.GetPathName().IsEmpty());
  EXPECT_TRUE(ui.Boxes().empty());
}

TEST(FileDialog, ASaveOverAnExistingFileAsksAndNoChoosesAgain) {
  TempFolder folder;
  // The one file that really exists. Its name is also what "prog" turns into with the default
  // extension, so the first row shows that the check for an existing file uses the completed name.
  const std::string existing = folder.file("prog.hex", true);
  struct Case {
    const char* name;
    BOOL open;
    DWORD flags;
    // answers are the replies to the message boxes and chosen the successive file picks. A row
    // with IDNO needs two picks, since the dialog opens a second time: first prog.hex, then "new",
    // which ends as new.hex with no further question.
    std::vector<int> answers;
    std::vector<std::string> chosen;
    INT_PTR result;
    std::string path;
    std::size_t questions;
  } cases[] = {
      {"yes replaces", FALSE, OFN_OVERWRITEPROMPT, {IDYES}, {folder.file("prog", false)}, IDOK, existing, 1},
      {"no opens the dialog again", FALSE, OFN_OVERWRITEPROMPT, {IDNO}, {existing, folder.file("new", false)}, IDOK,
       folder.file("new.hex", false), 1},
      {"no, then cancel", FALSE, OFN_OVERWRITEPROMPT, {IDNO}, {existing, ""}, IDCANCEL, "", 1},
      {"without the flag nothing is asked", FALSE, 0, {}, {existing}, IDOK, existing, 0},
      {"an open dialog never asks", TRUE, OFN_OVERWRITEPROMPT, {}, {existing}, IDOK, existing, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CScriptedUiService ui;
    for (int answer : c.answers) ui.QueueAnswer(answer);
    for (const std::string& path : c.chosen) ui.QueueFileAnswer(path);
    CFileDialog dialog(c.open, "hex", nullptr, c.flags);
    dialog.m_ofn.lpstrTitle = "Save program";
    EXPECT_EQ(dialog.DoModal(), c.result);
    EXPECT_EQ(dialog.GetPathName(), c.path);
    // Has to be an ASSERT: with too few boxes, reading Boxes()[0] below would go past the end of
    // the list.
    ASSERT_EQ(ui.Boxes().size(), c.questions);
    if (c.questions) {
      // The question gives the file name without its folder, and the box takes its caption from
      // the dialog's title.
      EXPECT_EQ(ui.Boxes()[0].text, "prog.hex already exists.\nDo you want to replace it?");
      EXPECT_EQ(ui.Boxes()[0].caption, "Save program");
    }
  }
}
