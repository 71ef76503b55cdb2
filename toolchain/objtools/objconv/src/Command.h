// The command of Wyst: arguments and response files joined into one text, read token by
// token; options anywhere; prompts for what is missing.
#pragma once

#include <string>
#include <vector>

#include "Messages.h"
#include "Options.h"

namespace wyst {

enum class CommandOutcome {
  Run,         // options filled
  ExitOk,      // /V, --help, --version, or no input name even after the prompt (usage printed)
  Failed,      // message printed; exit with the error status
};

// Reads the command; prints the prompts, the usage text and command errors itself.
CommandOutcome readCommand(const std::vector<std::string>& args, Console& console, Options& options);

void printUsage(Console& console);

}  // namespace wyst
