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
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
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

// A clock that moves only when the test moves it, and whose waits end only when the
// waiter is woken or the clock is moved: a thread that the lock forgets to wake waits for
// ever, where a clock that looks again now and then would hide it. All its waits are on
// one lock, whose mutex guards the waits it knows of.
class WakeOnlyClock : public platform::WaitClock {
 public:
  int64_t NowMs() override { return m_nowMs; }
  void WaitUntil(std::condition_variable& changed, std::unique_lock<std::mutex>& hold, int64_t deadlineMs,
                 const std::function<bool()>& ready) override {
    m_mutex = hold.mutex();
    m_waits.insert(&changed);
    while (!ready() && m_nowMs < deadlineMs) changed.wait(hold);
    m_waits.erase(&changed);
  }
  void Pause(std::chrono::microseconds length) override { m_nowMs += length.count() / 1000; }
  void Advance(std::chrono::milliseconds by) {
    if (!m_mutex) return;
    std::lock_guard<std::mutex> hold(*m_mutex);
    m_nowMs += by.count();
    for (std::condition_variable* changed : m_waits) changed->notify_all();
  }

 private:
  std::atomic<int64_t> m_nowMs{0};
  std::mutex* m_mutex = nullptr;
  std::set<std::condition_variable*> m_waits;
};

// Each thread in the queue is woken when its turn comes, and only then it takes the lock:
// a waiter that gives up (its limit passed while another held the lock) passes the turn
// on, wherever it stood in the queue; one told that the lock comes back soon still waits
// for its turn. Threads 1 to 3 queue in that order behind the test, which holds the lock.
TEST(SharedLock, TheTurnPassesToTheNextWaiterOnly) {
  struct Case {
    const char* name;
    int limitsMs[3];
    bool alert;  // the holder alerts the first waiter before it gives the lock back
    std::vector<int> order;
  } cases[] = {
      {"all wait", {5000, 5000, 5000}, false, {1, 2, 3}},
      {"the first gives up", {100, 5000, 5000}, false, {2, 3}},
      {"one in the middle gives up", {5000, 100, 5000}, false, {1, 3}},
      {"the last gives up", {5000, 5000, 100}, false, {1, 2}},
      {"all but the last give up", {100, 100, 5000}, false, {3}},
      {"the first alerted", {5000, 5000, 5000}, true, {1, 2, 3}},
      {"alerted after the first gave up", {100, 5000, 5000}, true, {2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WakeOnlyClock clock;
    SharedLock lock;  // this process only: no lock file
    lock.SetClock(&clock);
    ASSERT_TRUE(lock.Wait(100ms));
    std::vector<int> order;
    std::vector<std::thread> threads;
    int givingUp = 0;
    for (int id = 1; id <= 3; ++id) {
      givingUp += c.limitsMs[id - 1] < 200;
      threads.emplace_back([&, id] {
        if (!lock.Wait(std::chrono::milliseconds(c.limitsMs[id - 1]))) return;
        order.push_back(id);
        lock.Release();
      });
      while (lock.Waiters() < id) std::this_thread::yield();
    }
    clock.Advance(200ms);
    while (lock.Waiters() > 3 - givingUp) std::this_thread::yield();
    if (c.alert) lock.AlertNext();
    lock.Release();
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(order, c.order);
  }
}

// The run thread's ticket, taken as it gives the lock back, comes after the callers that
// were waiting and before those that come later, however late the thread comes back for
// it; a caller behind it that gives up meanwhile changes nothing, and the turn passes on
// from the run thread to the caller still waiting.
TEST(SharedLock, TheRunThreadsTicketKeepsItsPlace) {
  WakeOnlyClock clock;
  SharedLock lock;
  lock.SetClock(&clock);
  ASSERT_TRUE(lock.Wait(100ms));
  std::vector<int> order;
  auto caller = [&](int id, int limitMs) {
    if (!lock.Wait(std::chrono::milliseconds(limitMs))) return;
    order.push_back(id);
    lock.Release();
  };
  std::thread first(caller, 1, 5000);
  while (lock.Waiters() < 1) std::this_thread::yield();
  const uint64_t ticket = lock.ReleaseAndQueue();
  first.join();  // it went first, and the run thread's ticket is first now
  std::thread late(caller, 2, 100);
  std::thread later(caller, 3, 5000);
  while (lock.Waiters() < 3) std::this_thread::yield();
  clock.Advance(200ms);
  late.join();
  ASSERT_TRUE(lock.WaitQueued(ticket, 5000ms));
  order.push_back(0);
  lock.Release();
  later.join();
  EXPECT_EQ(order, (std::vector<int>{1, 0, 3}));
}

}  // namespace
