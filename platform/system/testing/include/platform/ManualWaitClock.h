// A clock for tests that moves only when the test or a pause moves it. A wait with a
// limit ends at its limit only once the clock has been moved past it, however long the
// machine takes; a pause either moves the clock by its length at once (skipped) or holds
// its thread until the test has moved the clock to the pause's end (held), so that a
// test lets a thread that paces itself go on pause by pause.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

#include "platform/WaitClock.h"

namespace platform {

class ManualWaitClock : public WaitClock {
 public:
  enum class Pauses { kSkipped, kHeld };
  explicit ManualWaitClock(Pauses pauses = Pauses::kSkipped) : m_pauses(pauses) {}

  int64_t NowMs() override { return m_nowUs / 1000; }
  void WaitUntil(std::condition_variable& changed, std::unique_lock<std::mutex>& hold, int64_t deadlineMs,
                 const std::function<bool()>& ready) override;
  void Pause(std::chrono::microseconds length) override;

  void Advance(std::chrono::microseconds by);
  // From now on pauses are skipped or held; a held pause under way ends when skipped.
  void SetPauses(Pauses pauses);
  // Held pauses: lets `length` pass for the one thread that pauses, moving the clock to the
  // end of each of its pauses in turn once it has begun it, and to the end of `length` when
  // its next pause ends later; it then waits in that pause. False as soon as `giveUp`
  // holds while no pause is under way (a thread that does not pause).
  bool PassPausedTime(std::chrono::milliseconds length, const std::function<bool()>& giveUp);
  uint64_t PausesBegun() const;

 private:
  std::atomic<Pauses> m_pauses;
  std::atomic<int64_t> m_nowUs{0};
  mutable std::mutex m_mutex;
  std::condition_variable m_moved;
  bool m_pausing = false;    // a held pause is under way
  int64_t m_pauseEndUs = 0;  // and ends then
  uint64_t m_pausesBegun = 0;
};

}  // namespace platform
