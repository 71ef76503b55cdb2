#include "platform/ManualWaitClock.h"

namespace platform {

namespace {

// How often a waiter looks at the clock again: the clock does not signal the waiter's
// condition when it moves. It changes only how fast a test runs, never what it sees.
constexpr std::chrono::milliseconds kLookAgain(1);

}  // namespace

void ManualWaitClock::WaitUntil(std::condition_variable& changed, std::unique_lock<std::mutex>& hold,
                                int64_t deadlineMs, const std::function<bool()>& ready) {
  while (!ready() && NowMs() < deadlineMs) changed.wait_for(hold, kLookAgain);
}

void ManualWaitClock::Pause(std::chrono::microseconds length) {
  if (m_pauses == Pauses::kSkipped) {
    Advance(length);
    return;
  }
  std::unique_lock<std::mutex> hold(m_mutex);
  const int64_t end = m_nowUs + length.count();
  m_pausing = true;
  m_pauseEndUs = end;
  ++m_pausesBegun;
  m_moved.notify_all();
  m_moved.wait(hold, [&] { return m_nowUs >= end || m_pauses == Pauses::kSkipped; });
  m_pausing = false;
  m_moved.notify_all();
}

void ManualWaitClock::Advance(std::chrono::microseconds by) {
  std::lock_guard<std::mutex> hold(m_mutex);
  m_nowUs += by.count();
  m_moved.notify_all();
}

void ManualWaitClock::SetPauses(Pauses pauses) {
  std::lock_guard<std::mutex> hold(m_mutex);
  m_pauses = pauses;
  m_moved.notify_all();
}

bool ManualWaitClock::PassPausedTime(std::chrono::milliseconds length, const std::function<bool()>& giveUp) {
  std::unique_lock<std::mutex> hold(m_mutex);
  const int64_t target = m_nowUs + std::chrono::microseconds(length).count();
  uint64_t passed = 0;  // the pauses whose end the clock has been moved to
  for (;;) {
    // The pause to end next: one begun after the last one ended.
    while (!(m_pausing && m_pausesBegun != passed)) {
      hold.unlock();
      const bool stop = giveUp();
      hold.lock();
      if (stop) return false;
      m_moved.wait_for(hold, kLookAgain);
    }
    passed = m_pausesBegun;
    if (m_pauseEndUs > target) {
      m_nowUs = target;
      return true;
    }
    m_nowUs = m_pauseEndUs;
    m_moved.notify_all();
  }
}

uint64_t ManualWaitClock::PausesBegun() const {
  std::lock_guard<std::mutex> hold(m_mutex);
  return m_pausesBegun;
}

}  // namespace platform
