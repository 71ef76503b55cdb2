// The pass's own argument list: every process argument in order, the words of "@"
// response files in place of their argument, and the marker "/TARN" (in any case) taken
// out. Unless argument 0 is "TARN" or the marker was met, the pass refuses to run.
#pragma once

#include <string>
#include <vector>

namespace yorva {

struct Pass2;

void expand_arguments(Pass2& p, const std::vector<std::string>& process_args);

// The tests on argument 0 that the pass makes, each as the pass makes it.
bool program_is_tarn(const Pass2& p);          // "TARN" without regard to case
bool program_is_exactly_tarn(const Pass2& p);  // "TARN" as written
bool program_begins_with_tarn(const Pass2& p); // its first four characters, without regard to case

}  // namespace yorva
