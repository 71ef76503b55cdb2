// One instance per user: the lock is held for the life of its holder, a later start
// reaches the holder over its socket, and a holder that died leaves nothing that blocks.
#include "platform/SingleInstance.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace {

namespace fs = std::filesystem;
using Outcome = platform::SingleInstance::Outcome;

// Points XDG_RUNTIME_DIR at a fresh folder. Each test declares it first, so it is destroyed last,
// after the instances that use the folder.
struct RuntimeFolder {
  fs::path base;
  std::string old;
  RuntimeFolder() {
    char pattern[] = "/tmp/j5-instance-XXXXXX";
    base = ::mkdtemp(pattern);
    // Copied into a string because setenv may invalidate the pointer getenv returned.
    if (const char* value = std::getenv("XDG_RUNTIME_DIR")) old = value;
    ::setenv("XDG_RUNTIME_DIR", base.c_str(), 1);
  }
  ~RuntimeFolder() {
    // An empty old value counts as unset, so a variable that was set but empty is removed.
    old.empty() ? ::unsetenv("XDG_RUNTIME_DIR") : ::setenv("XDG_RUNTIME_DIR", old.c_str(), 1);
    fs::remove_all(base);
  }
};

// Counts the requests to come forward, which arrive on the listening thread.
struct Raises {
  std::mutex mutex;
  std::condition_variable arrived;
  int count = 0;
  void add() {
    std::lock_guard<std::mutex> hold(mutex);
    ++count;
    arrived.notify_all();
  }
  // Takes the total since construction, not a number of new requests: after waitFor(1), waitFor(2)
  // needs one more. A request that came before the wait is already counted and is not missed.
  void waitFor(int n) {
    std::unique_lock<std::mutex> hold(mutex);
    arrived.wait(hold, [&] { return count >= n; });
  }
};

}  // namespace

TEST(SingleInstance, ALaterStartReachesTheHolderUntilItEnds) {
  RuntimeFolder runtime;
  // Declared before the instance whose callback refers to it, so it outlives that instance.
  Raises raises;
  platform::SingleInstance first;
  ASSERT_EQ(first.Take("prog", "PROG"), Outcome::First) << first.error();
  ASSERT_TRUE(first.Listen([&] { raises.add(); })) << first.error();
  struct stat info {};
  ASSERT_EQ(::stat((runtime.base / "prog").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u) << "the folder is the user's alone";

  platform::SingleInstance second;
  // Both objects live in one process, so the lock has to exclude a second holder there too.
  EXPECT_EQ(second.Take("prog", "PROG"), Outcome::Other);
  EXPECT_TRUE(second.AskOtherToRaise());
  raises.waitFor(1);
  EXPECT_TRUE(second.AskOtherToRaise());
  raises.waitFor(2);

  first.Release();
  EXPECT_FALSE(fs::exists(runtime.base / "prog/PROG.sock"));
  platform::SingleInstance third;
  EXPECT_EQ(third.Take("prog", "PROG"), Outcome::First);
  // The third instance holds the lock but has not called Listen.
  EXPECT_FALSE(third.AskOtherToRaise()) << "nobody listens yet";
}

TEST(SingleInstance, AHolderThatDiedIsTakenOver) {
  RuntimeFolder runtime;
  // The child inherits the changed environment, so both processes use the same folder.
  const pid_t child = ::fork();
  if (child == 0) {
    platform::SingleInstance crashed;
    const bool ok = crashed.Take("prog", "PROG") == Outcome::First && crashed.Listen([] {});
    ::_exit(ok ? 0 : 1);  // no release: the socket stays behind
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_EQ(WEXITSTATUS(status), 0);
  // Without the leftover socket the takeover below would prove nothing.
  ASSERT_TRUE(fs::exists(runtime.base / "prog/PROG.sock"));
  Raises raises;
  platform::SingleInstance next;
  ASSERT_EQ(next.Take("prog", "PROG"), Outcome::First);
  // Listening has to succeed although the dead holder's socket file still occupies the path.
  ASSERT_TRUE(next.Listen([&] { raises.add(); })) << next.error();
  platform::SingleInstance later;
  ASSERT_EQ(later.Take("prog", "PROG"), Outcome::Other);
  EXPECT_TRUE(later.AskOtherToRaise());
  raises.waitFor(1);
}

TEST(SingleInstance, AFolderOthersCanEnterIsNotUsed) {
  RuntimeFolder runtime;
  fs::create_directory(runtime.base / "prog");
  // The link leads to an existing folder made by the same user, so neither a missing target nor a
  // foreign owner explains the refusal.
  fs::create_symlink(runtime.base / "prog", runtime.base / "linked");
  platform::SingleInstance instance;
  EXPECT_EQ(instance.Take("linked", "PROG"), Outcome::Unavailable);
  EXPECT_NE(instance.error().find("not a folder of this user's"), std::string::npos) << instance.error();
}
