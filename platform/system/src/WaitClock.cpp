/*
 * Implements the wait clock on the steady clock, so that a change of the system's time neither
 * shortens nor stretches a wait.
 */
#include "platform/WaitClock.h"

#include <thread>

namespace platform {

int64_t SteadyWaitClock::NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// deadlineMs is on the scale of NowMs, so a caller adds its limit to that. `hold` must be locked
// on entry; `ready` is tested under it, which absorbs spurious wakeups.
void SteadyWaitClock::WaitUntil(std::condition_variable& changed, std::unique_lock<std::mutex>& hold,
                                int64_t deadlineMs, const std::function<bool()>& ready) {
  changed.wait_until(hold, std::chrono::steady_clock::time_point(std::chrono::milliseconds(deadlineMs)), ready);
}

void SteadyWaitClock::Pause(std::chrono::microseconds length) { std::this_thread::sleep_for(length); }

WaitClock& SteadyClock() {
  static SteadyWaitClock clock;
  return clock;
}

}  // namespace platform
