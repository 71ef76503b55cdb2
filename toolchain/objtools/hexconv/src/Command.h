// The command of Pelx: arguments or one response file joined into the command text,
// then its words: input files and options in any order.
#pragma once

#include <string>
#include <vector>

#include "Messages.h"
#include "Settings.h"

namespace pelx {

// Msg::None, or the command-line error that ends the run without a log.
Msg readCommand(const std::vector<std::string>& args, Settings& settings);

}  // namespace pelx
