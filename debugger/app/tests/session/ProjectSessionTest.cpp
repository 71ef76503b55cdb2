// A project saved in one session and given to the next on its command line: the program
// built by the chain, its breakpoints, a changed memory map, the folders and the fonts come
// back (the main window's place needs the screen: the smoke test's).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "../SessionApp.h"
#include "platform/ui/RecentFileList.h"
#include "shell/VexoProfile.h"
#include "target/ExecutionCommand.h"
#include "target/MemoryMaps.h"
#include "target/TargetResources.h"

namespace {

namespace fs = std::filesystem;

constexpr UINT kLoadProgram = 32773, kSaveProjectAs = 32771;

struct ProjectSession {
  AppFixture f;
  SessionFolder folder;
  CVexoApp* app = nullptr;
  explicit ProjectSession(std::vector<std::string> args)
      : folder(std::getenv("VEXO_SIM_TEST_FOLDER"), 4, true, true, "M610"),
        app(MakeSessionApp(f, folder.folder, std::move(args))) {}
  ~ProjectSession() { EndSessionApp(app); }
  CMainFrame& frame() { return *app->GetMainFrame(); }
  std::vector<std::string> boxTexts() const {
    std::vector<std::string> texts;
    for (const auto& box : f.ui.Boxes()) texts.push_back(box.text);
    return texts;
  }
};


bool HoldsNaRange(DWORD first, DWORD last) {
  for (POSITION pos = g_pCodeMemMap->GetHeadPosition(); pos;) {
    const CCodeMemMapNode& n = g_pCodeMemMap->GetNext(pos);
    if (n.start.GetLinear() == first && n.end.GetLinear() == last) return n.attribute == MAP_NA;
  }
  return false;
}

}  // namespace

