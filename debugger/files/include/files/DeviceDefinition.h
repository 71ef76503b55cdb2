// The device definition step of start-up, in two halves that tests, fuzzing and the
// benchmark drive apart from the file search: the reading of a source and the hand-over
// to the simulator.
#pragma once

#include "shell/NqBaseApp.h"

class CDclSource;

// Reads the source into a new device definition (g_pDclInfo) and a new SFR map, then
// applies it: the device limits, the core revision, the interrupt table and the ROM
// window selector, whose symbol is among the reserved symbols just registered. FALSE
// after a message.
BOOL ApplyDeviceDefinition(CNqBaseApp& app, CDclSource& source);

// Hands the simulator the core revision, the interrupt table and the interrupt settings.
void SendDeviceDefinitionToSimulator(CNqBaseApp& app);
