#include "DebuggerFuzzApp.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/ui/ConsoleUiService.h"

namespace {

// Removed when the run ends. The plug-ins the simulator's section names by default are
// there, so that a description can be written.
struct PrivateFolder {
  PrivateFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "j5-vexo-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    path = pattern + "/";
    for (const char* name : {"Fennet.so", "Grisk.so", "Harlo.so"}) std::ofstream(path + name) << "";
    ::setenv("XDG_CONFIG_HOME", (path + "config").c_str(), 1);
  }
  ~PrivateFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::string path;
};

}  // namespace

const std::string& FuzzFolder() {
  static PrivateFolder folder;
  static CConsoleUiService ui(nullptr, std::fopen("/dev/null", "w"), false);
  static CUiService* installed = SetUiService(&ui);
  (void)installed;
  return folder.path;
}

std::string WriteFuzzInput(const std::string& name, const std::uint8_t* bytes, std::size_t size) {
  std::string path = FuzzFolder() + name;
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
  return path;
}

std::unique_ptr<CNqBaseApp> MakeFuzzApp() {
  auto app = std::make_unique<CNqBaseApp>();
  app->m_strProgramFolder = FuzzFolder();
  app->SetProfileName((FuzzFolder() + "vexo.ini").c_str());
  return app;
}
