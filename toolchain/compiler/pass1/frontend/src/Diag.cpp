/*
 * Formats each diagnostic from its message table row, prints it to the console, counts it and
 * copies it to the list file if one is open. Errors and warnings return to the caller, while the
 * fatal routines print, close the sources, stop the outputs and throw PassStop with status 3. The
 * counts, the last text and the line override are shared through p.diag. Located messages take
 * their line from diagnostic_line, so a live SavedLine moves them without the callers passing a
 * position.
 */
#include "Diag.h"

#include "CallTree.h"
#include "Listout.h"
#include "Outputs.h"
#include "Pass1.h"
#include "SourceReader.h"

namespace yelta {

namespace {

constexpr std::uint16_t kErrorLimit = 100;

void consoleLine(Pass1& p, const char* prefix, const std::string& text) {
  std::fprintf(p.diag.console, "%s%s\n", prefix, text.c_str());
}

std::string located(Pass1& p, const char* format, unsigned number) {
  return format_message(format, {current_file_name(p), diagnostic_line(p), number});
}

void copyToList(Pass1& p, ListMessageKind kind, char letter, unsigned number, const std::string& text) {
  if (list_open(p)) list_message(p, kind, letter, number, text);
}

// Prints, counts and lists a warning unless its level drops it.
void warn(Pass1& p, WarningMessage row, MessageArgs args) {
  const WarningRow& w = kWarningMessages[row];
  // The level test below looks at as_error alone, so O_Wa promotes just the warnings that pass the
  // level. At warning_level 2 a level 3 row is dropped even with O_Wa given, but its own as_error
  // entry lets it through as an error.
  const bool promoted = p.diag.as_error[row] != 0 || option_given(p, O_Wa);
  if (!p.diag.as_error[row] && w.level > p.options.warning_level) return;
  std::string text = format_message(w.text, args);
  p.diag.last_text = text;
  if (promoted) {
    consoleLine(p, located(p, "%s(%hu) : Error : W%4hd : ", w.number).c_str(), text);
    ++p.diag.errors;
  } else {
    consoleLine(p, located(p, "%s(%hu) : Warning : W%4hd : ", w.number).c_str(), text);
    ++p.diag.warnings;
  }
  copyToList(p, promoted ? LM_Error : LM_Warning, 'W', w.number, text);
}

// The steps of a fatal stop after its console line; ends with status 3.
[[noreturn]] void fatalStop(Pass1& p, FatalMessage row, const std::string& text) {
  // The order matters: listing the rest still reads the source, so the files are closed after the
  // list is finished.
  p.diag.stopping = true;
  if (list_open(p)) {
    // F2002 is raised at the end of the source, so the list gets neither the message nor a
    // remainder.
    if (row != F2002) {
      list_message(p, LM_Fatal, 'F', kFatalMessages[row].number, text);
      list_rest_of_source(p);
    }
    finish_list_after_fatal(p);
  }
  close_source_files(p);
  stop_outputs(p);
  throw PassStop{3};
}

}  // namespace

void report_error(Pass1& p, ErrorMessage row, MessageArgs args) {
  const MessageRow& m = kErrorMessages[row];
  std::string text = format_message(m.text, args);
  p.diag.last_text = text;
  consoleLine(p, located(p, "%s(%hu) : Error : E%04hd : ", m.number).c_str(), text);
  ++p.diag.errors;
  copyToList(p, LM_Error, 'E', m.number, text);
  // The 100th error is itself printed, counted and listed before F1004 ends the run; with 99 the
  // run goes on.
  if (p.diag.errors >= kErrorLimit) report_fatal(p, F1004);
}

void report_warning(Pass1& p, WarningMessage row, MessageArgs args) { warn(p, row, args); }

void report_warning_at_saved_line(Pass1& p, WarningMessage row, std::uint16_t line, MessageArgs args) {
  const SavedLine at(p, line);
  warn(p, row, args);
}

// The previous override is kept before it is replaced, so nested objects unwind in turn and the
// outermost restores the reader's own line.
SavedLine::SavedLine(Pass1& p, std::uint16_t line) : p_(p), outer_(p.diag.line_override) { p.diag.line_override = line; }

SavedLine::~SavedLine() { p_.diag.line_override = outer_; }

std::uint16_t diagnostic_line(const Pass1& p) {
  // With no file open there is no back() to read, so the line is 0, even under an override.
  if (p.reader.files.empty()) return 0;
  return p.diag.line_override ? *p.diag.line_override : p.reader.files.back().line;
}

void report_fatal(Pass1& p, FatalMessage row, MessageArgs args) {
  // This must come first: a second fatal error during the listing would otherwise print again and
  // re-enter fatalStop.
  if (p.diag.listing_rest) throw ListingAbandoned{};
  const MessageRow& m = kFatalMessages[row];
  std::string text = format_message(m.text, args);
  p.diag.last_text = text;
  // While the parser recovers from a syntax error it has reported, the end of the file
  // ends the run without a message of its own.
  if (!(row == F2002 && p.diag.syntax_error_seen))
    consoleLine(p, located(p, "%s(%hu) : Fatal Error : F%04hd : ", m.number).c_str(), text);
  fatalStop(p, row, text);
}

void internal_error(Pass1& p) { report_fatal(p, F1002); }

void option_fatal(Pass1& p, CommandMessage row, MessageArgs args) {
  const MessageRow& m = kCommandMessages[row];
  std::fprintf(p.diag.console, "Fatal error : F%04hd : %s\n", m.number, format_message(m.text, args).c_str());
  p.diag.stopping = true;
  abandon_call_tree(p);
  close_source_files(p);
  stop_outputs(p);
  throw PassStop{3};
}

void report_command_line_warning(Pass1& p, WarningMessage row, MessageArgs args) {
  const WarningRow& w = kWarningMessages[row];
  std::fprintf(p.diag.console, "Warning : W%4hd : %s\n", w.number, format_message(w.text, args).c_str());
  ++p.diag.warnings;
}

void stop_on_interrupt(Pass1& p) {
  // Flushing first puts diagnostics still buffered for the console ahead of the notice on stderr.
  std::fflush(p.diag.console);
  std::fputs("\nTerminated by user\n", stderr);
  p.diag.stopping = true;
  abandon_call_tree(p);
  close_source_files(p);
  stop_outputs(p);
  throw PassStop{3};
}

}  // namespace yelta
