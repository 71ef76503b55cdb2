/*
 * Keeps the open source and include files on a stack and hands the lexer one logical line at a
 * time from the innermost file. next_source_line counts the first physical line of a logical line,
 * and the spliced hook, called back while the reader assembles it, counts the further ones, so
 * both hold the same 65535 limit. Reading needs a file on the stack; current_file_name,
 * current_line and input_left also work when it is empty.
 */
#include "SourceReader.h"

#include <string_view>

#include "Diag.h"
#include "IntermediateWriter.h"
#include "Listout.h"
#include "Pass1.h"
#include "Preprocess.h"
#include "platform/Interrupt.h"
#include "platform/Path.h"

namespace yelta {

compiler::LineReaderConfig source_reader_config() { return {2047, true, true}; }

void SourceHooks::physical_line(std::string_view text) {
  // Only the source file's own lines are listed; an include file suspends the echo.
  if (list_open(p_) && !p_.list.suspended && p_.reader.files.size() == 1) list_source_line(p_, text);
}

void SourceHooks::spliced(std::string_view logical) {
  OpenSource& f = current_source(p_);
  if (f.line == 65535) report_fatal(p_, F2003);
  ++f.line;
  ++f.lines_read;
  // A fatal stop reading the rest of the source for the listing only counts its lines.
  if (p_.diag.stopping) return;
  // The output keeps the source's line count.
  if (p_.options.mode == RM_Preprocess) write_line_end(p_);
  // A plain text search: two slashes inside a string literal of a spliced line warn as well.
  if (logical.find("//") != std::string_view::npos) report_warning(p_, W4026);
}

void SourceHooks::line_too_long() { report_fatal(p_, F1003); }

void SourceHooks::read_failed() { report_fatal(p_, F1007); }

compiler::LineReader::OpenResult push_source_file(Pass1& p, const std::string& path, const std::string& name) {
  OpenSource f;
  f.reader = std::make_unique<compiler::LineReader>(source_reader_config(), p.reader.hooks);
  auto result = f.reader->open(platform::nativePath(path));
  // The file goes on the stack only once it is open, so a failure leaves the current source as it
  // was.
  if (result != compiler::LineReader::OpenResult::Ok) return result;
  f.name = name;
  f.path = path;
  f.number = source_file_number(p, path);
  p.reader.files.push_back(std::move(f));
  return result;
}

bool pop_source_file(Pass1& p) {
  // The last line must be noted while the record is still on the stack.
  note_last_line(p, p.reader.files.back().number, p.reader.files.back().line);
  bool ok = p.reader.files.back().reader->close();
  p.reader.files.pop_back();
  return ok;
}

void close_source_files(Pass1& p) {
  while (!p.reader.files.empty()) pop_source_file(p);
}

OpenSource& current_source(Pass1& p) { return p.reader.files.back(); }

bool input_left(Pass1& p) { return !p.reader.files.empty() && current_source(p).reader->input_left(); }

char* next_source_line(Pass1& p) {
  if (platform::interruptRequested()) stop_on_interrupt(p);
  OpenSource& f = current_source(p);
  if (f.reader->input_left()) {
    if (f.line == 65535) report_fatal(p, F2003);
    ++f.line;
    ++f.lines_read;
  }
  // Taken before read_line moves the reader on, so it is the offset where the line starts.
  p.reader.line_start_offset = f.reader->offset();
  p.reader.line = f.reader->read_line();
  return p.reader.line;
}

const std::string& current_file_name(const Pass1& p) {
  return p.reader.files.empty() ? p.reader.response_name : p.reader.files.back().name;
}

std::uint16_t current_line(const Pass1& p) { return p.reader.files.empty() ? 0 : p.reader.files.back().line; }

}  // namespace yelta
