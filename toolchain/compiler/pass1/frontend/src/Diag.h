// The reporter of the first pass. Four printers: errors, warnings, fatal errors and
// command-line errors. Each prints one line to the console, keeps the counts that decide
// the exit status, and copies the diagnostic into the list file when one is open. A fatal
// diagnostic ends the run: the list file is finished, the outputs are closed and the pass's
// own outputs removed, and PassStop carries status 3 to the driver, which is the only place
// that returns from the run.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "MessageFormat.h"
#include "MessageTable.h"

namespace yelta {

struct Pass1;

// Thrown to end the run; only run_yelta catches it.
struct PassStop {
  int status;
};

// A fatal error raised while a fatal stop lists the rest of the source ends that listing.
struct ListingAbandoned {};

struct DiagState {
  std::FILE* console = stdout;
  std::uint16_t errors = 0;    // per source file
  std::uint16_t warnings = 0;
  std::array<std::uint16_t, kWarningMessageRows> as_error{};  // set by /Wc
  bool syntax_reported = false;  // the parser is recovering from a reported syntax error
  bool syntax_error_seen = false;  // a syntax error was reported in this source
  bool stopping = false;         // a fatal stop is under way
  bool listing_rest = false;     // it reads the rest of the source into the listing
  std::string last_text;         // the last diagnostic's formatted text
  std::optional<std::uint16_t> line_override;  // set by SavedLine
};

// While one lives, diagnostics print the given line of the current file in place of the
// reader's: that of a statement read before the reader moved on.
class SavedLine {
 public:
  SavedLine(Pass1& p, std::uint16_t line);
  ~SavedLine();
  SavedLine(const SavedLine&) = delete;
  SavedLine& operator=(const SavedLine&) = delete;

 private:
  Pass1& p_;
  std::optional<std::uint16_t> outer_;
};

// The line diagnostics print.
std::uint16_t diagnostic_line(const Pass1& p);

void report_error(Pass1& p, ErrorMessage row, MessageArgs args = {});
void report_warning(Pass1& p, WarningMessage row, MessageArgs args = {});
// As report_warning, at the given line instead of the current one (names reported where
// they were declared).
void report_warning_at_saved_line(Pass1& p, WarningMessage row, std::uint16_t line, MessageArgs args = {});
[[noreturn]] void report_fatal(Pass1& p, FatalMessage row, MessageArgs args = {});
[[noreturn]] void internal_error(Pass1& p);

// "Fatal error : F%04hd : " with a command-line message; ends the run with status 3.
[[noreturn]] void option_fatal(Pass1& p, CommandMessage row, MessageArgs args = {});
// "Warning : W%4hd : " with a warning's text, whatever the level and /Wc, /Wa say.
void report_command_line_warning(Pass1& p, WarningMessage row, MessageArgs args = {});

// Ctrl-C or a termination request reached the pass: it stops as a fatal stop does.
[[noreturn]] void stop_on_interrupt(Pass1& p);

}  // namespace yelta
