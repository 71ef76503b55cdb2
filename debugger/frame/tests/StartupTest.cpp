#include <gtest/gtest.h>

#include <fstream>

#include "AppFixture.h"
#include "frame/Startup.h"

TEST(CommandLine, ModeWordsChooseTheFrameAndEndTheScan) {
  struct Case {
    std::vector<std::string> args;
    bool special;
    int frameId;
    WORD modeWord;
    const char* projectFile;
  } cases[] = {
      {{"vosk", "x.pnq"}, true, 107, 0x1000, ""},
      {{"SELFTEST"}, true, 109, 0x4000, ""},
      {{"UdFirm"}, true, 108, 0x2000, ""},
      {{"QOVMCR"}, true, 288, 0, ""},
      {{"x.pnq", "VOSK"}, false, 104, 0, "x.pnq"},  // after a file, a mode word is ignored
  };
  for (const Case& c : cases) {
    AppFixture f;
    EXPECT_EQ(ApplyCommandLine(*f.app, c.args), c.special);
    EXPECT_EQ(f.app->m_nFrameResourceId, c.frameId);
    EXPECT_EQ(f.app->m_wModeWord, c.modeWord);
    EXPECT_EQ(f.app->m_strProjectFile, c.projectFile);
  }
}

TEST(CommandLine, SwitchesOnlyAtTheStartAndPathsKeepTheirSpelling) {
  AppFixture f;
  std::string program = f.path("Tmp/prog.abs");
  std::filesystem::create_directories(f.path("Tmp"));
  std::ofstream(program) << "x";
  // An absolute path holding "/T" is a path; the split project path is joined again.
  ASSERT_FALSE(ApplyCommandLine(*f.app, {"nopnq", "-nem", "/M=run.mcr", "/ntd", "/T\"my target.trg\"", program,
                                         "My", "Project.PNQ"}));
  EXPECT_TRUE(f.app->m_bNoProject);
  EXPECT_FALSE(f.app->m_bConfirmExit);
  EXPECT_EQ(f.app->m_strMacroFile, "run.mcr");
  EXPECT_TRUE(f.app->m_bNoTargetDialog);
  EXPECT_TRUE(f.app->m_bNoTargetCheck);
  EXPECT_EQ(f.app->m_strTargetFileArg, "my target.trg");
  EXPECT_EQ(f.app->m_strProgramFile, program);
  EXPECT_EQ(f.app->m_strProjectFile, "");  // one file argument is taken
}

// A word whose first folder exists names a path, even of a file that is not there yet; a
// word whose first folder does not exist stays a switch.
TEST(CommandLine, AWordInAnExistingFolderIsAPathNotASwitch) {
  {
    AppFixture f;
    std::filesystem::create_directories(f.path("tools"));
    ApplyCommandLine(*f.app, {f.path("tools/new.abs")});
    EXPECT_EQ(f.app->m_strProgramFile, f.path("tools/new.abs"));
    EXPECT_EQ(f.app->m_strTargetFileArg, "");
  }
  {
    AppFixture f;
    ApplyCommandLine(*f.app, {"/Tnosuchfolder/x.trg"});
    EXPECT_EQ(f.app->m_strProgramFile, "");
    EXPECT_EQ(f.app->m_strTargetFileArg, "nosuchfolder/x.trg");
  }
}

TEST(CommandLine, AProjectArgumentSwitchesTheSettingsDialogOff) {
  AppFixture f;
  ASSERT_TRUE(f.app->m_bOpenComDialog);
  ApplyCommandLine(*f.app, {"C:", "my", "work.pnq", "later.abs"});
  EXPECT_EQ(f.app->m_strProjectFile, "C: my work.pnq");
  EXPECT_FALSE(f.app->m_bOpenComDialog);
  EXPECT_EQ(f.app->m_strProgramFile, "");
}

TEST(FrameChoice, FromTheTargetKindDebugModeAndUpdateMode) {
  struct Case {
    int kind, debugMode, hwBreakLimit;
    BOOL updateMode;
    int frameBefore, expected;
  } cases[] = {
      {2, 0, 0, 0, 104, 104}, {3, 0, 0, 0, 104, 104}, {4, 0, 0, 0, 104, 279}, {5, 0, 0, 0, 104, 311},
      {7, 0, 0, 0, 104, 323}, {8, 0, 0, 0, 104, 331}, {2, 1, 0, 0, 104, 256}, {5, 1, 4, 0, 104, 287},
      {5, 1, 4, 0, 288, 288}, {4, 0, 0, 1, 104, 329}, {4, 1, 0, 1, 104, 256},
  };
  for (const Case& c : cases) {
    AppFixture f;
    f.app->m_nIceType = c.kind;
    f.app->m_nDebugMode = c.debugMode;
    f.app->m_nHwBreakLimit = c.hwBreakLimit;
    f.app->m_bUpdateMode = c.updateMode;
    f.app->m_nFrameResourceId = c.frameBefore;
    EXPECT_EQ(ChooseFrameResourceId(*f.app), c.expected) << c.kind << " " << c.debugMode;
  }
}

TEST(StartupSettings, ReadFromTheProfile) {
  AppFixture f;
  f.app->WriteProfileString("Settings", "ReloadProject", "1");
  f.app->WriteProfileString("Settings", "IceType", "4");
  f.app->WriteProfileString("Settings", "DebugMode", "1");
  f.app->WriteProfileString("Settings", "IceName", "Sim");
  ReadStartupSettings(*f.app);
  EXPECT_EQ(f.app->m_dwProjectFlags, 0x08u | 0x10u);  // SaveProjectAtExit defaults to 1
  EXPECT_EQ(f.app->m_nIceType, 4);
  EXPECT_EQ(f.app->m_nDebugMode, 1);
  EXPECT_EQ(f.app->m_strIceName, "Sim");
  EXPECT_EQ(f.app->m_nComMode, 2);
}
