// Ostra without a window for each test: a private folder with the per-user store in it,
// the English resources, the scripted user-interface service, and the application with
// its main frame started as the program starts them.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "frame/MainFrame.h"
#include "frame/OstraApp.h"
#include "platform/RegistryStore.h"
#include "platform/ui/CmdTarget.h"
#include "platform/ui/FocusWindow.h"
#include "platform/ui/ScriptedUiService.h"
#include "resources/OstraResourceSet.h"

struct OstraFixture : ::testing::Test {
  TempFolder dir;
  COstraResourceSet resources{StringLanguage::English};
  std::unique_ptr<CScriptedUiService> ui;
  std::unique_ptr<COstraApp> app;
  std::string savedConfig;

  OstraFixture() {
    if (const char* config = std::getenv("XDG_CONFIG_HOME")) savedConfig = config;
    ::setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
    AfxSetResourceSet(&resources);
    ui = std::make_unique<CScriptedUiService>();
  }
  ~OstraFixture() override {
    stop();
    ui.reset();
    AfxSetResourceSet(nullptr);
    AfxSetFocusWindow(nullptr);
    if (savedConfig.empty())
      ::unsetenv("XDG_CONFIG_HOME");
    else
      ::setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
  }

  platform::RegistryStore registry() const { return platform::RegistryStore::currentUser(); }
  // The tool folders set, so that start-up asks nothing.
  void setToolFolders(const std::string& folder = J5_BIN_DIR) {
    registry().writeValue("Software\\Vorne\\Tarn", "ExePath", folder);
    registry().writeValue("Software\\Vorne\\Dolvo", "ExePath", folder);
  }
  // Starts the program as its main does; false when the start ended it.
  bool start(std::vector<std::string> args = {}) {
    app = std::make_unique<COstraApp>(std::move(args));
    return app->InitInstance() != 0;
  }
  void stop() {
    if (!app) return;
    app->ExitInstance();
    app.reset();
  }
  CMainFrame& frame() { return *app->MainFrame(); }
  ostra::OstraProject& project() { return app->Project(); }

  // The state a command's update gives it, through the frame's routing.
  CCmdUI update(UINT id) {
    CCmdUI ui;
    ui.m_nID = id;
    ui.DoUpdate(&frame(), TRUE);
    return ui;
  }
  bool enabled(UINT id) { return update(id).m_bEnabled != 0; }

  std::string touch(const std::string& name, const std::string& text = "") {
    std::filesystem::create_directories(std::filesystem::path(dir.file(name)).parent_path());
    return dir.write(name, text);
  }
  // A project file made and opened through the frame, with these files in it.
  void openProject(const std::string& name, const std::vector<std::string>& files = {}) {
    const std::string path = dir.file(name);
    ostra::ProjectHost& host = app->Host();
    {
      ostra::OstraProject made(ostra::OstraSettings(registry(), J5_BIN_DIR), host);
      made.m_strProjectPath = path.c_str();
      for (const std::string& file : files)
        made.m_files.AddProjectFile(AddedFileKind(file.c_str()), touch(file), file, false);
      ASSERT_TRUE(made.WriteProjectFile(path));
    }
    ASSERT_TRUE(frame().OpenProject(path.c_str()));
  }
  std::vector<std::string> boxTexts() const {
    std::vector<std::string> texts;
    for (const CScriptedUiService::Box& box : ui->Boxes()) texts.push_back(box.text);
    return texts;
  }
};

// A build that runs until the test lets it end: the plan waits for the promise.
struct HeldBuild {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  ostra::build::BuildEngine::Plan plan() {
    return [future = released](ostra::build::BuildEngine& engine) {
      engine.AppendText("held\r\n");
      future.wait();
      return true;
    };
  }
  void end() { release.set_value(); }
};
