// runProcess: the exit status comes back, the program runs in the folder asked for with
// the added variables, its output lands in the file, and a program that cannot start
// or dies by a signal gives -1.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Process.h"

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ProcessTest, GivesTheExitStatusOrMinusOne) {
  struct Case {
    std::vector<std::string> args;
    int status;
  } cases[] = {
      {{"/bin/true"}, 0},
      {{"/bin/false"}, 1},
      {{"/bin/sh", "-c", "exit 7"}, 7},
      {{"/bin/sh", "-c", "kill -9 $$"}, -1},
      {{"/nonexistent/program"}, -1},
      {{}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "(none)" : c.args.back());
    EXPECT_EQ(platform::runProcess(c.args), c.status);
  }
}

TEST(ProcessTest, RunsInTheFolderWithTheAddedVariablesAndWritesTheOutputFile) {
  std::string pattern = (fs::temp_directory_path() / "process-test-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path folder = pattern;
  platform::ProcessOptions options;
  options.folder = folder.string();
  options.outputFile = (folder / "out.txt").string();
  options.environment = {"PROCESS_TEST_VALUE=seen", "HOME=/replaced"};
  // Standard input reads nothing, so "read" fails and prints its marker.
  const int status = platform::runProcess(
      {"/bin/sh", "-c", "pwd; echo $PROCESS_TEST_VALUE $HOME; read x || echo no-input; echo err >&2"}, options);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(readFile(folder / "out.txt"),
            fs::canonical(folder).string() + "\nseen /replaced\nno-input\nerr\n");
  fs::remove_all(folder);
}

}  // namespace
