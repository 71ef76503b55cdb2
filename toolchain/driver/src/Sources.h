// The per-source work: the source's assembly output is checked (never made empty
// beforehand), then the first pass runs with its intermediate file in a private folder
// of the run, and the second pass unless the first failed or only preprocessing was asked.
// The driver's status is the largest status of any pass.
#pragma once

#include <string>

namespace tarn {

struct Run;
struct SourceWork;

// Checks the source's outputs; compiles it at once when `more_follow`, else leaves it
// pending for compile_source after the scan.
void set_up_source(Run& run, const std::string& source, bool more_follow);
void compile_source(Run& run, const SourceWork& work);

}  // namespace tarn
