// The tests' main. The library reads its simulator description and loads its plug-ins
// beside the running program, and its lock lives in the user's runtime folder; so the
// program first copies itself into a fresh temporary folder with links to libSivro.so,
// libSivroengine.so and the plug-ins, the M610 description as "_default.cs8", the exit probe
// and that folder as its runtime folder, runs the copy there and removes the folder afterwards.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Path.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

int runPrepared(int argc, char** argv) {
  std::string pattern = (fs::temp_directory_path() / "sivro-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) return 2;
  const fs::path folder = pattern;
  const fs::path bin = std::string(J5_BIN_DIR);
  for (const char* file : {"libSivro.so", "libSivroengine.so", "Fennet.so", "Grisk.so", "Harlo.so"})
    fs::create_symlink(bin / file, folder / file);
  fs::copy_file(fs::path(J5_SOURCE_DIR) / "tests/chips/M610.cs8", folder / "_default.cs8");
  const fs::path program = folder / "sivro_front_tests";
  fs::copy_file(platform::programPath(), program);
  fs::copy_file(fs::path(platform::programPath()).parent_path() / "sivro_exit_probe", folder / "sivro_exit_probe");
  ::setenv("SIVRO_TEST_FOLDER", folder.c_str(), 1);
  ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
  std::vector<char*> args{const_cast<char*>(program.c_str())};
  for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
  args.push_back(nullptr);
  pid_t child = 0;
  int status = 1;
  if (::posix_spawn(&child, program.c_str(), nullptr, nullptr, args.data(), environ) == 0)
    ::waitpid(child, &status, 0);
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("SIVRO_TEST_FOLDER")) return runPrepared(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
