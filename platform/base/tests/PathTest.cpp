/*
 * Checks how names are split, joined and converted with both "/" and "\" as separators, and the
 * search for a file whose case differs.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/Path.h"
#include "TempFolder.h"

namespace fs = std::filesystem;
using namespace platform;


// The dot is an offset into the whole name, and only the last dot of the leaf counts: 14 in
// "C:\work\Prog.x.obj", none in "dir.x\prog", where the dot belongs to the folder.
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
  // A separator already there is kept as spelled, and no second one is added.
  EXPECT_EQ(joinPath("dir\\", "x.inc"), "dir\\x.inc");
}

TEST(Path, FindsAFileWithoutRegardToCase) {
  TempFolder dir;
  dir.write("m610.dcl", "x");
  auto found = findFileCaseBlind((dir.path / "M610.DCL").string());
  ASSERT_TRUE(found);
  EXPECT_EQ(fs::path(*found).filename(), "m610.dcl");
  EXPECT_FALSE(findFileCaseBlind((dir.path / "other.dcl").string()));
  // A backslash spelling reaches the same file.
  std::string back = dir.path.string() + "\\M610.dcl";
  EXPECT_TRUE(findFileCaseBlind(back));
}
