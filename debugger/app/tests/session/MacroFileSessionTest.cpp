// A script's file commands on the simulator: LOD loads a program below the script's
// folder with its debug information, and SAVELOG of "%LOADFILE%" writes the log beside it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "AppFixture.h"
#include "../SessionFolder.h"
#include "app/VexoApp.h"
#include "target/AnlyExpVexo.h"

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Vexo started on the simulator in the program folder, ended in order whatever the test did.
struct SimulatorVexo {
  AppFixture f;
  CVexoApp* app = nullptr;
  explicit SimulatorVexo(const fs::path& folder) {
    f.app.reset();
    auto vexo = std::make_unique<CVexoApp>(std::vector<std::string>{"/NTD"});
    vexo->m_strProgramFolder = folder.string() + "/";
    app = vexo.get();
    f.app = std::move(vexo);
  }
  ~SimulatorVexo() {
    if (app->m_pMainWnd) app->m_pMainWnd->DestroyWindow();
    AfxPumpPostedMessages();
    app->ExitInstance();
  }
};

}  // namespace

TEST(MacroFileSession, LodLoadsBelowTheScriptsFolderAndSavelogWritesBesideTheProgram) {
  const fs::path folder = std::getenv("VEXO_SIM_TEST_FOLDER");
  SessionFolder session(folder, 4);
  const fs::path scripts = folder / "macro-files";
  fs::remove_all(scripts);
  fs::create_directories(scripts / "bin");
  fs::copy_file(VEXO_ABS_PROGRAM, scripts / "bin" / "prog.abs");
  std::ofstream(scripts / "files.mcr") << "LOD bin\\prog\nSAVELOG %LOADFILE%\nECHO \"more\"\nSAVELOG %LOADFILE% /AP\n";
  {
    SimulatorVexo vexo(folder);
    ASSERT_TRUE(vexo.app->InitInstance());
    CMainFrame& frame = *vexo.app->GetMainFrame();
    EXPECT_EQ(frame.RunMacro((scripts / "files.mcr").c_str()), 1);
    EXPECT_EQ(frame.m_nLoadResult, 1);
    EXPECT_EQ(g_strProgramPath.str(), (scripts / "bin" / "prog.abs").string());
    EXPECT_TRUE(g_pAnlyExp->ExpAddress("START", 0)) << "the symbols came with the code";
    const std::string first = "\r\n> LOD bin\\prog\r\n> SAVELOG %LOADFILE%";
    EXPECT_EQ(readFile(scripts / "bin" / "prog.log"), first + first + "\r\n> more\r\n> SAVELOG %LOADFILE% /AP");
  }
  fs::remove_all(scripts);
}
