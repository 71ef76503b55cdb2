// A fresh application object for one test: its program folder and profile in a private
// folder, the scripted user-interface service installed first (with system colours of
// its own, so that a test sees where they are used), and the locale the test chose.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/ScriptedUiService.h"
#include "shell/NqBaseApp.h"
#include "shell/VexoProfile.h"

// Sets an environment variable for the scope and restores it.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : m_name(name) {
    if (const char* old = getenv(name)) m_old = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~ScopedEnv() { m_old ? setenv(m_name, m_old->c_str(), 1) : unsetenv(m_name); }

 private:
  const char* m_name;
  std::optional<std::string> m_old;
};

// Distinct system colours of the scripted service.
constexpr COLORREF kWindowText = 0x0A0A0A, kWindow = 0x0B0B0B, kButtonText = 0x0C0C0C, kButtonFace = 0x0D0D0D;

struct AppFixture {
  std::filesystem::path dir;
  CScriptedUiService ui;
  ScopedEnv config;
  std::unique_ptr<CNqBaseApp> app;

  explicit AppFixture(const char* language = "en_US.UTF-8")
      : dir(makeFolder()), config("XDG_CONFIG_HOME", (dir / "config").c_str()) {
    ui.SetSysColor(COLOR_WINDOWTEXT, kWindowText);
    ui.SetSysColor(COLOR_WINDOW, kWindow);
    ui.SetSysColor(COLOR_BTNTEXT, kButtonText);
    ui.SetSysColor(COLOR_BTNFACE, kButtonFace);
    ScopedEnv all("LC_ALL", nullptr), messages("LC_MESSAGES", nullptr), lang("LANG", language);
    app = std::make_unique<CNqBaseApp>();
    app->m_strProgramFolder = dir.string() + "/";
    app->SetProfileName(VexoProfilePath(app->m_strProgramFolder.str()).c_str());
  }
  ~AppFixture() {
    app.reset();
    std::filesystem::remove_all(dir);
  }

  std::string path(const std::string& name) const { return (dir / name).string(); }
  std::string read(const std::string& name) const {
    std::ifstream in(dir / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Puts a fixture of tests/data in place of the profile.
  void useProfile(const std::string& fixture) const {
    std::filesystem::copy_file(std::string(J5_SOURCE_DIR) + "/debugger/shell/tests/data/" + fixture,
                               dir / kVexoIniName, std::filesystem::copy_options::overwrite_existing);
  }

 private:
  static std::filesystem::path makeFolder() {
    char pattern[] = "/tmp/j5-vexo-XXXXXX";
    return ::mkdtemp(pattern);
  }
};
