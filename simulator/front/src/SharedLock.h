// The lock that serialises every call into the simulator and every burst of its run
// thread, across the threads of this process and across every process that loads the
// library. Across processes it is an flock on a per-user lock file, which the system
// frees when its holder dies, so a crashed debugger never blocks the next one; inside the
// process a timed mutex comes first, so the one descriptor is held by one thread at a time.
// Every wait has a time limit.
#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>

class SharedLock {
 public:
  SharedLock() = default;
  ~SharedLock();
  SharedLock(const SharedLock&) = delete;
  SharedLock& operator=(const SharedLock&) = delete;

  // Opens (creating when missing) "DKC_MSECT_MMF_<name>" in the user's runtime folder
  // ($XDG_RUNTIME_DIR, else /tmp with the user id added). False when it cannot be opened
  // or belongs to another user.
  bool Create(const std::string& name);
  // True when the lock was taken within the limit.
  bool Wait(std::chrono::milliseconds limit);
  void Release();
  // Threads of this process waiting in Wait: the run thread gives way to them.
  int Waiters() const { return m_waiters.load(std::memory_order_relaxed); }
  const std::string& path() const { return m_path; }

 private:
  std::timed_mutex m_inProcess;
  std::atomic<int> m_waiters{0};
  int m_fd = -1;
  std::string m_path;
};

// Holds a taken lock until the end of the scope, exceptions included.
class SharedLockHold {
 public:
  explicit SharedLockHold(SharedLock& lock) : m_lock(lock) {}
  ~SharedLockHold() { m_lock.Release(); }
  SharedLockHold(const SharedLockHold&) = delete;
  SharedLockHold& operator=(const SharedLockHold&) = delete;

 private:
  SharedLock& m_lock;
};
