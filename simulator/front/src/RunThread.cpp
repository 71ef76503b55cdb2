// The run thread: the program runs in bursts of machine cycles, each under the lock, so
// that the debugger's calls are served between two bursts; the pacing (wait time), the
// halt and stop polls and the call-back all happen between bursts, never inside the core's
// loop. A coprocessor or a peripheral follows the core cycle by cycle, so then a burst is
// one cycle between their hooks.
#include <chrono>
#include <cstdio>
#include <thread>

#include "SivroApp.h"

namespace {

constexpr std::chrono::milliseconds kLockLimit(3000);
constexpr uint64_t kBurstCycles = 5000;
constexpr std::chrono::milliseconds kGiveWay(5);
constexpr uint32_t kStandbyControl = 0xF009;

bool endsAtBreak(uint8_t status) { return (status >= 5 && status <= 11) || status == 13 || status == 14; }
bool isStandby(uint8_t status) { return status == 1 || status == 2; }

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

// One pass with the lock held; returns the status to report (0 none) and the pause owed.
uint8_t runBurst(SivroState& s, unsigned& startup, uint32_t& pause) {
  CSivromain& engine = s.engine;
  const bool cycleByCycle = engine.HasCoSimulation() || s.waitTime != 0;
  if (startup < 3) ++startup;
  if (cycleByCycle) {
    engine.m_GetExternalWait();
    if (startup >= 3) engine.m_ExternalRun();
  }
  if (isStandby(engine.GetSimRun())) {
    engine.m_CheckInterruptStopHalt();
    return 0;
  }
  if (cycleByCycle && startup >= 3) engine.m_InternalRun();
  engine.m_ExecuteCycles(cycleByCycle ? 1 : kBurstCycles);
  const uint8_t status = engine.GetSimRun();
  pause = s.waitTime;
  if (endsAtBreak(status) || status == 12) s.runState = 2;
  return status;
}

}  // namespace

void runThread(SivroState& s) {
  CSivromain& engine = s.engine;
  if (!s.lock.Wait(kLockLimit)) return;
  if (engine.m_LogState() != 0) logStart(s);
  s.lock.Release();
  unsigned startup = 0, pass = 0;
  uint32_t pause = 0;
  for (;;) {
    if (!s.lock.Wait(kLockLimit)) return;  // RunState is repaired by the next call
    if (s.runState != 1) break;
    if (pause) {
      const uint32_t slice = pause < 100 ? pause : 100;
      pause -= slice;
      s.lock.Release();
      std::this_thread::sleep_for(std::chrono::milliseconds(slice));
      continue;
    }
    const bool standby = isStandby(engine.GetSimRun());
    const uint8_t status = runBurst(s, startup, pause);
    const SivroCallback callback = s.callback;
    const uint32_t value = s.callbackValue;
    s.lock.Release();
    if (status != 0 && !endsAtBreak(status) && callback) callback(status, value);
    // Give way to a caller waiting for the lock (until it has it, at most 5 ms); poll a
    // halted core gently.
    if (s.lock.Waiters() > 0)
      for (auto limit = std::chrono::steady_clock::now() + kGiveWay;
           s.lock.Waiters() > 0 && std::chrono::steady_clock::now() < limit;)
        std::this_thread::yield();
    if (standby) std::this_thread::sleep_for(std::chrono::microseconds(200));
    else if (++pass % 100 == 0) std::this_thread::yield();
  }
  leaveStandby(engine);
  s.runState = 0;
  s.lock.Release();
}