TEST(ProjectSession, ASavedProjectGivenOnTheCommandLineBringsTheSessionBack) {
  const fs::path project = fs::path(std::getenv("VEXO_SIM_TEST_FOLDER")) / "r.pnq";
  {
    ProjectSession s({"/NTD"});
    ASSERT_TRUE(s.app->InitInstance()) << testing::PrintToString(s.boxTexts());
    const fs::path program = s.folder.folder / "recurse.abs";
    fs::copy_file(VEXO_RECURSE_PROGRAM, program, fs::copy_options::overwrite_existing);
    // Its source beside it, as the tool chain left it: the load opens its window.
    fs::copy_file(fs::path(VEXO_RECURSE_PROGRAM).replace_extension(".c"), s.folder.folder / "recurse.c",
                  fs::copy_options::overwrite_existing);
    s.f.ui.QueueFileAnswer(program.string());
    ASSERT_TRUE(s.frame().RunCommand(kLoadProgram));
    ASSERT_EQ(s.frame().m_nLoadResult, 1) << testing::PrintToString(s.boxTexts());
    const BYTE none[4] = {};
    for (DWORD at : {DWORD{0x0400}, DWORD{0x0480}})
      CExecutionCommand::GetPermBrkPoint()->SetAt(CPermBrkPointNode(CCodeAddress(at), none, 2, 1, 0));
    // A map changed as the map settings change it: on the target too.
    g_pCodeMemMap->SetRange(CCodeMemMapNode(CCodeAddress(0x7000), CCodeAddress(0x7FFF), MAP_NA));
    g_pCodeMemMap->WriteToTarget();
    ASSERT_TRUE(g_pCodeMemMap->m_Command.IsOk());
    std::strcpy(s.app->m_Fonts[0].lfFaceName, "Project Face");
    s.app->m_strMacroDir = "macros";

    s.f.ui.QueueFileAnswer(project.string());
    ASSERT_TRUE(s.frame().RunCommand(kSaveProjectAs));
    EXPECT_EQ(ReadSetting(*s.app, TextSetting::ProjectFile), project.string());
    ASSERT_GE(s.app->m_pRecentFileList->GetSize(), 1);
    EXPECT_EQ((*s.app->m_pRecentFileList)[0], project.string().c_str());
    EXPECT_TRUE(s.boxTexts().empty()) << testing::PrintToString(s.boxTexts());
  }
  {
    ProjectSession s({"/NTD", project.string()});
    ASSERT_TRUE(s.app->InitInstance()) << testing::PrintToString(s.boxTexts());
    EXPECT_EQ(s.frame().m_nLoadResult, 1) << "the program is loaded again";
    EXPECT_EQ(g_strProgramName, "recurse");
    std::vector<DWORD> breakpoints;
    for (POSITION pos = CExecutionCommand::GetPermBrkPoint()->GetHeadPosition(); pos;)
      breakpoints.push_back(CExecutionCommand::GetPermBrkPoint()->GetNext(pos).m_Address.GetLinear());
    EXPECT_EQ(breakpoints, (std::vector<DWORD>{0x0400, 0x0480}));
    EXPECT_TRUE(HoldsNaRange(0x7000, 0x7FFF)) << "the changed map is back";
    EXPECT_STREQ(s.app->m_Fonts[0].lfFaceName, "Project Face");
    EXPECT_EQ(s.app->m_strMacroDir, "macros");
    EXPECT_EQ(ReadSetting(*s.app, TextSetting::ProjectFile), project.string());
    EXPECT_TRUE(s.boxTexts().empty()) << testing::PrintToString(s.boxTexts());
  }
  {
    // Another program named on the command line while the last project is read again at
    // start: the named program stands, the project's is not loaded over it, and the
    // source windows are left to the project's read (no search for call.c, which is not
    // there).
    const fs::path other = fs::path(std::getenv("VEXO_SIM_TEST_FOLDER")) / "other" / "call.abs";
    fs::create_directories(other.parent_path());
    fs::copy_file(VEXO_CALL_PROGRAM, other, fs::copy_options::overwrite_existing);
    ProjectSession s({"/NTD", other.string()});
    std::ofstream(s.folder.folder / "vexo.ini", std::ios::app) << "ReloadProject=1\nProjectFile=" << project.string()
                                                             << "\n";
    ASSERT_TRUE(s.app->InitInstance()) << testing::PrintToString(s.boxTexts());
    EXPECT_EQ(s.frame().m_nLoadResult, 1);
    EXPECT_EQ(g_strProgramName, "call");
    for (const std::string& text : s.boxTexts())
      EXPECT_EQ(text.find("Source code file not found"), std::string::npos) << text;
    EXPECT_FALSE(s.app->m_bProgramLoaded || s.app->m_bProgramFromOutside);
    fs::remove_all(other.parent_path());
  }
  // The program and the project outlive the first session's folder.
  fs::remove(project);
  fs::remove(project.parent_path() / "recurse.abs");
  fs::remove(project.parent_path() / "recurse.c");
}

// Closing with a project open and "Save project on exit" on: the exit question, then
// "Save current settings to project file?", whose answer alone decides whether the open
// project is rewritten and whether Vexo closes.
TEST(ProjectSession, ClosingAsksBeforeItRewritesTheOpenProject) {
  struct Case {
    int answer;
    bool closes;
    bool rewritten;
  } cases[] = {{IDNO, true, false}, {IDYES, true, true}, {IDCANCEL, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    ProjectSession s({"/NTD"});
    ASSERT_TRUE(s.app->InitInstance()) << testing::PrintToString(s.boxTexts());
    ASSERT_TRUE(s.app->m_dwProjectFlags & 0x10) << "on by default";
    const fs::path project = s.folder.folder / "open.pnq";
    s.f.ui.QueueFileAnswer(project.string());
    ASSERT_TRUE(s.frame().RunCommand(kSaveProjectAs));
    ASSERT_TRUE(s.app->m_bProjectCurrent);
    std::ifstream in(project, std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    s.app->m_strMacroDir = "changed since";

    s.f.ui.QueueAnswer(IDOK);
    s.f.ui.QueueAnswer(c.answer);
    s.frame().SendMessage(WM_CLOSE);
    EXPECT_EQ(s.boxTexts(), (std::vector<std::string>{"Terminate Vexo debugger?", "Save current settings to project file?"}));
    EXPECT_EQ(!s.frame().IsWindow(), c.closes);
    std::ifstream again(project, std::ios::binary);
    const std::string now((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>());
    EXPECT_EQ(now != saved, c.rewritten);
  }
}
