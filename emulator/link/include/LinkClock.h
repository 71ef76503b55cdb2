// The time the serial reply wait measures its time-outs by. The link keeps the steady
// clock; a test gives a clock of its own, so that a reply counts as late only when the
// test says so, however busy the machine is.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

class CLinkClock {
 public:
  virtual ~CLinkClock() = default;
  virtual int64_t NowMs() = 0;
  // Waits on `arrived` (its mutex held by `hold`) until `ready` holds or the clock has
  // reached deadlineMs.
  virtual void WaitUntil(std::condition_variable& arrived, std::unique_lock<std::mutex>& hold, int64_t deadlineMs,
                         const std::function<bool()>& ready) = 0;
};

// The steady clock of the machine.
class CSteadyLinkClock : public CLinkClock {
 public:
  int64_t NowMs() override;
  void WaitUntil(std::condition_variable& arrived, std::unique_lock<std::mutex>& hold, int64_t deadlineMs,
                 const std::function<bool()>& ready) override;
};
