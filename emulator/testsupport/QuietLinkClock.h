// A clock for the serial link's reply waits that stands still while the fake emulator has
// something on the way and jumps to the wait's deadline once it has nothing more to send.
// A reply counts as late only when it will never come, however busy the machine is, and
// the time a wait took tells which time-out ended it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "FakeEmulator.h"
#include "Holvet.h"
#include "platform/WaitClock.h"

class QuietLinkClock : public platform::WaitClock {
 public:
  explicit QuietLinkClock(const FakeEmulator& emulator) : m_emulator(emulator) {}

  int64_t NowMs() override { return m_now; }
  // The emulator takes that long over the command it has received (a responder calls
  // it): once the link waits for the reply, the clock moves on by that much.
  void TakeTime(int64_t ms);
  void WaitUntil(std::condition_variable& arrived, std::unique_lock<std::mutex>& hold, int64_t deadlineMs,
                 const std::function<bool()>& ready) override;
  // A pause is the emulator's moment to act on what it was sent (a rate switch): it ends
  // once the emulator has handled every write and nothing it sent is left unread.
  void Pause(std::chrono::microseconds length) override;

 private:
  void waitFor(std::condition_variable& arrived, std::unique_lock<std::mutex>& hold, int64_t deadlineMs,
               const std::function<bool()>& ready);

  const FakeEmulator& m_emulator;
  std::atomic<int64_t> m_now{0};
  std::mutex m_mutex;
  std::condition_variable m_waitBegan;
  int m_waiting = 0;  // reply waits in progress
};

// A serial link of the model whose waits run on a quiet clock of the emulator.
std::unique_ptr<CHolvet> QuietSerialLink(int32_t model, const FakeEmulator& emulator);
