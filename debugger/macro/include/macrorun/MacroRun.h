// The macro run driver's reports where no window shows them: a run without windows also
// writes each load or run error as "file:line: text" to a stream.
#pragma once

#include <cstdio>

// nullptr (the default) writes nothing more than the log and the message boxes.
void SetMacroErrorStream(std::FILE* stream);

