#include "Diag.h"

#include "Arguments.h"
#include "AssemblyFile.h"
#include "LineInput.h"
#include "Pass2.h"
#include "platform/Interrupt.h"

namespace yorva {

namespace {

constexpr std::uint16_t kErrorLimit = 100;
const char kInternalErrorLine[] = "Fatal Error : F1002 : Internal compiler error\n";

// "name(line) : " and the rest of the line's head, or the head alone before a file is open.
std::string messageHead(const Pass2& p, const char* kind, const char* format, unsigned number) {
  std::string head = compiler::format_message(format, {number});
  if (!p.diag.file_open) return std::string(kind) + head;
  return compiler::format_message("%s(%lu) : ", {p.diag.file_name, static_cast<unsigned>(p.diag.line)}) + kind + head;
}

// Closes the inputs and lets the writer remove its outputs; nothing of the run is left.
[[noreturn]] void fatalStop(Pass2& p) {
  close_line_input(p);
  discard_outputs(p);
  throw PassStop{3};
}

[[noreturn]] void driverModeStop(Pass2& p, const std::string& replaced) {
  std::fprintf(p.diag.trace, "%s\n", replaced.c_str());
  std::fputs(kInternalErrorLine, p.diag.console);
  fatalStop(p);
}

// Reports at the line of the token last shifted, then puts the current line back.
template <class Report>
void atTokenLine(Pass2& p, Report report) {
  const std::uint32_t current = p.diag.line;
  p.diag.line = p.diag.token_line;
  try {
    report();
  } catch (...) {
    p.diag.line = current;
    throw;
  }
  p.diag.line = current;
}

}  // namespace

bool driver_mode(const Pass2& p) { return !p.options.marker_mode && program_is_tarn(p); }

void report_warning(Pass2& p, WarningMessage row, MessageArgs args) {
  const Message& m = kWarningMessages[row];
  if (driver_mode(p) || m.level > p.options.warning_level) return;
  std::fprintf(p.diag.console, "%s%s\n", messageHead(p, "Warning : ", "W%4hu : ", m.number).c_str(),
               compiler::format_message(m.text, args).c_str());
  ++p.diag.warnings;
}

void report_error(Pass2& p, ErrorMessage row, MessageArgs args) {
  const Message& m = kErrorMessages[row];
  std::string line = messageHead(p, "Error : ", "E%04hu : ", m.number) + compiler::format_message(m.text, args);
  if (driver_mode(p)) driverModeStop(p, line);
  std::fprintf(p.diag.console, "%s\n", line.c_str());
  if (++p.diag.errors >= kErrorLimit) report_fatal(p, F1004);
}

void report_fatal(Pass2& p, FatalMessage row, MessageArgs args) {
  const Message& m = kFatalMessages[row];
  std::string line = messageHead(p, "Fatal Error : ", "F%04hu : ", m.number) + compiler::format_message(m.text, args);
  // A capacity limit is no fault of the machine-made file: under the driver too the user
  // is told the limit itself, not an internal error.
  if (driver_mode(p) && row != F1003) driverModeStop(p, line);
  // The end of the file after a reported syntax error is no news.
  if (!(row == F2002 && p.diag.end_of_file_flag)) std::fprintf(p.diag.console, "%s\n", line.c_str());
  fatalStop(p);
}

void report_warning_at_token(Pass2& p, WarningMessage row, MessageArgs args) {
  atTokenLine(p, [&] { report_warning(p, row, args); });
}

void report_error_at_token(Pass2& p, ErrorMessage row, MessageArgs args) {
  atTokenLine(p, [&] { report_error(p, row, args); });
}

void option_fatal(Pass2& p, CommandMessage row, MessageArgs args) {
  const Message& m = kCommandMessages[row];
  std::string text = compiler::format_message(m.text, args);
  command_line_stop(p, m.number, text.c_str());
}

void command_line_stop(Pass2& p, std::uint16_t number, const char* text) {
  std::string line = compiler::format_message("Fatal error : F%04hd : %s", {number, text});
  if (!driver_mode(p)) {
    std::fprintf(p.diag.console, "%s\n", line.c_str());
    throw PassStop{3};
  }
  std::fprintf(p.diag.trace, "%s\n", line.c_str());
  std::fputs(kInternalErrorLine, p.diag.console);
  throw PassStop{3};
}

void internal_error_exit(Pass2& p) {
  std::fputs(kInternalErrorLine, p.diag.console);
  fatalStop(p);
}

void check_interrupt(Pass2& p) {
  if (platform::interruptRequested()) stop_on_interrupt(p);
}

void stop_on_interrupt(Pass2& p) {
  std::fflush(p.diag.console);
  std::fputs("\nTerminated by user\n", stderr);
  fatalStop(p);
}

}  // namespace yorva
