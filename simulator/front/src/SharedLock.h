// The lock that serialises every call into the simulator and every burst of its run
// thread, across the threads of this process and across every process of the user that
// loads the library.
//
// Inside the process it is a queue of tickets: threads take the lock in the order they
// asked for it, so the run thread, asking again right after a burst, gives way to a caller
// already waiting, and a caller polling without pause gets one call in between two bursts.
// Each waiting thread sleeps on a condition of its own, woken only when its turn may have
// come; the run thread, whose turn comes back right after the callers' short calls, and a
// caller told that the burst ends soon, look for their turn awake for a while before they
// sleep, so that a hand-over does not wait for a sleeping thread to be scheduled.
//
// Across processes it is an flock on the lock file, taken only while another process has
// the library loaded: each such process holds a shared record lock on the file's first
// byte for its life, and a process asks (at most once a millisecond) whether another one
// holds it. The system frees both locks when a process dies, so a crashed debugger never
// blocks the next one.
//
// The lock file lies in a folder that only the user can create and own: "sivro" in
// $XDG_RUNTIME_DIR, else in $XDG_CACHE_HOME or ~/.cache, made with mode 0700 and refused
// when it is not a folder of the user's with no access for others. Every wait has a
// time limit, measured by the lock's clock (the steady clock unless a test gives its own).
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>

#include "platform/WaitClock.h"

class SharedLock {
 public:
  SharedLock() = default;
  ~SharedLock();
  SharedLock(const SharedLock&) = delete;
  SharedLock& operator=(const SharedLock&) = delete;

  // Opens (creating when missing) "DKC_MSECT_MMF_<name>" in the user's lock folder and
  // announces this process there. False, with error() saying why, when the folder or the
  // file is not the user's own; the lock then works inside the process only.
  bool Create(const std::string& name);
  // True when the lock was taken within the limit.
  bool Wait(std::chrono::milliseconds limit);
  void Release();
  // The run thread between two bursts: gives the lock back and takes its place in the
  // queue at once, so that the callers waiting go first and the others after its next
  // burst, however late the thread comes back to WaitQueued with its ticket. Only for a
  // thread that calls nothing of the library before that.
  uint64_t ReleaseAndQueue();
  bool WaitQueued(uint64_t ticket, std::chrono::milliseconds limit);
  // The holder gives the lock back soon: the first thread waiting wakes now and looks for
  // its turn awake.
  void AlertNext();
  // Threads of this process waiting in Wait.
  int Waiters();
  // Any thread: whether another process used the lock when it was last looked at (at most
  // a millisecond before a take), so that taking it means taking the file lock too.
  bool SharedWithOthers() const { return m_others.load(); }
  // The clock of the time limits and of the polls across processes; null: the steady one.
  // Only by the thread that holds the lock, or while no thread uses it.
  void SetClock(platform::WaitClock* clock);

  const std::string& path() const { return m_path; }
  const std::string& error() const { return m_error; }

 private:
  // A thread waiting for its turn; it lives on that thread's stack while it is queued.
  struct Waiter {
    std::condition_variable wake;
    bool alerted = false;
  };
  struct Entry {
    uint64_t ticket;
    Waiter* waiter;  // null until the ticket's thread waits
  };
  static constexpr uint64_t kNoTicket = ~uint64_t{0};

  bool waitTurn(std::unique_lock<std::mutex>& hold, uint64_t ticket, int64_t deadlineMs, bool awakeFirst);
  bool myTurn(uint64_t ticket) const { return !m_held && m_queue.front().ticket == ticket; }
  std::deque<Entry>::iterator entryOf(uint64_t ticket);
  void turnChanged();
  void lookForTurnAwake(uint64_t ticket) const;
  void releaseAcrossProcesses();
  bool takeAcrossProcesses(int64_t deadlineMs);
  bool othersPresent();

  std::mutex m_mutex;
  bool m_held = false;
  std::deque<Entry> m_queue;  // the waiting threads' tickets, first come first
  std::atomic<uint64_t> m_freeFor{kNoTicket};  // the first ticket while the lock is free
  uint64_t m_nextTicket = 0;
  bool m_heldAcross = false;
  std::atomic<bool> m_others{false};
  int64_t m_nextLookMs = 0;
  std::atomic<platform::WaitClock*> m_clock{&platform::SteadyClock()};
  int m_fd = -1;
  std::string m_path;
  std::string m_error;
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

// The user's lock folder, made when missing; empty with `error` set when it cannot be
// made or is not the user's own (a link, a file, another owner, access for others).
std::string userLockFolder(std::string& error);
