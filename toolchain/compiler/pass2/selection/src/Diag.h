// The reporter of the second pass and its two modes. In marker mode ("/TARN" given) every
// message is printed in full with the file name and line; under the driver the pass is
// silent: warnings are dropped and every error or fatal error becomes the one line
// "Fatal Error : F1002 : Internal compiler error" (the intermediate file is machine-made,
// so any complaint about it is a fault of the compiler), while the message it replaces
// goes to standard error with its place, so that the fault can be traced from a build log.
// A fatal stop closes the inputs, lets the writer remove its outputs and throws PassStop,
// which only run_yorva catches.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "MessageTable.h"
#include "compiler/MessageFormat.h"

namespace yorva {

struct Pass2;

using compiler::MessageArgs;

// Thrown to end the run with its exit status.
struct PassStop {
  int status;
};

struct DiagState {
  std::FILE* console = stdout;
  std::FILE* trace = stderr;           // driver mode: the messages the F1002 line replaces
  std::uint16_t errors = 0;            // over the whole run
  std::uint16_t warnings = 0;
  volatile std::uint32_t line = 0;     // the current line, as the line reader counts it
  std::uint32_t token_line = 0;        // the line of the token last shifted
  bool end_of_file_flag = false;       // a syntax error was reported; quiet until a later ENDFN
  bool file_open = false;              // a file name and line can be shown
  std::string file_name;               // the current file, as diagnostics name it
};

// Argument 0 "TARN" and no marker: the silent mode.
bool driver_mode(const Pass2& p);

void report_warning(Pass2& p, WarningMessage row, MessageArgs args = {});
void report_error(Pass2& p, ErrorMessage row, MessageArgs args = {});
[[noreturn]] void report_fatal(Pass2& p, FatalMessage row, MessageArgs args = {});
// As above, at the line of the token last shifted by the parser.
void report_warning_at_token(Pass2& p, WarningMessage row, MessageArgs args = {});
void report_error_at_token(Pass2& p, ErrorMessage row, MessageArgs args = {});
// "Fatal error : F%04hd : " and a command-line message; status 3.
[[noreturn]] void option_fatal(Pass2& p, CommandMessage row, MessageArgs args = {});
// The same format with a text of its own (the caller check).
[[noreturn]] void command_line_stop(Pass2& p, std::uint16_t number, const char* text);
// The driver-mode fatal exit.
[[noreturn]] void internal_error_exit(Pass2& p);
// Ctrl-C or a termination request: the pass stops as a fatal stop does.
[[noreturn]] void stop_on_interrupt(Pass2& p);
// Stops when an interrupt is pending. Called between the steps of a function's compilation
// and in their long loops, so that a long function never holds a stop back.
void check_interrupt(Pass2& p);

}  // namespace yorva
