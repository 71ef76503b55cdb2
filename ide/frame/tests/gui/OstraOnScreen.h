// Ostra on the screen for a smoke test: a private folder with the per-user store naming the
// tools of the build tree and the test chips' folder, the English resources, the scripted
// user-interface service on the real toolkit, and projects made by ostra-pid in the folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "frame/MainFrame.h"
#include "frame/OstraApp.h"
#include "platform/RegistryStore.h"
#include "platform/ui/ScriptedUiService.h"
#include "platform/ui/ToolkitTesting.h"
#include "platform/ui/WxBackend.h"
#include "resources/OstraResourceSet.h"

struct OstraOnScreen : ::testing::Test {
  CToolkitSession toolkit;
  TempFolder dir;
  COstraResourceSet resources{StringLanguage::English};
  CScriptedUiService ui;
  std::unique_ptr<COstraApp> app;

  OstraOnScreen() {
    ::setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
    AfxSetResourceSet(&resources);
    registry().writeValue("Software\\Vorne\\Tarn", "ExePath", J5_BIN_DIR);
    registry().writeValue("Software\\Vorne\\Dolvo", "ExePath", J5_BIN_DIR);
    registry().writeValue("Software\\Vorne\\Dolvo", "DclPath", std::string(J5_SOURCE_DIR) + "/tests/chips");
  }
  ~OstraOnScreen() override {
    if (app && app->m_pMainWnd && app->m_pMainWnd->IsWindow()) app->m_pMainWnd->DestroyWindow();
    RunUntilIdle();
    if (app) app->ExitInstance();
    app.reset();
    AfxSetResourceSet(nullptr);
  }
  static platform::RegistryStore registry() { return platform::RegistryStore::currentUser(); }

  // The project made as a user makes one with the test driver, in the test's folder.
  std::string makeProject(const std::string& name, const std::string& words) {
    const std::string command = "cd '" + dir.path.string() + "' && '" OSTRA_PID_TOOL "' new " + name + " --chip M610 " +
                                words + " > pid.out 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << dir.read("pid.out");
    return dir.file(name);
  }
  CMainFrame& frame() { return *app->MainFrame(); }
  // Ostra started on the project (none when empty) as its command line does, with the
  // keyword file of the build tree's program folder.
  bool start(const std::string& project) {
    app = std::make_unique<COstraApp>(project.empty() ? std::vector<std::string>{} : std::vector<std::string>{project});
    app->m_strProgramFolder = J5_BIN_DIR;
    return app->InitInstance() && RunUntilIdle(&frame());
  }
};
