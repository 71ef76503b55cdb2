/*
 * Checks that an output name is recognised as one of the inputs by the file it leads to and not by
 * its spelling.
 */
#include "platform/OutputCheck.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TempFolder.h"

namespace platform {
namespace {

TEST(OutputCheck, AnOutputMayReplaceNoInputWhateverItsSpelling) {
  TempFolder dir;
  std::string d = dir.path.string();
  std::string source = dir.write("blink.asm", "x");
  std::string other = dir.write("delay.asm", "x");
  std::filesystem::create_symlink(source, dir.path / "soft.asm");
  // A hard link has a path of its own that resolves to nothing else, so comparing resolved paths
  // would miss it.
  std::filesystem::create_hard_link(source, dir.path / "hard.asm");
  std::filesystem::create_directory(dir.path / "sub");
  // The first input is itself spelled the long way round, so both sides have to be resolved.
  const std::vector<std::string> inputs{d + "/sub/../blink.asm", other};
  struct Case {
    std::string output;
    bool clash;
  } cases[] = {
      {source, true},
      {d + "/./blink.asm", true},
      {d + "\\blink.asm", true},
      {d + "/soft.asm", true},
      {d + "/hard.asm", true},
      {other, true},
      {d + "/blink.prn", false},  // does not exist yet
      {d + "/sub", false},
      {d + "/BLINK.asm", false},  // names keep their case
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    EXPECT_EQ(replacesInput(c.output, inputs), c.clash);
  }
  EXPECT_FALSE(replacesInput(source, {}));
}

}  // namespace
}  // namespace platform
