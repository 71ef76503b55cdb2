// Page breaks: the count of lines on the page starts at 0 for each source, so the first
// list line opens page 1; whenever the count is a multiple of 55 a header starts the next
// page and the count becomes 9. Every line that list_wrapped_text prints adds one.
#include "Listout.h"

#include <cstdarg>

#include "CrashGuard.h"
#include "Diag.h"
#include "Outputs.h"
#include "Pass1.h"
#include "SourceReader.h"

namespace yelta {

namespace {

constexpr std::uint16_t kPageLines = 55;
constexpr std::size_t kNamePiece = 65;

std::FILE* out(Pass1& p) { return p.list.file.stream(); }

}  // namespace

bool list_open(const Pass1& p) { return p.list.file.isOpen(); }

void open_list_file(Pass1& p) {
  if (!open_output(p, p.list.file, p.source.base + ".ler", CS_ListTemp)) option_fatal(p, F0052);
  p.list.page = 0;
  p.list.lines_on_page = 0;
  p.list.suspended = false;
  p.list.message.reserve(512);
}

void list_printf(Pass1& p, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vfprintf(out(p), format, args);
  va_end(args);
}

void print_list_header(Pass1& p, bool column_titles) {
  const std::tm& t = p.stamp;
  const char* title = p.options.by_driver ? "TARN C Compiler Ver.3.41, Source List" : "YELTA C Compiler Ver.3.41.8, Source List";
  list_printf(p, "%c\n%62cPage : %10hu\n%62cDate : %02hd-%02hd-%02hd\n%62cTime :   %02hd:%02hd:%02hd\n%s\nSource File : ",
              '\f', ' ', p.list.page, ' ', static_cast<short>(t.tm_mon + 1), static_cast<short>(t.tm_mday),
              static_cast<short>(t.tm_year + 1900), ' ', static_cast<short>(t.tm_hour), static_cast<short>(t.tm_min),
              static_cast<short>(t.tm_sec), title);
  const std::string& name = p.source.path;
  std::size_t pieces = 0;
  for (std::size_t at = 0; at == 0 || at < name.size(); at += kNamePiece, ++pieces) {
    if (pieces > 0) list_printf(p, "\n%14c", ' ');
    list_printf(p, "%.65s", name.c_str() + at);
  }
  if (column_titles) {
    // The blank lines shrink with each further piece, so the titles keep their line.
    std::size_t newlines = pieces - 1 < 3 ? 3 - (pieces - 1) : 0;
    list_printf(p, "%s Line #  Source Line", std::string(newlines, '\n').c_str());
  }
  list_printf(p, "\n\n");
}

void list_page_check(Pass1& p, bool column_titles) {
  if (p.list.lines_on_page % kPageLines != 0) return;
  ++p.list.page;
  print_list_header(p, column_titles);
  p.list.lines_on_page = 9;
}

void list_wrapped_text(Pass1& p, std::string_view text, int width_index) {
  // The line's own newline is not a character of the width, so a line that just fills it
  // takes no continuation line.
  bool newline = !text.empty() && text.back() == '\n';
  if (newline) text.remove_suffix(1);
  std::size_t width = width_index == 0 ? 71 : 79;
  std::fwrite(text.data(), 1, std::min(width, text.size()), out(p));
  ++p.list.lines_on_page;
  for (std::size_t at = width; at < text.size(); at += 71) {
    std::fputc('\n', out(p));
    list_page_check(p);
    list_printf(p, "%8c", ' ');
    std::fwrite(text.data() + at, 1, std::min<std::size_t>(71, text.size() - at), out(p));
    ++p.list.lines_on_page;
  }
  if (newline) std::fputc('\n', out(p));
}

void list_source_line(Pass1& p, std::string_view physical_line) {
  list_page_check(p);
  list_printf(p, "%7hu ", current_line(p));
  list_wrapped_text(p, physical_line, 0);
}

void list_message(Pass1& p, ListMessageKind kind, char letter, unsigned number, const std::string& text) {
  static const char* const kPrefix[] = {"***** %s(%hu) : Fatal Error : ", "***** %s(%hu) : Error : ",
                                        "***** %s(%hu) : Warning : "};
  std::string& m = p.list.message;
  m = format_message(kPrefix[kind], {current_file_name(p), diagnostic_line(p)});
  m += format_message("%c%hu : ", {letter, number});
  m += text;
  list_page_check(p);
  list_wrapped_text(p, m, 1);
  std::fputc('\n', out(p));
}

void list_rest_of_source(Pass1& p) {
  while (p.reader.files.size() > 1) pop_source_file(p);
  p.list.suspended = false;
  if (p.reader.files.empty()) return;
  OpenSource& f = p.reader.files.front();
  // A file that cannot be read to its end is listed as far as it goes.
  p.diag.listing_rest = true;
  try {
    while (f.reader->input_left() && f.line < 65535) {
      ++f.line;
      f.reader->read_line();
    }
  } catch (const ListingAbandoned&) {
  }
  p.diag.listing_rest = false;
}

namespace {

void closeListFile(Pass1& p) {
  if (!commit_output(p, p.list.file, CS_ListTemp)) option_fatal(p, F1000);
}

// Each piece of the totals is preceded by a page check; none adds to the line count.
void printTotals(Pass1& p) {
  list_page_check(p);
  for (int i = 0; i < 3; ++i) {
    list_page_check(p);
    list_printf(p, "\n");
  }
  list_page_check(p);
  list_printf(p, "Error(s)     :  %hu\n", p.diag.errors);
  list_page_check(p);
  list_printf(p, "Warning(s)   :  %hu\n", p.diag.warnings);
}

}  // namespace

void finish_list_after_fatal(Pass1& p) {
  list_page_check(p);
  list_printf(p, "\n\n\nError(s)     :  %hu\nWarning(s)   :  %hu\n", p.diag.errors, p.diag.warnings);
  closeListFile(p);
}

void finish_list_file(Pass1& p) {
  printTotals(p);
  if (p.diag.errors == 0 && p.options.by_driver) {
    // A fresh page whose header heads the stack table that the second pass appends.
    list_printf(p, "\n\n");
    p.list.lines_on_page = kPageLines;
    list_page_check(p, false);
  }
  closeListFile(p);
}

}  // namespace yelta
