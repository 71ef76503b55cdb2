// The start-up steps that need no target: the settings start-up reads, the command
// line, and the choice of the main frame's resource id.
#pragma once

#include <string>
#include <vector>

class CNqBaseApp;

// Reads "ReloadProject", "SaveProjectAtExit", "UnmatchedDebugmode", "OpenComDialog",
// "DebugMode", "IceType" and "IceName", and sets the link settings start-up begins with.
void ReadStartupSettings(CNqBaseApp& app);

// Applies the arguments after the program name. A switch is recognised only at the start
// of an argument ("/" or "-"), an argument that names an existing file or folder is a
// path, and arguments keep their spelling; words, switches and extensions compare
// without regard to case. A mode word ("VOSK", "SELFTEST", "UDFIRM", "QOVMCR") sets the
// frame id, ends the scan and makes the result true.
bool ApplyCommandLine(CNqBaseApp& app, const std::vector<std::string>& args);

// The frame id for the target kind, debug mode and Update mode (a mode word's id is kept
// by not calling this).
int ChooseFrameResourceId(const CNqBaseApp& app);
