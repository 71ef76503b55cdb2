// The "Emulating" box of the runs: the frame's Execute and the macro commands that run
// the program open it when the settings ask for it; its Stop stops the program through
// the execution command.
#pragma once

#include "shell/NqBaseApp.h"
#include "status/EmulationDialog.h"

// A run starts: the box opens when the settings ask for it.
void OpenEmulationDialog(CNqBaseApp& app);
// The run ended: the box, if open, goes.
void CloseEmulationDialog(CNqBaseApp& app);
