// The project and log macro commands. PJLOD reads a project and makes it the one start-up
// reloads, PJSAV writes one. SAVELOG writes the log window's text to a file,
// replacing it or, with /AP, appending to it; the name "%LOADFILE%" stands for the loaded
// program's path with the extension ".log".
#pragma once

#include <map>

#include "frame/MainFrame.h"

void AddProjectLogCommands(std::map<int, MacroBody>& bodies);
