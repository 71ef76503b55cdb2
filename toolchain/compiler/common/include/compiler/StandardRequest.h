// "--help" and "--version" on the command line of a compiler pass.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace compiler {

// Answers "--help" or "--version" among the process arguments (argument 0 is the
// program): the banner, and for "--help" the usage text too, never paged, as pipes and
// pagers read it. Neither starts a compilation, so neither needs the driver. False when
// neither stands on the line.
bool answer_standard_request(const std::vector<std::string>& process_args, const std::function<void()>& banner,
                             const std::function<void()>& unpaged_usage);

}  // namespace compiler
