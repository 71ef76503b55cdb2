// Wyst's run: the command, the absolute file read into the output texts, the output
// files written, the summary.
#pragma once

#include <string>
#include <vector>

#include "Options.h"

namespace wyst {

// The exit status: 0 on success, 3 after any error.
int runWyst(const std::vector<std::string>& args, Console& console);

}  // namespace wyst
