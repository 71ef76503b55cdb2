// Running another program and waiting for it: an argument vector, never a shell, and
// the exit status decides success.
#pragma once

#include <string>
#include <vector>

namespace platform {

struct ProcessOptions {
  std::string folder;                    // the working folder; empty: the caller's
  std::string outputFile;                // standard output and error; empty: inherited
  std::vector<std::string> environment;  // "NAME=value" entries added to the caller's
};

// Runs args[0] (a path) with args; standard input reads nothing. Returns the exit
// status, or -1 when the program did not start or ended by a signal.
int runProcess(const std::vector<std::string>& args, const ProcessOptions& options = {});

}  // namespace platform
