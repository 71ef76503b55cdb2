/*
 * Checks how the launcher finds its tool folders, fills a script template and starts a shell on
 * the result. Tests of plain functions compare return values, two of them through case tables in
 * which SCOPED_TRACE names the row that failed. Tests that need files use the Settings fixture,
 * which gives each test a fresh temporary folder and deletes it afterwards.
 */
#include "Launcher.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/ToolFolders.h"

namespace {

using toolprompt::ToolPaths;

TEST(ToolPrompt, FindsTheToolBase) {
  struct Case {
    const char* program_folder;
    const char* base;
  };
  const Case cases[] = {
      {"/opt/j5/bin/", "/opt/j5"}, {"/opt/j5/BIN/", "/opt/j5"}, {"/opt/j5/tools/", "/opt/j5/tools"},
      {"/opt/j5/binaries/", "/opt/j5/binaries"}, {"/bin/", "/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program_folder);
    EXPECT_EQ(platform::toolBase(c.program_folder), c.base);
  }
}

class Settings : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so the pattern has to be a modifiable string of
    // its own.
    std::string pattern = (std::filesystem::temp_directory_path() / "toolprompt-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string folder_;
};

TEST_F(Settings, TakeTheBaseWhereTheyNameIt) {
  platform::RegistryStore store(folder_ + "/registry.ini");
  // Nothing is stored yet, so all four paths fall back to folders under the base.
  EXPECT_EQ(toolprompt::read_tool_paths(store, "/j5"), (ToolPaths{"/j5/bin", "/j5/inc", "/j5/dcl", "/j5/lib"}));
  ASSERT_TRUE(store.writeValue("Software\\Vorne\\Tarn", "ExePath", "/x/%J5TOOLBASE%/y/%J5TOOLBASE%"));
  ASSERT_TRUE(store.writeValue("Software\\Vorne\\Tarn", "IncPath", ""));
  ASSERT_TRUE(store.writeValue("Software\\Vorne\\Dolvo", "LibPath", "/usr/j5lib"));
  // Only the first placeholder in a value is replaced, and the base keeps its leading slash, hence
  // "/x//j5". The empty IncPath counts as not set.
  EXPECT_EQ(toolprompt::read_tool_paths(store, "/j5"),
            (ToolPaths{"/x//j5/y/%J5TOOLBASE%", "/j5/inc", "/j5/dcl", "/usr/j5lib"}));
}

TEST(ToolPrompt, FillsEachPlaceholderOnceAndQuoted) {
  const ToolPaths paths{"/j5/bin", "/a'b", "%1%2", "/with space"};
  struct Case {
    const char* text;
    const char* filled;
  };
  // Filled text is not scanned again: %3 brings in "%1%2", which stays as it is. %5 stands for no
  // path and is kept, and "%%1" keeps its first percent sign.
  const Case cases[] = {
      {"PATH=%1:$PATH; X=%1\n", "PATH='/j5/bin':$PATH; X='/j5/bin'\n"},
      {"echo no placeholders 100%\n", "echo no placeholders 100%\n"},
      {"I=%2", "I='/a'\\''b'"},
      {"D=%3 L=%4 %5 %%1", "D='%1%2' L='/with space' %5 %'/j5/bin'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(toolprompt::fill_template(c.text, paths), c.filled);
  }
}

TEST(ToolPrompt, StartsBashWithTheScriptAndOtherShellsThroughEnv) {
  toolprompt::ShellStart bash = toolprompt::shell_start("/usr/bin/bash", "/run/s");
  EXPECT_EQ(bash.args, (std::vector<std::string>{"/usr/bin/bash", "--rcfile", "/run/s", "-i"}));
  EXPECT_FALSE(bash.env);
  toolprompt::ShellStart sh = toolprompt::shell_start("/bin/dash", "/run/s");
  EXPECT_EQ(sh.args, (std::vector<std::string>{"/bin/dash", "-i"}));
  EXPECT_EQ(sh.env, "/run/s");
  EXPECT_FALSE(toolprompt::template_path({}, "/j5"));
  // Several words are joined with a space and a relative name is taken from the base.
  EXPECT_EQ(toolprompt::template_path({"my", "env.sh"}, "/j5"), "/j5/my env.sh");
  EXPECT_EQ(toolprompt::template_path({"/etc/j5.sh"}, "/j5"), "/etc/j5.sh");
}

TEST_F(Settings, TheScriptIsPrivateAndRemovesItself) {
  std::optional<std::string> path = toolprompt::write_script(folder_, "export A=1", true);
  ASSERT_TRUE(path);
  struct stat s {};
  ASSERT_EQ(::stat(path->c_str(), &s), 0);
  EXPECT_EQ(s.st_mode & 0777, 0600u);
  std::ifstream in(*path);
  std::stringstream text;
  text << in.rdbuf();
  // Bash started with --rcfile does not read ~/.bashrc itself, so the script loads it first.
  EXPECT_EQ(text.str(), "[ -f ~/.bashrc ] && . ~/.bashrc\nexport A=1\nrm -f -- '" + *path + "'\n");
}

}  // namespace
