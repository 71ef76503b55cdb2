// The start-up steps that reach the target (in-circuit emulators and the simulator): the
// connection with its settings, the target information check, the simulator's binding,
// the target command objects, the device definition, the memory maps and the address
// limits; and their release at the end.
#pragma once

#include "platform/afx/AfxTypes.h"

class CMainFrame;
class CNqBaseApp;

// The emulator set-up frame serves only the in-circuit emulators (message 7209).
BOOL SetupFrameSuitsTarget(CNqBaseApp& app);
// The connection settings of the profile (with the resumed run flag), the refusals
// before the connection, the connection and the first target information check. FALSE
// stops start-up (the reason is already told). dialogAsked: whether the profile asked
// for the settings dialog, before the command line's project could turn it off.
BOOL ConnectTarget(CNqBaseApp& app, BOOL& dialogAsked);
// The device definition read, the simulator description written, the simulator library
// loaded and bound.
BOOL BindSimulatorAtStart(CNqBaseApp& app);
// Everything from the emulator's identity to the address limits, once the frame exists
// (it uploads the FPGA data file).
BOOL SetUpTarget(CNqBaseApp& app, CMainFrame& frame, BOOL dialogAsked);
// Update mode's short start: the emulator's versions and identity and the target objects,
// for the maintenance frame.
BOOL StartUpdateMode(CNqBaseApp& app);
// The target objects and the connection, in the end's order.
void ReleaseTarget(CNqBaseApp& app);
