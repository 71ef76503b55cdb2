// The simulator's lock: its folder only the user can make and own, the lock across
// processes only while another process uses the simulator, and a run thread that gives
// way to a waiting caller.
#include "SharedLock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ManualWaitClock.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A fresh folder for one case, with the environment pointing the lock at it.
class LockEnvironment {
 public:
  LockEnvironment() {
    std::string pattern = (fs::temp_directory_path() / "sivro-lock-XXXXXX").string();
    base = ::mkdtemp(pattern.data());
    for (const char* name : {"XDG_RUNTIME_DIR", "XDG_CACHE_HOME", "HOME"})
      if (const char* value = std::getenv(name)) saved.emplace_back(name, value);
    ::setenv("XDG_RUNTIME_DIR", base.c_str(), 1);
  }
  ~LockEnvironment() {
    ::unsetenv("XDG_RUNTIME_DIR");
    for (const auto& [name, value] : saved) ::setenv(name.c_str(), value.c_str(), 1);
    std::error_code ignored;
    fs::remove_all(base, ignored);
  }
  fs::path base;
  std::vector<std::pair<std::string, std::string>> saved;
};

mode_t modeOf(const fs::path& path) {
  struct stat info {};
  ::lstat(path.c_str(), &info);
  return info.st_mode & 0777;
}

// Whatever stands at the folder's or the lock file's name first, a lock never opens
// something that is not the user's own folder and file; a folder of the user's that others
// could reach is closed to them.
TEST(SharedLock, FolderAndFileAreTheUsersOwn) {
  struct Case {
    const char* name;
    void (*prepare)(const fs::path& base);
    bool usable;
  } cases[] = {
      {"nothing there", [](const fs::path&) {}, true},
      {"a folder open to others", [](const fs::path& b) { fs::create_directory(b / "sivro"); ::chmod((b / "sivro").c_str(), 0777); }, true},
      {"a file", [](const fs::path& b) { std::ofstream(b / "sivro") << "x"; }, false},
      {"a link to a folder", [](const fs::path& b) { fs::create_directory(b / "elsewhere"); fs::create_directory_symlink(b / "elsewhere", b / "sivro"); }, false},
      {"a fifo", [](const fs::path& b) { ::mkfifo((b / "sivro").c_str(), 0600); }, false},
      {"the lock file a link", [](const fs::path& b) { fs::create_directory(b / "sivro"); std::ofstream(b / "target"); fs::create_symlink(b / "target", b / "sivro/DKC_MSECT_MMF_sivro"); }, false},
      {"the lock file a folder", [](const fs::path& b) { fs::create_directories(b / "sivro/DKC_MSECT_MMF_sivro"); }, false},
      {"the lock file a fifo", [](const fs::path& b) { fs::create_directory(b / "sivro"); ::mkfifo((b / "sivro/DKC_MSECT_MMF_sivro").c_str(), 0600); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LockEnvironment env;
    c.prepare(env.base);
    SharedLock lock;
    EXPECT_EQ(lock.Create("sivro"), c.usable) << lock.error();
    if (c.usable) {
      EXPECT_EQ(modeOf(env.base / "sivro"), 0700u);
      EXPECT_EQ(lock.path(), (env.base / "sivro/DKC_MSECT_MMF_sivro").string());
    } else {
      EXPECT_NE(lock.error().find(env.base.string()), std::string::npos) << lock.error();
    }
    // Usable or not, the lock serialises the threads of this process.
    ASSERT_TRUE(lock.Wait(100ms));
    lock.Release();
  }
}

TEST(SharedLock, FolderWithoutARuntimeFolderIsUnderTheCache) {
  LockEnvironment env;
  ::unsetenv("XDG_RUNTIME_DIR");
  ::setenv("XDG_CACHE_HOME", (env.base / "cache").c_str(), 1);
  fs::create_directory(env.base / "cache");
  std::string error;
  EXPECT_EQ(userLockFolder(error), (env.base / "cache/sivro").string()) << error;
  ::unsetenv("XDG_CACHE_HOME");
  ::setenv("HOME", env.base.c_str(), 1);
  EXPECT_EQ(userLockFolder(error), (env.base / ".cache/sivro").string()) << error;
  EXPECT_EQ(modeOf(env.base / ".cache"), 0700u);
}

// Runs `child` in a child process that says "ready" on a pipe and then waits to be killed.
pid_t holdInChild(void (*child)(const std::string& path), const std::string& path) {
  int ready[2];
  if (::pipe(ready) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    child(path);
    (void)!::write(ready[1], "x", 1);
    ::pause();
    ::_exit(0);
  }
  char byte = 0;
  (void)!::read(ready[0], &byte, 1);
  ::close(ready[0]);
  ::close(ready[1]);
  return pid;
}

void endChild(pid_t pid) {
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
}

// Another process that uses the simulator makes the lock wait for it, for the whole time
// limit; a file lock taken by a process that does not (it has not announced itself) costs
// nothing. The limits are measured by a clock that only the lock's polls move.
TEST(SharedLock, AcrossProcessesOnlyWhileAnotherUsesTheSimulator) {
  LockEnvironment env;
  platform::ManualWaitClock clock;
  SharedLock lock;
  lock.SetClock(&clock);
  ASSERT_TRUE(lock.Create("sivro")) << lock.error();
  const pid_t other = holdInChild(
      [](const std::string&) {
        static SharedLock theirs;  // a simulator of its own, holding the lock
        if (!theirs.Create("sivro") || !theirs.Wait(3000ms)) ::_exit(1);
      },
      lock.path());
  ASSERT_GT(other, 0);
  EXPECT_FALSE(lock.Wait(200ms));
  EXPECT_EQ(clock.NowMs(), 200);
  endChild(other);
  ASSERT_TRUE(lock.Wait(3000ms));  // the system freed it with the process
  EXPECT_EQ(clock.NowMs(), 200);
  lock.Release();

  const pid_t stranger = holdInChild(
      [](const std::string& path) {
        const int fd = ::open(path.c_str(), O_RDWR);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(1);
      },
      lock.path());
  ASSERT_GT(stranger, 0);
  clock.Advance(2ms);  // past the last look for other users
  EXPECT_TRUE(lock.Wait(200ms));
  EXPECT_EQ(clock.NowMs(), 202);
  lock.Release();
  endChild(stranger);
}

// A thread that asks for the lock again right after giving it back (the run thread after
// a burst) waits behind a caller that was waiting already, and the caller behind it.
TEST(SharedLock, ThreadsTakeItInTheOrderTheyAsked) {
  LockEnvironment env;
  platform::ManualWaitClock clock;  // never moved: no wait reaches its limit
  SharedLock lock;
  lock.SetClock(&clock);
  ASSERT_TRUE(lock.Create("sivro"));
  ASSERT_TRUE(lock.Wait(100ms));
  std::vector<int> order;
  auto caller = [&](int id) {
    if (!lock.Wait(5000ms)) return;
    order.push_back(id);
    lock.Release();
  };
  std::thread first(caller, 1);
  while (lock.Waiters() < 1) std::this_thread::yield();
  std::thread second(caller, 2);
  while (lock.Waiters() < 2) std::this_thread::yield();
  lock.Release();
  ASSERT_TRUE(lock.Wait(5000ms));
  order.push_back(0);
  lock.Release();
  first.join();
  second.join();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 0}));
}

}  // namespace
