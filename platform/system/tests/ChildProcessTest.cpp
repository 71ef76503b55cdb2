// ChildProcess: the program sees exactly the environment and folder it was given and
// runs in a group of its own; both output streams arrive on the one pipe; a start that
// fails says why; cancel ends the whole group, by SIGKILL once the grace period has
// passed on the test's clock; a normal end leaves no member of the group behind.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#include "platform/ChildProcess.h"
#include "platform/ManualWaitClock.h"

namespace {

namespace fs = std::filesystem;

// Collects the output and lets the test wait for a text to arrive.
struct Output {
  std::mutex mutex;
  std::condition_variable grew;
  std::string text;
  platform::ChildProcess::OutputSink sink() {
    return [this](std::string_view block) {
      std::lock_guard<std::mutex> hold(mutex);
      text.append(block);
      grew.notify_all();
    };
  }
  void waitFor(const std::string& piece) {
    std::unique_lock<std::mutex> hold(mutex);
    grew.wait(hold, [&] { return text.find(piece) != std::string::npos; });
  }
};

// A process that is running (a zombie has ended).
bool running(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  const std::size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

TEST(ChildProcessTest, RunsWithTheGivenEnvironmentAndFolderAndMergesBothStreams) {
  const fs::path folder = fs::temp_directory_path();
  Output out;
  platform::ChildProcess child;
  const platform::ChildStart started =
      child.start({{"/bin/sh", "-c", "pwd; env | grep -v '^PWD=' | grep -v '^SHLVL=' | grep -v '^_='; echo err >&2; exit 3"},
                   folder.string(),
                   {"ONLY=this", "PATH=/usr/bin:/bin"}},
                  out.sink());
  ASSERT_TRUE(started.started);
  EXPECT_EQ(::getpgid(child.pid()), child.pid());
  const platform::ProcessExit e = child.wait();
  EXPECT_EQ(e.status, 3);
  EXPECT_EQ(e.signal, 0);
  const std::string env = out.text;
  EXPECT_EQ(env.substr(0, env.find('\n')), fs::canonical(folder).string());
  EXPECT_NE(env.find("ONLY=this\n"), std::string::npos);
  EXPECT_NE(env.find("PATH=/usr/bin:/bin\n"), std::string::npos);
  EXPECT_EQ(env.find("HOME="), std::string::npos) << "the caller's environment leaked in";
  EXPECT_NE(env.find("err\n"), std::string::npos);
}

TEST(ChildProcessTest, TellsWhyAStartFailedAndHowAProgramEnded) {
  const fs::path file = fs::temp_directory_path() / ("child-noexec-" + std::to_string(::getpid()));
  std::ofstream(file) << "not a program\n";
  struct Case {
    const char* path;
    int error;
  } cases[] = {{"/nonexistent/tool", ENOENT}, {file.c_str(), EACCES}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    platform::ChildProcess child;
    const platform::ChildStart started = child.start({{c.path}, "", {}}, nullptr);
    EXPECT_FALSE(started.started);
    EXPECT_EQ(started.error, c.error);
    EXPECT_FALSE(child.wait().started);
  }
  fs::remove(file);
  platform::ChildProcess killed;
  ASSERT_TRUE(killed.start({{"/bin/sh", "-c", "kill -KILL $$"}, "", {}}, nullptr).started);
  const platform::ProcessExit e = killed.wait();
  EXPECT_EQ(e.signal, SIGKILL);
  EXPECT_EQ(e.status, -1);
}

// The program ignores SIGTERM (its child inherits that): only the SIGKILL that follows
// the grace period ends the group, and it comes when the test's clock says so.
TEST(ChildProcessTest, CancelKillsTheWholeGroupAfterTheGracePeriod) {
  platform::ManualWaitClock clock;
  Output out;
  platform::ChildProcess child(clock, 500);
  ASSERT_TRUE(
      child.start({{"/bin/sh", "-c", "trap '' TERM; sleep 600 & echo bg=$!; wait; wait"}, "", {"PATH=/usr/bin:/bin"}}, out.sink()).started);
  out.waitFor("\n");
  const pid_t background = std::stoi(out.text.substr(out.text.find('=') + 1));
  platform::ProcessExit e;
  std::thread waiter([&] { e = child.wait(); });
  child.cancel();
  clock.Advance(std::chrono::milliseconds(500));
  waiter.join();
  EXPECT_EQ(e.signal, SIGKILL);
  // SIGKILL has been sent to the group; its members end as the system gets to them.
  while (running(background)) std::this_thread::yield();
}

TEST(ChildProcessTest, CancelEndsAProgramThatHeedsTermWithoutWaitingForTheGrace) {
  platform::ManualWaitClock clock;
  Output out;
  platform::ChildProcess child(clock, 500);
  ASSERT_TRUE(child.start({{"/bin/sh", "-c", "echo up; exec sleep 600"}, "", {"PATH=/usr/bin:/bin"}}, out.sink()).started);
  out.waitFor("up\n");
  child.cancel();
  EXPECT_EQ(child.wait().signal, SIGTERM);
}

// The program ends while a process it left behind holds the pipe: the wait kills it, so
// the reader reaches the pipe's end (with the test's clock standing, a reader left
// waiting would hold the test forever).
TEST(ChildProcessTest, ANormalEndLeavesNoMemberOfTheGroup) {
  platform::ManualWaitClock clock;
  Output out;
  platform::ChildProcess child(clock);
  ASSERT_TRUE(child.start({{"/bin/sh", "-c", "sleep 600 & echo bg=$!"}, "", {"PATH=/usr/bin:/bin"}}, out.sink()).started);
  const platform::ProcessExit e = child.wait();
  EXPECT_EQ(e.status, 0);
  const pid_t background = std::stoi(out.text.substr(out.text.find('=') + 1));
  while (running(background)) std::this_thread::yield();
}

}  // namespace
