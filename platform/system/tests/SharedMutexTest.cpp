/*
 * Checks a named mutex shared between processes, first on names that hold no lock, then with a
 * forked child as the rival. The child opens the lock by name and reports through a pipe, so the
 * parent goes on only once the lock is taken or the attempt has failed. The parent has to create
 * the lock before it forks, and each later result depends on how the previous holder ended.
 */
#include "platform/SharedMutex.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace {

using platform::SharedMemory;
using platform::SharedMutex;
using Result = SharedMutex::LockResult;

std::string uniqueName(const char* what) {
  return "j5test_mutex_" + std::string(what) + "_" + std::to_string(::getpid());
}

// A process that opens the lock, takes it, says so through a pipe and then either keeps it
// until it is killed or gives it back and ends.
class Holder {
 public:
  Holder(const std::string& name, bool dieHolding) : m_dieHolding(dieHolding) {
    int ready[2];
    if (::pipe(ready) != 0) std::abort();
    m_pid = ::fork();
    if (m_pid == 0) {
      SharedMutex mutex;
      char answer = mutex.open(name) && mutex.lock(std::chrono::milliseconds(0)) == Result::Locked ? 'l' : 'x';
      // A child without the lock leaves here, so pause() is reached only while holding it.
      if (::write(ready[1], &answer, 1) != 1 || answer != 'l') ::_exit(1);
      if (dieHolding) ::pause();
      mutex.unlock();
      ::_exit(0);
    }
    ::close(ready[1]);
    char answer = 0;
    // The parent's write end is closed by now, so a child that dies silently gives end of file (0
    // bytes) instead of blocking this read.
    m_holding = ::read(ready[0], &answer, 1) == 1 && answer == 'l';
    ::close(ready[0]);
  }
  ~Holder() { end(); }
  bool holding() const { return m_holding; }
  // Kills the holder that keeps the lock; waits for the other to end by itself.
  void end() {
    if (m_pid <= 0) return;
    if (m_dieHolding) ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, nullptr, 0);
    // Makes a second call do nothing: the destructor runs after an explicit end() and must not
    // signal a reaped pid.
    m_pid = -1;
  }

 private:
  bool m_dieHolding;
  pid_t m_pid = -1;
  bool m_holding = false;
};

TEST(SharedMutex, OnlyAReadyLockOpens) {
  SharedMutex mutex;
  EXPECT_FALSE(mutex.open(uniqueName("missing")));
  EXPECT_EQ(mutex.lock(std::chrono::milliseconds(0)), Result::Failed) << "not open";
  SharedMemory other;
  ASSERT_TRUE(other.create(uniqueName("plain"), 4096));
  EXPECT_FALSE(mutex.open(other.name())) << "zero bytes are not a lock";
  EXPECT_FALSE(mutex.error().empty());
}

TEST(SharedMutex, AnotherProcessHoldingItKeepsUsOutUntilItLetsGoOrDies) {
  const std::string name = uniqueName("held");
  SharedMutex creator;
  ASSERT_TRUE(creator.create(name)) << creator.error();
  ASSERT_EQ(creator.lock(std::chrono::milliseconds(0)), Result::Locked);
  creator.unlock();
  {
    Holder alive(name, /*dieHolding=*/true);
    ASSERT_TRUE(alive.holding());
    EXPECT_EQ(creator.lock(std::chrono::milliseconds(0)), Result::TimedOut);
    alive.end();
    // OwnerDied still hands over the lock, hence the unlock that follows.
    EXPECT_EQ(creator.lock(std::chrono::milliseconds(100)), Result::OwnerDied) << "killed holding it";
    creator.unlock();
  }
  EXPECT_EQ(creator.lock(std::chrono::milliseconds(0)), Result::Locked) << "consistent again";
  creator.unlock();
  Holder polite(name, /*dieHolding=*/false);
  ASSERT_TRUE(polite.holding());
  polite.end();
  EXPECT_EQ(creator.lock(std::chrono::milliseconds(100)), Result::Locked) << "released before it ended";
  creator.unlock();
}

}  // namespace
