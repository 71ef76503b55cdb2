// runProcess: the exit status comes back, the program runs in the folder asked for with
// the added variables, its output lands in the file, and a program that cannot start
// or dies by a signal gives -1. runProgram tells how it ended, starts a program under
// another argument 0, and passes the caller's interruption on.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Interrupt.h"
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

TEST(ProcessTest, TellsHowTheProgramEnded) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    bool started;
    int status;
    int signal;
  } cases[] = {
      {"exit status", {"sh", "-c", "exit 5"}, true, 5, 0},
      {"argument 0 is the caller's", {"TARN", "-c", "test \"$0\" = TARN"}, true, 0, 0},
      {"ended by a signal", {"sh", "-c", "kill -KILL $$"}, true, -1, SIGKILL},
  };
  platform::ProcessOptions options;
  options.program = "/bin/sh";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const platform::ProcessExit e = platform::runProgram(c.args, options);
    EXPECT_EQ(e.started, c.started);
    EXPECT_EQ(e.status, c.status);
    EXPECT_EQ(e.signal, c.signal);
  }
  for (const char* program : {"/nonexistent/program", "/etc/hostname", "/tmp"}) {
    SCOPED_TRACE(program);
    options.program = program;
    EXPECT_FALSE(platform::runProgram({"x"}, options).started);
  }
}

// The program interrupts its caller; the caller passes the interruption on and waits for
// the program to end, whichever of the program's two steps it meets.
TEST(ProcessTest, PassesTheCallersInterruptionOn) {
  platform::installInterruptFlag();
  platform::ProcessOptions options;
  options.passInterrupts = true;
  const platform::ProcessExit e = platform::runProgram({"/bin/sh", "-c", "kill -TERM $PPID; exec sleep 600"}, options);
  EXPECT_TRUE(platform::interruptRequested());
  EXPECT_TRUE(e.started);
  EXPECT_EQ(e.signal, SIGTERM);
}

// A detached program runs on in its folder with its arguments as given (a name with
// blanks and quotes stays one argument); one that cannot start says why at once. The
// program's line comes through a pipe, which the read waits for without a clock.
TEST(ProcessTest, StartsADetachedProgramOrSaysWhyItCannot) {
  char pattern[] = "/tmp/j5-detached-XXXXXX";
  const fs::path folder = ::mkdtemp(pattern);
  const fs::path pipe = folder / "pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::string name = "a \"b\" c";
  int error = -1;
  ASSERT_TRUE(platform::startDetached({"/bin/sh", "-c", "echo \"$PWD|$1\" > " + pipe.string(), "sh", name},
                                      folder.string(), &error));
  EXPECT_EQ(error, 0);
  std::ifstream in(pipe);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, folder.string() + "|" + name);

  EXPECT_FALSE(platform::startDetached({"/nonexistent/program"}, folder.string(), &error));
  EXPECT_EQ(error, ENOENT);
  EXPECT_FALSE(platform::startDetached({"/bin/true"}, (folder / "missing").string(), &error));
  EXPECT_EQ(error, ENOENT);
  EXPECT_FALSE(platform::startDetached({"/etc/hostname"}, folder.string(), &error));
  EXPECT_NE(error, 0) << "a file that is no program";
  fs::remove_all(folder);
}

}  // namespace
