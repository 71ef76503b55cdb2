/*
 * Puts a robust, process-shared pthread mutex into named shared memory, so that processes which
 * know the name can exclude one another. One process calls create, which builds the mutex and then
 * publishes it through `ready`; the others call open, which accepts the memory only once that mark
 * is seen. After either call, lock and unlock work on the mutex inside the mapping, and lock tells
 * its caller when the previous holder died while holding it.
 */
#include "platform/SharedMutex.h"

#include <pthread.h>
#include <time.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>

namespace platform {

// The object's layout; `ready` is set last, so that a reader never uses a mutex that its
// creator has not finished making.
struct SharedMutex::Block {
  std::atomic<std::uint32_t> ready;
  std::uint32_t reserved;
  pthread_mutex_t mutex;
};

namespace {

constexpr std::uint32_t kReady = 0x584D354A;  // "J5MX"

// Whole seconds and the remainder are added apart, with a carry, because tv_nsec must stay below
// one billion. At 10.7 s with a limit of 2500 ms, ns is 1200000000, so the deadline is 10 + 2 + 1
// = 13 s and 200000000 ns.
timespec deadlineAfter(std::chrono::milliseconds limit) {
  timespec now {};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  const long long ns = now.tv_nsec + (limit.count() % 1000) * 1000000LL;
  timespec deadline {};
  deadline.tv_sec = now.tv_sec + static_cast<time_t>(limit.count() / 1000 + ns / 1000000000LL);
  deadline.tv_nsec = static_cast<long>(ns % 1000000000LL);
  return deadline;
}

}  // namespace

SharedMutex::Block* SharedMutex::block() const { return reinterpret_cast<Block*>(m_memory.data()); }

bool SharedMutex::create(const std::string& name) {
  m_error.clear();
  if (!m_memory.create(name, sizeof(Block))) {
    m_error = m_memory.error();
    return false;
  }
  Block* b = new (m_memory.data()) Block{};
  pthread_mutexattr_t attributes;
  pthread_mutexattr_init(&attributes);
  // Without the shared attribute, use from a second process is undefined; without the robust one,
  // a holder's death would leave the waiters blocked.
  pthread_mutexattr_setpshared(&attributes, PTHREAD_PROCESS_SHARED);
  pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST);
  const int made = pthread_mutex_init(&b->mutex, &attributes);
  pthread_mutexattr_destroy(&attributes);
  if (made != 0) {
    m_error = m_memory.name() + ": " + std::strerror(made);
    m_memory.close();
    return false;
  }
  // Pairs with the acquire load in open: a process that reads kReady also sees the finished mutex.
  b->ready.store(kReady, std::memory_order_release);
  return true;
}

bool SharedMutex::open(const std::string& name) {
  m_error.clear();
  if (!m_memory.open(name)) {
    m_error = m_memory.error();
    return false;
  }
  // The size is tested first, since a smaller mapping may not reach as far as `ready`.
  if (m_memory.size() < sizeof(Block) || block()->ready.load(std::memory_order_acquire) != kReady) {
    m_error = m_memory.name() + ": not a lock, or not ready yet";
    m_memory.close();
    return false;
  }
  return true;
}

void SharedMutex::close() { m_memory.close(); }

SharedMutex::LockResult SharedMutex::lock(std::chrono::milliseconds limit) {
  if (!isOpen()) return LockResult::Failed;
  pthread_mutex_t* mutex = &block()->mutex;
  int result = 0;
  if (limit.count() <= 0) {
    result = pthread_mutex_trylock(mutex);
  } else {
    const timespec deadline = deadlineAfter(limit);
    result = pthread_mutex_clocklock(mutex, CLOCK_MONOTONIC, &deadline);
  }
  switch (result) {
    case 0:
      return LockResult::Locked;
    case EOWNERDEAD:
      // EOWNERDEAD means that this caller now holds the mutex and must unlock it as usual. Unless
      // it is marked consistent first, that unlock would make the mutex unusable for every
      // process. The data it guards may have been left half changed, hence the separate result.
      pthread_mutex_consistent(mutex);
      return LockResult::OwnerDied;
    case EBUSY:
    case ETIMEDOUT:
      return LockResult::TimedOut;
    default:
      m_error = m_memory.name() + ": " + std::strerror(result);
      return LockResult::Failed;
  }
}

void SharedMutex::unlock() {
  if (isOpen()) pthread_mutex_unlock(&block()->mutex);
}

}  // namespace platform
