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
MacroWaitEnd WaitWhileTargetBusy(const BOOL& awaited, bool stopEndsWait);

// The macro is being stopped: Stop macro cleared the run flag, or the process was
// interrupted.
bool MacroStopRequested();
