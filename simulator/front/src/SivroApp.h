// The library's application object: the one engine, the cross-process lock, the run
// state and the run thread. The state the run thread touches is shared with it, so that a
// thread let go after a join's time limit never reaches freed memory.
//
// Leaving the process during a run: the application object and the engine are never
// destroyed, and the library is never unloaded (it is linked "nodelete"). An exit handler,
// registered when the library is loaded and so before any run thread exists, ends the run
// and joins its thread before anything the thread uses (the plug-ins' state, made when
// the engine was) is destroyed. A run thread that does not end in time, or the run thread
// itself calling exit from its call-back, leaves the lock taken for good: the thread then
// never runs another cycle.
//
// RunState: 0 idle, 1 running, 2 stopping (the thread was told to finish or saw a break).
// 0 to 1 by StartRun; 1 to 2 by the run thread at a break or a standby break; back to 0
// by the run thread as it leaves its loop, under the lock. A thread that ended without the
// lock (its wait timed out) marks itself ended, and the next call that looks at the run
// state puts it back to 0.
//
// A break check while the run goes on answers "running, nothing to report" without a turn
// of the lock, so that a debugger polling without pause does not cut the run's bursts
// short. Whoever holds the lock publishes, before giving it back, whether a check would
// find just that (every call and every burst can change it); a check that reads it set,
// with the thread not ended and no other process sharing the lock, answers so, as a
// locked check at that moment would. Any other answer is read under the lock as before.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

#include "SharedLock.h"
#include "engine/Sivromain.h"
#include "front/Sivro.h"
#include "platform/WaitClock.h"
#include "platform/WorkerThread.h"

struct SivroState {
  SivroState();
  CSivromain engine;
  SharedLock lock;
  uint8_t runState = 0;
  SivroCallback callback = nullptr;
  uint32_t callbackValue = 0;
  uint16_t waitTime = 0;
  std::atomic<bool> threadEnded{true};
  // What the run's pauses take their time from (the lock has the same clock).
  std::atomic<platform::WaitClock*> clock{&platform::SteadyClock()};

  // With the lock held: the run state, repaired after a thread that ended without the lock.
  uint8_t RunState() {
    if (runState != 0 && threadEnded.load()) runState = 0;
    return runState;
  }
  // With the lock held, before it is given back: whether a break check now finds the run
  // going with no break.
  void PublishRunGoing() noexcept;
  // Any thread, without the lock: true when a break check would find the run going with
  // no break; false when only a check under the lock can tell.
  bool RunKnownGoing() const;

 private:
  // On a cache line of its own (the last member, so nothing follows it there): the
  // polling thread reads it without pause, the run thread writes it only when it changes.
  alignas(64) std::atomic<bool> m_runGoing{false};
};

class CSivroApp {
 public:
  CSivroApp();
  SivroState& state() { return *m_state; }
  // With the lock held and RunState 0: joins the previous run thread (time-limited) and
  // starts a new one. 1 when the previous thread does not end in time.
  int32_t StartRun();
  // Tells a run to end and joins its thread, time-limited. At exit, from the run thread
  // or after a thread that did not end, the lock stays taken.
  void EndRun(bool atExit);
  // True on the run thread (in its call-back).
  bool OnRunThread() const;

 private:
  std::shared_ptr<SivroState> m_state;
  std::unique_ptr<platform::WorkerThread> m_thread;
  std::atomic<std::thread::id> m_runThreadId{};
};

// The run thread's body.
void runThread(SivroState& state);

CSivroApp& theApp();
