// The program-file macro commands. LOD loads a program file through the frame's program
// load, with an option word made of the file's extension, the line's options and the
// trace, fill and coverage bits of the last load options; SAV saves program memory as
// Intel HEX or S-records (with the NVRAM image on request), VER compares it with a file.
#pragma once

#include <map>

#include "frame/MainFrame.h"
#include "macro/MacroJ5Base.h"

// LOD's option word for the file's path and the line's parameters (the file name first):
// code and symbols unless /N or /NS, an absolute file's debug information with its
// symbols, /R the reset, /NT no chip check.
DWORD MacroLoadFlags(const CString& path, const CArray<MacroParam>& params, WORD loadOptions);

void AddProgramFileCommands(std::map<int, MacroBody>& bodies);
