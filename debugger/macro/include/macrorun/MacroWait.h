// The wait of the macro commands that run the target: the interface stays alive (its
// events, the posted messages and the due timers, so the frame's polling timer finds the
// break) until the awaited run-state flag clears. Between passes it sleeps until the
// next event or due timer, at most one polling period: it never spins.
//
// While the macro is being stopped (Stop macro, or an interrupt of a run without
// windows) the forced break is sent once per polling period until the flag clears.
#pragma once

#include "platform/afx/AfxTypes.h"

enum class MacroWaitEnd {
  Stopped,         // the flag cleared
  MacroStopped,    // a step with the "Emulating" box up: the macro was stopped first
};

// stopEndsWait: a step shown with the "Emulating" box ends its wait when the macro is
// stopped, without a forced break (its Stop stops the script, not the step).
// passPauseMs: every pass begins with a pause of that long (the newer in-circuit
// emulators are polled no faster), so the forced break goes once per pass at most.
MacroWaitEnd WaitWhileTargetBusy(const BOOL& awaited, bool stopEndsWait, int passPauseMs = 0);

// Keeps the interface alive (events, posted messages, due timers) for ms milliseconds of
// the user-interface service's clock.
void MacroPause(int ms);

// The macro is being stopped: Stop macro cleared the run flag, or the process was
// interrupted.
bool MacroStopRequested();
