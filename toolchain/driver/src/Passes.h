// Finding and running the two passes. They are taken from the driver's own folder, then
// from the folders of PATH (never the current folder first), under a name matched without
// regard to case, so that the version report reads the very files that would run.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Messages.h"

namespace tarn {

struct Run;

inline constexpr const char* kFirstPass = "Yelta";
inline constexpr const char* kSecondPass = "Yorva";

std::optional<std::string> find_pass_program(const std::string& name);

// Runs the pass with the argument vector (entry 0 "TARN") after flushing the driver's
// output; `not_found` when it cannot be found or started. A pass ended by a signal counts
// as status 3. An interruption of the driver ends the run with status 3 once the pass is gone.
int run_pass(Run& run, const std::string& name, const std::vector<std::string>& args, DriverMessage not_found);

}  // namespace tarn
