// Gathering the driver's arguments: command-line words as they stand, and in place of
// each "@name" the words of that response file (found in the current folder, then along
// PATH, then in the driver's own folder; a name with a folder part only there).
#pragma once

#include <string>
#include <vector>

namespace tarn {

struct Run;

// Appends to run.args every word of the response file at `path`. An empty file is
// F0044: a build that hands the driver nothing has gone wrong.
void read_response_file(Run& run, const std::string& path);

void collect_arguments(Run& run, const std::vector<std::string>& process_args);

}  // namespace tarn
