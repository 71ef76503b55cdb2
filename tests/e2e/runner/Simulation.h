// One run of a program on libSivro.so, bound by name as the debugger binds it: load the
// HEX file, set the memory and ROM window, plant breakpoints at the stop symbols and at
// every branch to itself in the program's code, run under the cycle limit and report.
#pragma once

#include <ostream>

#include "MapFile.h"
#include "Options.h"

namespace j5run {

// Prints "stop=...", "pc=...", "cycles=..." and one "name=value" line per request;
// returns 0 after a run, 2 when the simulator could not be set up (the reason on `out`).
int runProgram(const Options& options, const MapFile& map, std::ostream& out);

}  // namespace j5run
