// The list file (/LE): the source listing of one C source with page headers, line numbers,
// the diagnostics under the lines that caused them and the totals. The second pass appends
// its stack table to the same file, so the layout is shared by both passes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ReplacingFile.h"

namespace yelta {

struct Pass1;

enum ListMessageKind : int { LM_Fatal = 0, LM_Error = 1, LM_Warning = 2 };

struct ListState {
  platform::ReplacingFile file;
  std::uint16_t page = 0;
  std::uint16_t lines_on_page = 0;
  bool suspended = false;  // an include file is being read: its lines are not listed
  std::string message;     // the message-copy buffer
};

bool list_open(const Pass1& p);
// Opens "<name>.ler" in the current folder; F0052 on failure.
void open_list_file(Pass1& p);
void print_list_header(Pass1& p, bool column_titles);
void list_page_check(Pass1& p, bool column_titles = true);
void list_source_line(Pass1& p, std::string_view physical_line);
void list_wrapped_text(Pass1& p, std::string_view text, int width_index);
void list_message(Pass1& p, ListMessageKind kind, char letter, unsigned number, const std::string& text);
// After a fatal error: the rest of the source is read into the listing.
void list_rest_of_source(Pass1& p);
// The totals of a fatal stop, then the file is closed.
void finish_list_after_fatal(Pass1& p);
// The totals of a compiled source (and, under the driver, the page that heads the second
// pass's stack table), then the file is closed.
void finish_list_file(Pass1& p);
// Formatted output to the list file (not counted as a list line).
void list_printf(Pass1& p, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace yelta
