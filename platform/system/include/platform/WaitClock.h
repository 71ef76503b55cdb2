// The time that waits with a limit and self-paced pauses are measured by. The code keeps
// the steady clock; a test gives a clock of its own, so that a limit passes and a pause
// ends only when the test says so, however busy the machine is.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

namespace platform {

class WaitClock {
 public:
  virtual ~WaitClock() = default;
  virtual int64_t NowMs() = 0;
  // Waits on `changed` (its mutex held by `hold`) until `ready` holds or the clock has
  // reached deadlineMs.
  virtual void WaitUntil(std::condition_variable& changed, std::unique_lock<std::mutex>& hold, int64_t deadlineMs,
                         const std::function<bool()>& ready) = 0;
  // Lets the time pass before the caller goes on.
  virtual void Pause(std::chrono::microseconds length) = 0;
};

// The steady clock of the machine.
class SteadyWaitClock : public WaitClock {
 public:
  int64_t NowMs() override;
  void WaitUntil(std::condition_variable& changed, std::unique_lock<std::mutex>& hold, int64_t deadlineMs,
                 const std::function<bool()>& ready) override;
  void Pause(std::chrono::microseconds length) override;
};

// One steady clock for everyone who keeps the default.
WaitClock& SteadyClock();

}  // namespace platform
