/*
 * Keeps a macro waiting, for a time or for the target, while messages are still pumped. Both waits
 * alternate between pumping and sleeping until the next event, timer or poll period, and the
 * target wait also watches for a stop request.
 */
#include "macrorun/MacroWait.h"

#include <algorithm>
#include <cstdint>

#include "frame/MainFrame.h"
#include "macrorun/MacroStop.h"
#include "platform/Interrupt.h"
#include "platform/ui/EventWait.h"
#include "platform/ui/UiService.h"
#include "platform/ui/Wnd.h"
#include "shell/NqBaseApp.h"
#include "target/ExecutionCommand.h"

namespace {

// The period the run commands poll at; the stop's forced break is repeated at it too.
constexpr int kWaitPeriodMs = static_cast<int>(PollSteppingMs);

// A negative time means no timer is pending, so the full period is used.
int nextWaitMs() {
  const int untilTimer = AfxMsUntilNextTimer();
  return untilTimer < 0 ? kWaitPeriodMs : std::min(untilTimer, kWaitPeriodMs);
}

}  // namespace

void MacroPause(int ms) {
  CUiService& ui = GetUiService();
  // A negative pause becomes 0, which still pumps the messages once.
  const uint64_t until = ui.NowMs() + static_cast<uint64_t>(std::max(ms, 0));
  for (;;) {
    PumpMacroMessages();
    const uint64_t now = ui.NowMs();
    if (now >= until) return;
    AfxWaitForEvent(std::min(nextWaitMs(), static_cast<int>(until - now)));
  }
}

bool MacroStopRequested() { return GetNqBaseApp()->m_bMacroRunning == 0 || platform::interruptRequested(); }

// The caller's flag is held by reference and read again after each pump. It is tested before the
// stop, so a target that has already finished gives Stopped. With stopEndsWait false, a stop
// forces a break and the wait goes on until the flag clears.
MacroWaitEnd WaitWhileTargetBusy(const BOOL& awaited, bool stopEndsWait, int passPauseMs) {
  CUiService& ui = GetUiService();
  bool breakSent = false;
  uint64_t lastBreak = 0;
  for (;;) {
    if (passPauseMs > 0) MacroPause(passPauseMs);
    PumpMacroMessages();
    if (!awaited) return MacroWaitEnd::Stopped;
    if (MacroStopRequested()) {
      if (stopEndsWait) return MacroWaitEnd::MacroStopped;
      if (!breakSent || ui.NowMs() - lastBreak >= static_cast<uint64_t>(kWaitPeriodMs)) {
        GetNqBaseApp()->m_pExecCmd->Terminate();
        breakSent = true;
        lastBreak = ui.NowMs();
      }
    }
    // A timer due now is fired by the next pump.
    if (const int wait = nextWaitMs(); wait > 0) AfxWaitForEvent(wait);
  }
}
