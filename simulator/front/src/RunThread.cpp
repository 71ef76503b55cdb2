// The run thread: the program runs in bursts of machine cycles, each under the lock, so
// that the debugger's calls are served between two bursts; the pacing (wait time), the
// halt and stop polls and the call-back all happen between bursts, never inside the core's
// loop. A coprocessor or a peripheral follows the core cycle by cycle, so then a burst is
// one cycle between their hooks.
//
// A burst lasts about a fifth of a millisecond, whatever the program runs: long enough
// that a debugger polling without pause (CheckBreakGo in a loop) costs the run little, as
// it is let in once a burst, short enough that its calls are served well within a
// millisecond. The burst's length in cycles follows the speed measured on the last one.
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "SivroApp.h"

namespace {

constexpr std::chrono::milliseconds kLockLimit(3000);
constexpr std::chrono::microseconds kBurstTime(200);
constexpr uint64_t kFirstBurst = 5000, kLeastBurst = 500, kMostBurst = 20000000;
constexpr uint32_t kStandbyControl = 0xF009;

bool endsAtBreak(uint8_t status) {
  return (status >= kBreakInstruction && status <= kTraceCount) || status == kUnmappedFetchBreak ||
         status == kUnmappedDataBreak;
}
bool isStandby(uint8_t status) { return status == kHalt || status == kStop; }

void logStart(const SivroState& s) {
  if (s.callback)
    std::printf(" Callback Func: %lx\n", reinterpret_cast<unsigned long>(s.callback));
  else
    std::printf(" Callback Func: NULL\n");
  std::fflush(stdout);
  std::printf(s.callback ? " Wait Time: %x\n" : " Wait Time: %d\n", s.waitTime);
  std::fflush(stdout);
}

// Out of halt and stop mode for the next run.
void leaveStandby(CSivromain& engine) {
  uint8_t control = 0;
  if (engine.m_ReadDataMemory(kStandbyControl, 1, &control) != 0) return;
  control &= static_cast<uint8_t>(~3u);
  engine.m_WriteDataMemory(kStandbyControl, 1, &control);
}

// Cycles for the next burst from the speed of the last one: kBurstTime's worth.
uint64_t nextBurst(uint64_t cycles, std::chrono::steady_clock::duration took) {
  const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(took).count();
  if (nanoseconds <= 0) return kMostBurst;
  const double perBurst = static_cast<double>(cycles) * std::chrono::nanoseconds(kBurstTime).count() / nanoseconds;
  // At most twice the last: one burst that ran unusually fast must not make the next long.
  return std::clamp<uint64_t>(static_cast<uint64_t>(perBurst), kLeastBurst, std::min(2 * cycles, kMostBurst));
}

struct RunPace {
  unsigned startup = 0;
  uint32_t pause = 0;
  uint64_t burst = kFirstBurst;
};

// A burst in two parts: before the last quarter, the caller waiting is woken, so that it
// is awake for its turn when the burst ends. A part that ends the run ends the burst.
uint64_t runAlertingNext(SivroState& s, uint64_t cycles) {
  const uint64_t head = cycles - cycles / 4;
  const uint64_t ran = s.engine.m_ExecuteCycles(head);
  if (ran != head || s.engine.GetSimRun() != kRunning) return ran;
  s.lock.AlertNext();
  return ran + s.engine.m_ExecuteCycles(cycles - head);
}

// One pass with the lock held; returns the status to report (0 none) and the pause owed.
uint8_t runBurst(SivroState& s, RunPace& pace) {
  CSivromain& engine = s.engine;
  const bool cycleByCycle = engine.HasCoSimulation() || s.waitTime != 0;
  if (pace.startup < 3) ++pace.startup;
  if (cycleByCycle) {
    engine.m_GetExternalWait();
    if (pace.startup >= 3) engine.m_ExternalRun();
  }
  if (isStandby(engine.GetSimRun())) {
    engine.m_CheckInterruptStopHalt();
    return 0;
  }
  if (cycleByCycle && pace.startup >= 3) engine.m_InternalRun();
  const auto start = std::chrono::steady_clock::now();
  const uint64_t ran = cycleByCycle ? engine.m_ExecuteCycles(1) : runAlertingNext(s, pace.burst);
  if (!cycleByCycle && ran == pace.burst) pace.burst = nextBurst(ran, std::chrono::steady_clock::now() - start);
  const uint8_t status = engine.GetSimRun();
  pace.pause = s.waitTime;
  if (endsAtBreak(status) || status == kStandbyBreak) s.runState = 2;
  return status;
}

}  // namespace

void runThread(SivroState& s) {
  CSivromain& engine = s.engine;
  if (!s.lock.Wait(kLockLimit)) return;
  if (engine.m_LogState() != 0) logStart(s);
  s.lock.Release();
  RunPace pace;
  bool queued = false;  // the thread's next turn is taken already
  uint64_t ticket = 0;
  for (;;) {
    if (!(queued ? s.lock.WaitQueued(ticket, kLockLimit) : s.lock.Wait(kLockLimit)))
      return;  // RunState is repaired by the next call
    if (s.runState != 1) break;
    if (pace.pause) {
      const uint32_t slice = pace.pause < 100 ? pace.pause : 100;
      pace.pause -= slice;
      s.lock.Release();
      queued = false;
      s.clock.load()->Pause(std::chrono::milliseconds(slice));
      continue;
    }
    const bool standby = isStandby(engine.GetSimRun());
    const uint8_t status = runBurst(s, pace);
    const SivroCallback callback = s.callback;
    const uint32_t value = s.callbackValue;
    // The next burst queues at once, so that callers go in between two bursts in turn;
    // not before a call-back (it may call the library) or a pause.
    const bool callingBack = status != 0 && !endsAtBreak(status) && callback;
    queued = !callingBack && !standby && pace.pause == 0;
    s.PublishRunGoing();
    if (queued)
      ticket = s.lock.ReleaseAndQueue();
    else
      s.lock.Release();
    if (callingBack) callback(status, value);
    if (standby) s.clock.load()->Pause(std::chrono::microseconds(200));  // poll a halted core gently
  }
  leaveStandby(engine);
  s.runState = 0;
  s.PublishRunGoing();
  s.lock.Release();
}
