/*
 * Puts the link's waits on the steady clock, so a deadline made by adding milliseconds to NowMs
 * can go to WaitUntil unchanged.
 */
#include "LinkClock.h"

#include <chrono>

int64_t CSteadyLinkClock::NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void CSteadyLinkClock::WaitUntil(std::condition_variable& arrived, std::unique_lock<std::mutex>& hold,
                                 int64_t deadlineMs, const std::function<bool()>& ready) {
  arrived.wait_until(hold, std::chrono::steady_clock::time_point(std::chrono::milliseconds(deadlineMs)), ready);
}
