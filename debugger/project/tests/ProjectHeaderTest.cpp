/*
 * Drives whole project reads through ProjectFixture and checks how the header decides whether the
 * rest of the file is taken. FileBuilder makes the bytes, QueueAnswer supplies the replies to
 * message boxes before the read begins, and the result and the boxes shown are compared
 * afterwards. A result of 1 means the file was read, 0 that it was refused, and -1 that it was
 * left to another program, whether or not that program could be started. The last two tests
 * register such a program in the RegistryStore first.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>

#include "ProjectFileFixture.h"
#include "platform/RegistryStore.h"
#include "platform/ui/UiService.h"

namespace {

// One header against one application state: family to version go into the file, appClass and
// unmatchedDebugmode into the application. The answers are in the order in which the boxes appear.
struct HeaderCase {
  const char* name;
  BYTE family, cls;
  const char* product;
  const char* chip;
  WORD version;
  BYTE appClass;
  BOOL unmatchedDebugmode;
  // Passed as the second argument of the read: with 0 another product is refused at once, with 1
  // the user is asked.
  int allowOther;
  std::vector<int> answers;
  int result;
  std::vector<std::string> messages;  // the first line of each box, in order
};

// Without a line break find_first_of gives npos, and substr then returns the whole text.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find_first_of("\r\n")); }

}  // namespace

TEST(ProjectHeader, EveryDifferenceOfTheHeaderAsksOrRefusesInItsOrder) {
  const std::string mismatch = "Mismatch between target chip and project file.";
  // Classes 2 and 3 accept each other, after a question if unmatchedDebugmode is set, while 3 on 4
  // and 1 on 2 are refused outright. Agreeing to an unsupported class does not end the checks: 7
  // passes on application class 3 but is then refused on 4.
  const HeaderCase cases[] = {
      {"the application's own", 4, 3, "VEXO", "ML610Q", 0x0250, 3, 1, 0, {}, 1, {}},
      {"product in any case", 4, 3, "vExO", "ML610Q", 0x0250, 3, 1, 0, {}, 1, {}},
      {"no product, no chip", 4, 3, "", "", 0x0250, 3, 1, 0, {}, 1, {}},
      {"family 7, OK", 7, 3, "VEXO", "ML610Q", 0x0250, 3, 1, 0, {IDOK}, 1,
       {"Project file is for unsupported model or family."}},
      {"family 7, Cancel", 7, 3, "VEXO", "ML610Q", 0x0250, 3, 1, 0, {IDCANCEL}, 0,
       {"Project file is for unsupported model or family."}},
      {"class 0, Cancel", 4, 0, "VEXO", "ML610Q", 0x0250, 3, 1, 0, {IDCANCEL}, 0,
       {"Project file for unsupported emulator."}},
      {"class 7, OK", 4, 7, "VEXO", "ML610Q", 0x0250, 3, 1, 0, {IDOK}, 1, {"Project file for unsupported emulator."}},
      {"class 7, OK, on the simulator's class", 4, 7, "VEXO", "ML610Q", 0x0250, 4, 1, 0, {IDOK}, 0,
       {"Project file for unsupported emulator.", "PRJ file is for different emulator."}},
      {"simulator file on the on-chip emulator", 4, 3, "VEXO", "ML610Q", 0x0250, 4, 1, 0, {}, 0,
       {"PRJ file is for different emulator."}},
      {"class 1 on class 2", 4, 1, "VEXO", "ML610Q", 0x0250, 2, 1, 0, {}, 0, {"PRJ file is for different emulator."}},
      {"class 2 on 3, asked, No", 4, 2, "VEXO", "ML610Q", 0x0250, 3, 1, 0, {IDNO}, 0, {"Mismatch the Target ICE."}},
      {"class 3 on 2, asked, Yes", 4, 3, "VEXO", "ML610Q", 0x0250, 2, 1, 0, {IDYES}, 1, {"Mismatch the Target ICE."}},
      {"class 2 on 3, not asked", 4, 2, "VEXO", "ML610Q", 0x0250, 3, 0, 0, {}, 1, {}},
      {"another product", 4, 3, "OTHER", "ML610Q", 0x0250, 3, 1, 0, {}, 0,
       {"Different debugger or simulator for project file."}},
      {"another product from the command line, No", 4, 3, "OTHER", "ML610Q", 0x0250, 3, 1, 1, {IDNO}, 0,
       {"Different debugger or simulator for project file."}},
      {"another product from the command line, Yes, not registered", 4, 3, "OTHER", "ML610Q", 0x0250, 3, 1, 1,
       {IDYES}, -1,
       {"Different debugger or simulator for project file.", "Debugger or simulator creating this project file not found."}},
      {"a product that is no plain name", 4, 3, "../x", "ML610Q", 0x0250, 3, 1, 1, {IDYES}, -1,
       {"Different debugger or simulator for project file.", "Debugger or simulator creating this project file not found."}},
      {"another chip, No", 4, 3, "VEXO", "ML620", 0x0250, 3, 1, 0, {IDNO}, 0, {mismatch}},
      {"another chip, Yes", 4, 3, "VEXO", "ML620", 0x0250, 3, 1, 0, {IDYES}, 1, {mismatch}},
      {"a later version", 4, 3, "VEXO", "ML610Q", 0x0251, 3, 1, 0, {}, 0, {"Wrong version of project file"}},
  };
  for (const HeaderCase& c : cases) {
    // A new fixture for each case keeps the boxes and answers of one out of the next.
    ProjectFixture f;
    f.app->m_nTargetClass = c.appClass;
    f.app->m_bUnmatchedDebugmode = c.unmatchedDebugmode;
    for (int answer : c.answers) f.ui.QueueAnswer(answer);
    const int result = f.readProject(FileBuilder().header(c.family, c.cls, c.product, c.chip, c.version).file, c.allowOther);
    EXPECT_EQ(result, c.result) << c.name;
    std::vector<std::string> lines;
    for (const std::string& text : f.boxTexts()) lines.push_back(FirstLine(text));
    EXPECT_EQ(lines, c.messages) << c.name;
    EXPECT_EQ(f.app->m_bProjectCurrent, c.result == 1) << c.name;
  }
}

TEST(ProjectHeader, TheChipQuestionNamesBothChips) {
  ProjectFixture f;
  f.ui.QueueAnswer(IDYES);
  f.readProject(FileBuilder().header(4, 3, "VEXO", "ML620", 0x0250).file);
  ASSERT_EQ(f.ui.Boxes().size(), 1u);
  EXPECT_EQ(f.ui.Boxes()[0].text,
            "Mismatch between target chip and project file.\r\nContinue?\n  Project  : ML620\n  Emulator : ML610Q");
}

TEST(ProjectHeader, AFileWithoutAHeaderIsReadUncheckedAsTheOldestKind) {
  ProjectFixture f;
  f.app->m_nTargetClass = 5;
  FileBuilder b;
  // Without a header there is nothing to compare class 5 with, so no box may appear, and the read
  // must still go on to this record.
  b.record(11, {1, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(f.readProject(b.file), 1);
  EXPECT_TRUE(f.ui.Boxes().empty());
  EXPECT_TRUE(f.app->m_bDirsFollowProject);
}

TEST(ProjectHeader, WhileAMacroRunsTheQuestionsTakeTheirDefaultAndGoToTheLog) {
  ProjectFixture f;
  f.app->m_bMacroRunning = TRUE;
  f.app->m_nTargetClass = 2;
  // The family and the chip both differ, which would ask otherwise. No answer is queued, so the
  // result 1 shows that the defaults go on with the read.
  EXPECT_EQ(f.readProject(FileBuilder().header(7, 3, "VEXO", "ML620", 0x0250).file), 1);
  EXPECT_TRUE(f.ui.Boxes().empty());
}

// The program runs on its own, no child of the debugger: it hands its arguments over a
// pipe, whose reader waits for the writer however long it takes to start.
TEST(ProjectHeader, YesStartsTheRegisteredDebuggerWithTheProjectFileAlone) {
  ProjectFixture f;
  const std::string program = f.path("other-debugger");
  {
    // The block closes the stream, so the script is complete on disk before anything runs it.
    std::ofstream script(program);
    script << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args\"\n";
  }
  ASSERT_EQ(::chmod(program.c_str(), 0755), 0);
  const std::string args = program + ".args";
  // The pipe must exist before the program starts. Otherwise the script's redirection would create
  // an ordinary file, and the test could look for it too early.
  ASSERT_EQ(::mkfifo(args.c_str(), 0600), 0);
  std::filesystem::create_directories(std::filesystem::path(platform::RegistryStore::currentUserPath()).parent_path());
  // The key ends in the product name of the header, so a file from OTHER leads to this value.
  ASSERT_TRUE(platform::RegistryStore::currentUser().writeValue("TezDebugSystem\\OTHER", "Program", program));
  f.ui.QueueAnswer(IDYES);
  const std::vector<BYTE> file = FileBuilder().header(4, 3, "OTHER", "ML610Q", 0x0250).file;
  EXPECT_EQ(f.readProject(file, 1), -1);
  ASSERT_EQ(f.ui.Boxes().size(), 1u) << "the question only: the program started";
  // The script prints one line for each argument, so a single line proves that the project's path
  // was the only one.
  EXPECT_EQ(f.read("other-debugger.args"), f.path("in.pnq") + "\n");
  // waitpid gives -1 when the process has no children. A child would give 0 while it runs, or its
  // process number once it has ended.
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1) << "nothing left for the debugger to reap";
  EXPECT_FALSE(f.app->m_bProjectCurrent);
}

TEST(ProjectHeader, ARegisteredDebuggerThatDoesNotStartIsReported) {
  ProjectFixture f;
  std::filesystem::create_directories(std::filesystem::path(platform::RegistryStore::currentUserPath()).parent_path());
  // A registered path with no file behind it ends like a missing registration: the question, then
  // a second box, and -1.
  ASSERT_TRUE(platform::RegistryStore::currentUser().writeValue("TezDebugSystem\\OTHER", "Program",
                                                                f.path("no-such-debugger")));
  f.ui.QueueAnswer(IDYES);
  EXPECT_EQ(f.readProject(FileBuilder().header(4, 3, "OTHER", "ML610Q", 0x0250).file, 1), -1);
  ASSERT_EQ(f.ui.Boxes().size(), 2u);
  EXPECT_EQ(f.ui.Boxes()[1].text, "Debugger or simulator creating this project file not found.");
}
