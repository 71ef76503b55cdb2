// The main of the simulator tests. The simulator reads its description and loads its
// plug-ins beside the running program, so the program first runs a copy of itself in a
// fresh folder holding links to the simulator's libraries and the tests' description as
// "_default.cs8" (that folder is its runtime folder too, for the simulator's lock), and
// removes the folder afterwards. The copy keeps the simulator library loaded for its
// whole life: each test's application binds and releases it, and the engine, made once
// when the library is loaded, stays.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/DynamicLibrary.h"
#include "platform/Path.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

int runInOwnFolder(int argc, char** argv) {
  std::string pattern = (fs::temp_directory_path() / "vexo-sim-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) return 2;
  const fs::path folder = pattern, bin = J5_BIN_DIR;
  for (const char* library : {"libSivro.so", "libSivroengine.so", "Fennet.so", "Grisk.so", "Harlo.so"})
    fs::create_symlink(bin / library, folder / library);
  fs::copy_file(fs::path(VEXO_SIM_TEST_DATA) / "regs.cs8", folder / "_default.cs8");
  const fs::path program = folder / "vexo_target_sim_tests";
  fs::copy_file(platform::programPath(), program);
  ::setenv("VEXO_SIM_TEST_FOLDER", folder.c_str(), 1);
  ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
  // The copy finds the debugger's own libraries where the build put them.
  ::setenv("LD_LIBRARY_PATH", J5_BIN_DIR, 1);
  std::vector<char*> args{const_cast<char*>(program.c_str())};
  args.insert(args.end(), argv + 1, argv + argc);
  args.push_back(nullptr);
  pid_t child = 0;
  int status = 1;
  if (::posix_spawn(&child, program.c_str(), nullptr, nullptr, args.data(), environ) == 0) ::waitpid(child, &status, 0);
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const char* folder = std::getenv("VEXO_SIM_TEST_FOLDER");
  if (!folder) return runInOwnFolder(argc, argv);
  // Never unloaded: the library's own objects live until the process ends.
  static auto* simulator = new platform::DynamicLibrary;
  if (!simulator->loadFrom(folder, "Sivro.dll")) {
    std::fprintf(stderr, "%s\n", simulator->error().c_str());
    return 2;
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
