#include "SharedLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/UserRuntimeFolder.h"

namespace {

constexpr int64_t kLookForOthersMs = 1;
constexpr std::chrono::microseconds kFilePoll(100);
// How often a thread that expects its turn soon looks for it, giving the processor way
// between two looks, before it sleeps: about the time a sleeping thread takes to wake.
constexpr int kAwakeLooks = 200;

// A byte-0 record lock: every process that uses the simulator holds it shared.
struct flock presenceLock(short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 1;
  return lock;
}

}  // namespace

std::string userLockFolder(std::string& error) { return platform::userRuntimeFolder("sivro", error); }

SharedLock::~SharedLock() {
  if (m_fd >= 0) ::close(m_fd);
}

bool SharedLock::Create(const std::string& name) {
  if (name.size() > 128) return false;
  const std::string folder = userLockFolder(m_error);
  if (folder.empty()) return false;
  m_path = folder + "/DKC_MSECT_MMF_" + name;
  m_fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  struct stat info {};
  if (m_fd < 0 || ::fstat(m_fd, &info) != 0 || info.st_uid != ::getuid() || !S_ISREG(info.st_mode)) {
    m_error = m_path + ": " + (m_fd < 0 ? std::strerror(errno) : "not a file of this user's");
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    return false;
  }
  struct flock present = presenceLock(F_RDLCK);
  if (::fcntl(m_fd, F_SETLK, &present) != 0) m_error = m_path + ": " + std::strerror(errno);
  return true;
}

bool SharedLock::Wait(std::chrono::milliseconds limit) {
  const int64_t deadline = m_clock.load()->NowMs() + limit.count();
  std::unique_lock<std::mutex> hold(m_mutex);
  const uint64_t ticket = m_nextTicket++;
  m_queue.push_back({ticket, nullptr});
  return waitTurn(hold, ticket, deadline, false);
}

bool SharedLock::WaitQueued(uint64_t ticket, std::chrono::milliseconds limit) {
  const int64_t deadline = m_clock.load()->NowMs() + limit.count();
  std::unique_lock<std::mutex> hold(m_mutex);
  return waitTurn(hold, ticket, deadline, true);
}

// With the ticket in the queue: waits for its turn, takes the lock, leaves the queue.
// Awake first, or once alerted, the thread looks for its turn a while before it sleeps.
bool SharedLock::waitTurn(std::unique_lock<std::mutex>& hold, uint64_t ticket, int64_t deadlineMs,
                          bool awakeFirst) {
  Waiter self;
  self.alerted = awakeFirst;
  entryOf(ticket)->waiter = &self;
  platform::WaitClock& clock = *m_clock.load();
  for (;;) {
    clock.WaitUntil(self.wake, hold, deadlineMs, [&] { return self.alerted || myTurn(ticket); });
    if (!self.alerted || myTurn(ticket) || clock.NowMs() >= deadlineMs) break;
    self.alerted = false;
    hold.unlock();
    lookForTurnAwake(ticket);
    hold.lock();
  }
  const bool turn = myTurn(ticket);
  m_queue.erase(entryOf(ticket));
  if (turn) m_held = true;
  turnChanged();  // when given up, the next in the queue may be free to go now
  if (!turn) return false;
  hold.unlock();
  if (takeAcrossProcesses(deadlineMs)) return true;
  hold.lock();
  m_held = false;
  turnChanged();
  return false;
}

std::deque<SharedLock::Entry>::iterator SharedLock::entryOf(uint64_t ticket) {
  return std::find_if(m_queue.begin(), m_queue.end(), [&](const Entry& e) { return e.ticket == ticket; });
}

// With the mutex held, after the lock or the queue's first ticket changed: wakes the first
// waiter when the lock is free for it, and only that one.
void SharedLock::turnChanged() {
  const bool free = !m_held && !m_queue.empty();
  m_freeFor.store(free ? m_queue.front().ticket : kNoTicket, std::memory_order_release);
  if (free && m_queue.front().waiter) m_queue.front().waiter->wake.notify_one();
}

void SharedLock::lookForTurnAwake(uint64_t ticket) const {
  for (int look = 0; look < kAwakeLooks && m_freeFor.load(std::memory_order_acquire) != ticket; ++look)
    std::this_thread::yield();
}

void SharedLock::AlertNext() {
  std::lock_guard<std::mutex> hold(m_mutex);
  if (m_queue.empty() || !m_queue.front().waiter) return;
  m_queue.front().waiter->alerted = true;
  m_queue.front().waiter->wake.notify_one();
}

void SharedLock::Release() {
  releaseAcrossProcesses();
  std::lock_guard<std::mutex> hold(m_mutex);
  m_held = false;
  turnChanged();
}

uint64_t SharedLock::ReleaseAndQueue() {
  releaseAcrossProcesses();
  std::lock_guard<std::mutex> hold(m_mutex);
  const uint64_t ticket = m_nextTicket++;
  m_queue.push_back({ticket, nullptr});
  m_held = false;
  turnChanged();
  return ticket;
}

void SharedLock::releaseAcrossProcesses() {
  if (!m_heldAcross) return;
  ::flock(m_fd, LOCK_UN);
  m_heldAcross = false;
}

void SharedLock::SetClock(platform::WaitClock* clock) {
  m_clock = clock ? clock : &platform::SteadyClock();
  m_nextLookMs = 0;  // a time of the other clock
}

int SharedLock::Waiters() {
  std::lock_guard<std::mutex> hold(m_mutex);
  return static_cast<int>(m_queue.size());
}

// With the in-process lock held: the file lock too while another process uses the
// simulator. Another process may hold the file: poll it, briefly, until the deadline.
bool SharedLock::takeAcrossProcesses(int64_t deadlineMs) {
  if (m_fd < 0 || !othersPresent()) return true;
  platform::WaitClock& clock = *m_clock.load();
  while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
    if (clock.NowMs() >= deadlineMs) return false;
    clock.Pause(kFilePoll);
  }
  m_heldAcross = true;
  return true;
}

// Whether another process holds its presence lock; looked at again after a millisecond,
// so that a newcomer is seen at once by a busy process and costs an idle one nothing.
bool SharedLock::othersPresent() {
  const int64_t now = m_clock.load()->NowMs();
  if (now < m_nextLookMs) return m_others.load(std::memory_order_relaxed);
  m_nextLookMs = now + kLookForOthersMs;
  struct flock probe = presenceLock(F_WRLCK);
  const bool others = ::fcntl(m_fd, F_GETLK, &probe) != 0 || probe.l_type != F_UNLCK;
  if (m_others.load(std::memory_order_relaxed) != others) m_others.store(others);
  return others;
}
