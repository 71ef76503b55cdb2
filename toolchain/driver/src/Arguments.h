// Gathering the driver's arguments: command-line words as they stand, and in place of
// each "@name" the words of that response file (found in the current folder, then along
// PATH, then in the driver's own folder; a name with a folder part only there).
#pragma once

#include <string>
#include <vector>

#include "compiler/ByteAutomaton.h"

namespace tarn {

struct Run;

// The driver's response-file units: those of the passes, and "//" starts a comment too.
const compiler::ByteAutomaton& driver_response_units();

// Appends to run.args every word of the response file at `path`. An empty file is
// F0044: a build that hands the driver nothing has gone wrong.
void read_response_file(Run& run, const std::string& path);

void collect_arguments(Run& run, const std::vector<std::string>& process_args);

}  // namespace tarn
