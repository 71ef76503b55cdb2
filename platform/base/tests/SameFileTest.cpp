#include "platform/SameFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace platform {
namespace {

TEST(SameFile, ComparesTheFilesNotTheSpellings) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("samefile_" + std::to_string(::getpid()));
  fs::create_directories(dir / "sub");
  std::ofstream(dir / "a.obj") << "x";
  std::ofstream(dir / "b.obj") << "y";
  fs::create_symlink(dir / "a.obj", dir / "link.obj");
  std::string d = dir.string();
  struct Case {
    std::string a, b;
    bool same;
  } cases[] = {
      {d + "/a.obj", d + "/./a.obj", true},
      {d + "/a.obj", d + "/sub/../a.obj", true},
      {d + "\\a.obj", d + "/a.obj", true},
      {d + "/link.obj", d + "/a.obj", true},
      {d + "/a.obj", d + "/b.obj", false},
      {d + "/new.abs", d + "/sub/../new.abs", true},  // neither exists yet
      {d + "/new.abs", d + "/a.obj", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a + " / " + c.b);
    EXPECT_EQ(sameFile(c.a, c.b), c.same);
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace platform
