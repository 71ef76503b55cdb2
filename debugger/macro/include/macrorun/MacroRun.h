// The macro run driver's reports where no window shows them: a run without windows also
// writes each load or run error, and each error a command reports, as "file:line: text"
// to a stream.
#pragma once

#include <cstdio>
#include <string>

// nullptr (the default) writes nothing more than the log and the message boxes.
void SetMacroErrorStream(std::FILE* stream);

class CMainFrame;

// A command of the running script reported an error, which the log shows already: the
// run ends as CommandFailed (unless it is aborted), and the error stream gets the text as
// one line, after the script and line of the command.
void MacroCommandError(CMainFrame& frame, const std::string& text);
