// What the macro driver and the long bodies do between two items: handle what waits in
// the interface, and ask whether to end the run once Stop macro has been chosen.
#pragma once

class CLogView;

// Posted messages, due timers and the toolkit's events that wait are handled; nothing
// more.
void PumpMacroMessages();

// True when the run is to end: Stop macro was chosen (or the windowless run was
// interrupted) and "Terminate macro?" was answered Yes, which writes "Macro canceled" to
// the log. No sets the running flag again.
bool MacroStopConfirmed(CLogView& log);
