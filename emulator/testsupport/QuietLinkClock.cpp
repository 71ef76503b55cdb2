/*
 * Moves the link's time by assignment: TakeTime() adds a responder's delay, Pause() adds its own
 * length, and waitFor() jumps to the deadline. TakeTime() runs in the fake's thread and the waits
 * in the link's, so m_waiting tells the one that the other has begun. While a responder is held
 * there its write is unhandled, so the fake is not quiet and the deadline jump cannot come first.
 */
#include "QuietLinkClock.h"

#include <chrono>
#include <thread>

void QuietLinkClock::TakeTime(int64_t ms) {
  std::unique_lock<std::mutex> hold(m_mutex);
  m_waitBegan.wait(hold, [this] { return m_waiting > 0; });
  m_now += ms;
}

void QuietLinkClock::Pause(std::chrono::microseconds length) {
  while (!m_emulator.quiet()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Rounded up: 1500 microseconds count as 2 ms.
  m_now += std::chrono::ceil<std::chrono::milliseconds>(length).count();
}

void QuietLinkClock::WaitUntil(std::condition_variable& arrived, std::unique_lock<std::mutex>& hold,
                               int64_t deadlineMs, const std::function<bool()>& ready) {
  {
    // Released before the wait, or TakeTime() could not get on.
    std::lock_guard<std::mutex> own(m_mutex);
    ++m_waiting;
  }
  m_waitBegan.notify_all();
  waitFor(arrived, hold, deadlineMs, ready);
  std::lock_guard<std::mutex> own(m_mutex);
  --m_waiting;
}

void QuietLinkClock::waitFor(std::condition_variable& arrived, std::unique_lock<std::mutex>& hold,
                             int64_t deadlineMs, const std::function<bool()>& ready) {
  while (!ready() && m_now < deadlineMs) {
    if (m_emulator.quiet()) {
      m_now = deadlineMs;
      return;
    }
    // The fake does not signal the link's wait when it falls quiet: look again soon. How
    // soon changes only how fast the test runs, never what it sees.
    arrived.wait_for(hold, std::chrono::milliseconds(1));
  }
}

std::unique_ptr<CHolvet> QuietSerialLink(int32_t model, const FakeEmulator& emulator) {
  auto link = std::make_unique<CHolvet>(model, 1);
  link->SetClock(std::make_shared<QuietLinkClock>(emulator));
  return link;
}
