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
  // The program file to start when args[0] is not its path (a driver that starts its passes
  // under its own name); empty: args[0].
  std::string program;
  bool inheritInput = false;  // else standard input reads nothing
  // The caller has installed the interrupt flag (Interrupt.h): while the program runs, the
  // first Ctrl-C or SIGTERM of the caller is passed on to it as SIGTERM (from a terminal it
  // has its own Ctrl-C as well), and the wait goes on until it has ended, so the caller
  // cleans up after a program that is gone.
  bool passInterrupts = false;
};

struct ProcessExit {
  bool started = false;
  int status = -1;  // the exit status; -1 when it did not start or a signal ended it
  int signal = 0;   // the signal that ended it, else 0
};

// How a program ended, from the status that waitpid gave.
ProcessExit exitFromWaitStatus(int status);

// Runs the program with args; how it ended.
ProcessExit runProgram(const std::vector<std::string>& args, const ProcessOptions& options = {});

// Runs args[0] (a path) with args; standard input reads nothing. Returns the exit
// status, or -1 when the program did not start or ended by a signal.
int runProcess(const std::vector<std::string>& args, const ProcessOptions& options = {});

// Starts args[0] (a path) with args in the folder and leaves it running on its own: the
// caller never waits for it, and its end leaves no zombie behind (it is the child of a
// helper that ends at once). Standard input reads nothing. True when the program was
// started; false with errno's value in *error when it could not be (not found, not
// executable, no such folder).
bool startDetached(const std::vector<std::string>& args, const std::string& folder, int* error = nullptr);

}  // namespace platform
