// The pass's own argument list: every process argument in order, the words of "@" response
// files in place of their argument, and the driver's marker "/tarn" taken out. Unless the
// pass was started as "TARN" or the marker was met, it refuses to run.
#pragma once

#include <string>
#include <vector>

namespace yelta {

struct Pass1;

void build_argument_list(Pass1& p, const std::vector<std::string>& process_args);
// Appends the words of one response file to the argument list.
void read_response_file(Pass1& p, const std::string& path);

}  // namespace yelta
