// Run control shared by the source and disassembly windows: the main frame's run commands
// reached from a view, Execute to cursor's run to a code address and the proposal of
// Change program counter.
#pragma once

#include "platform/afx/AfxTypes.h"

class CMainFrame;
class CNqBaseApp;
class CCodeAddress;
class CPcAddress;

// The application's main frame; null before it exists.
CMainFrame* MainFrameOf(CNqBaseApp& app);
// Reset's enable rule in the code windows: stopped, not busy and no macro running.
bool ResetAllowed(const CNqBaseApp& app);
// The run to the code address: in debug mode 0 the temporary-breakpoint collection holds
// that address alone and the frame's Execute runs; in the reduced modes the frame runs
// to the address itself and the collection is left alone.
void ExecuteToCodeAddress(CNqBaseApp& app, DWORD linear);
// "Change program counter" proposing the address; TRUE on OK with the address chosen.
// Nothing is written here.
BOOL AskProgramCounter(const CCodeAddress& proposal, CPcAddress* chosen);
