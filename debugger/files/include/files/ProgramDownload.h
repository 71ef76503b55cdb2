// The road of a program file into the target that the program loading, the Load command,
// the reload and the project reader share: the reader chosen by the file's extension
// (".abs" absolute file, ".hex" Intel HEX, ".s" S-records, compared without regard to
// case), the application's busy flag held around the load, and after a good load of an
// absolute file with its debug information the record of the program for a later reload
// (g_LoadedProgram) with its name and time stamp in the settings profile.
#pragma once

#include "files/ProgramMemory.h"
#include "shell/NqBaseApp.h"

// The reader's result: 1 success; 0 failure, a file that does not open or a cancel (the
// reader has said why); -1 an exception inside the absolute reader. A name whose extension
// is none of the three loads nothing and gives 0 without a message.
int LoadProgramFile(CNqBaseApp& app, const CString& path, DWORD loadFlags, CCodeAddress first, CCodeAddress last,
                    const ProgramMemories& memories);
