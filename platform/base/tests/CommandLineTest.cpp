#include "platform/CommandLine.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>

#include "TempFolder.h"

namespace platform {
namespace {

// Words are judged in a folder of the test's own, which holds files named like options.
class CurrentFolder {
 public:
  explicit CurrentFolder(const std::filesystem::path& folder) {
    char old[PATH_MAX];
    m_old = ::getcwd(old, sizeof old) ? old : "/";
    std::filesystem::current_path(folder);
  }
  ~CurrentFolder() { std::filesystem::current_path(m_old); }

 private:
  std::string m_old;
};

TEST(CommandLine, AWordIsAnOptionUnlessItNamesAPath) {
  TempFolder dir;
  std::string d = dir.path.string();
  dir.write("prog.asm", "x");
  dir.write("-v", "x");
  dir.write("-NO.asm", "x");
  std::filesystem::create_directory(dir.path / "-sub");
  CurrentFolder here(dir.path);
  struct Case {
    std::string word;
    const char* extension;
    bool option;
  } cases[] = {
      {"/PR", "", true},
      {"-W", "", true},
      {"/T", ".asm", true},             // although the folder "/" exists
      {"/PW80", ".asm", true},
      {"/R(1:0,0FFFFH)", "", true},
      {"/PR/tmp/x.prn", ".asm", true},  // an operand holding a "/": there is no folder "/PR"
      {"-I../inc", "", true},
      {"/", "", false},                // the root folder itself
      {"/tmp", "", false},              // a folder under "/"
      {d, "", false},
      {d + "/prog.asm", "", false},
      {d + "/prog", ".asm", false},
      {d + "/new.abs", "", false},          // about to be made in a folder that exists
      {d + "/missing/new.abs", "", false},  // its first folder, /tmp, exists
      {"-v", "", false},                    // a file in the current folder named like an option
      {"-NO", ".asm", false},               // the same, through the tool's extension
      {"-NO", ".obj", true},
      {"-NO", "", true},
      {"-sub/x.asm", "", false},
      {"-sub\\x.asm", "", false},
      {"-subx/y", "", true},
      {"prog.asm", ".asm", false},  // no option mark at all
      {"prog", ".asm", false},
      {"", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word + " with \"" + c.extension + "\"");
    EXPECT_EQ(isOptionWord(c.word, c.extension), c.option);
  }
}

}  // namespace
}  // namespace platform
