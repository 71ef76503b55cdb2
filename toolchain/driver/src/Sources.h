// The per-source work: the source's assembly output is checked (never made empty
// beforehand), then the first pass runs with its intermediate file in a private folder
// of the run, and the second pass unless the first failed or only preprocessing was asked.
// The driver's status is the largest status of any pass.
#pragma once

#include <string>

namespace tarn {

struct Run;
struct SourceWork;

// Checks the source's outputs and queues it, with the pass lists as they stand, for
// compile_source after the scan.
void set_up_source(Run& run, const std::string& source);
void compile_source(Run& run, SourceWork& work);

}  // namespace tarn
