// Running another program and waiting for it, as the compiler driver runs its passes. The
// program file is started with posix_spawn and an argument vector (never through a shell),
// with the inherited environment. Ctrl-C and SIGTERM only set the flag of Interrupt.h;
// while the child runs, the first of them is passed on to it as SIGTERM (from a terminal
// it has its own Ctrl-C as well), and the wait goes on until it has ended, so the caller
// cleans up after a child that is gone.
#pragma once

#include <string>
#include <vector>

namespace platform {

struct ChildExit {
  bool started = false;
  int status = -1;  // the exit status; 128 and the signal's number when a signal ended it
  int signal = 0;   // the signal that ended it, else 0
};

// The caller has installed the interrupt flag (installInterruptFlag). `args` is the whole
// argument vector, entry 0 included, which need not name the program.
ChildExit runProgram(const std::string& path, const std::vector<std::string>& args);

}  // namespace platform
