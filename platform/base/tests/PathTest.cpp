#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/CommandLine.h"
#include "platform/Path.h"
#include "platform/ReplacingFile.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

struct TempDir {
  fs::path path;
  TempDir() {
    char pattern[] = "/tmp/j5-platform-XXXXXX";
    path = ::mkdtemp(pattern);
  }
  ~TempDir() { fs::remove_all(path); }
  std::string file(const std::string& name, const std::string& text = "x") const {
    std::ofstream(path / name) << text;
    return (path / name).string();
  }
};

std::string readAll(const std::string& name) {
  std::ifstream in(name);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(Path, SplitsOnEverySeparatorAndKeepsSpelling) {
  struct Case {
    const char* name;
    const char* folder;
    const char* leaf;
    std::size_t dot;
  } cases[] = {
      {"dir.x\\prog", "dir.x\\", "prog", std::string_view::npos},
      {"C:\\work\\Prog.x.obj", "C:\\work\\", "Prog.x.obj", 14},
      {"/home/me/prog.asm", "/home/me/", "prog.asm", 13},
      {"a:b", "a:", "b", std::string_view::npos},
      {"name.", "", "name.", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(folderOf(c.name), c.folder);
    EXPECT_EQ(fileNameOf(c.name), c.leaf);
    EXPECT_EQ(extensionDot(c.name), c.dot);
  }
  EXPECT_EQ(nativePath("a\\b\\c.asm"), "a/b/c.asm");
  EXPECT_EQ(joinPath("dir", "x.inc"), "dir/x.inc");
  EXPECT_EQ(joinPath("dir\\", "x.inc"), "dir\\x.inc");
}

TEST(Path, FindsAFileWithoutRegardToCase) {
  TempDir dir;
  dir.file("m610.dcl");
  auto found = findFileCaseBlind((dir.path / "M610.DCL").string());
  ASSERT_TRUE(found);
  EXPECT_EQ(fs::path(*found).filename(), "m610.dcl");
  EXPECT_FALSE(findFileCaseBlind((dir.path / "other.dcl").string()));
  // A backslash spelling reaches the same file.
  std::string back = dir.path.string() + "\\M610.dcl";
  EXPECT_TRUE(findFileCaseBlind(back));
}

TEST(CommandLine, AnExistingPathIsNeverAnOption) {
  TempDir dir;
  std::string file = dir.file("prog.asm");
  EXPECT_TRUE(isOptionWord("/PR"));
  EXPECT_TRUE(isOptionWord("-v"));
  EXPECT_FALSE(isOptionWord(file));
  EXPECT_FALSE(isOptionWord(dir.path.string()));
  EXPECT_FALSE(isOptionWord("prog.asm"));
  EXPECT_FALSE(isOptionWord(""));
}

TEST(ReplacingFile, ReplacesTheTargetOnlyOnCommit) {
  TempDir dir;
  std::string target = dir.file("out.obj", "old");
  {
    ReplacingFile out;
    ASSERT_TRUE(out.open(target));
    std::fputs("new", out.stream());
    EXPECT_EQ(readAll(target), "old");
    ASSERT_TRUE(out.commit());
  }
  EXPECT_EQ(readAll(target), "new");
  {
    ReplacingFile out;
    ASSERT_TRUE(out.open(target));
    std::fputs("abandoned", out.stream());
  }
  EXPECT_EQ(readAll(target), "new");
  // Nothing but the target is left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);
}
