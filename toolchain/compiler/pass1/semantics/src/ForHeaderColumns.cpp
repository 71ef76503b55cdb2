/*
 * Finds the columns of the three parts of a for header, so that the trees made from each part can
 * carry their own span instead of the whole statement's. start_for_header scans the line once and
 * sets part to 1, next_for_header_part steps through 2 and 3 back to 0, and take_for_header_span
 * copies the span of the part being read. Part 0 means that no spans apply.
 */
#include "ForHeaderColumns.h"

#include "IntermediateWriter.h"
#include "Lex.h"
#include "Pass1.h"
#include "SemanticStack.h"
#include "Semantics.h"
#include "SourceReader.h"

namespace yelta {

namespace {

std::size_t skipBlanks(std::string_view line, std::size_t i) {
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  return i;
}

std::uint16_t column(std::size_t index) { return static_cast<std::uint16_t>(index + 1); }

}  // namespace

// Columns count from 1. The first two spans include their semicolon; the third stops before the
// closing parenthesis and any blanks ahead of it. "for (i = 0; i < 9; ++i)" gives 6-11, 13-18 and
// 20-22. A header that does not close on this line gives no spans.
std::optional<ColumnSpans> for_header_columns(std::string_view line, std::size_t from) {
  std::size_t i = line.find('(', from);
  if (i == std::string_view::npos) return std::nullopt;
  ColumnSpans spans;
  int depth = 0;
  std::size_t part = 0, start = skipBlanks(line, i + 1);
  for (i = i + 1; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '(') {
      ++depth;
    } else if (c == ')' && depth > 0) {
      --depth;
    } else if (c == ';' && depth == 0 && part < 2) {
      spans.first[part] = column(start);
      spans.last[part] = column(i);
      ++part;
      start = skipBlanks(line, i + 1);
    } else if (c == ')' && part == 2) {
      std::size_t end = i;
      while (end > start && (line[end - 1] == ' ' || line[end - 1] == '\t')) --end;
      spans.first[2] = column(start);
      // An empty third part takes the column of the closing parenthesis.
      spans.last[2] = end > start ? column(end - 1) : column(start);
      return spans;
    } else if (c == ')') {
      return std::nullopt;
    }
  }
  return std::nullopt;
}

void start_for_header(Pass1& p) {
  ForHeaderState& h = p.semantics.for_header;
  // Reset first, so that an early return leaves part at 0 and no spans of an earlier loop are
  // used.
  h = ForHeaderState{};
  const char* line = p.reader.line;
  if (!line) return;
  // The keyword read from a macro's text has no place in the line: the line is scanned whole.
  const std::string_view text(line);
  const char* at = p.lex.cursor;
  const std::size_t from = at >= line && at <= line + text.size() ? static_cast<std::size_t>(at - line) : 0;
  const std::optional<ColumnSpans> spans = for_header_columns(text, from);
  if (!spans) return;
  h.spans = *spans;
  h.line = current_line(p);
  h.file = p.writer.token_file;
  h.part = 1;
}

void next_for_header_part(Pass1& p) {
  ForHeaderState& h = p.semantics.for_header;
  if (h.part) h.part = h.part == 3 ? 0 : h.part + 1;
}

void take_for_header_span(Pass1& p, TreeItem& t) {
  const ForHeaderState& h = p.semantics.for_header;
  // A tree on another line or in another file keeps its own columns, since the spans describe only
  // the scanned line.
  if (!h.part || t.line != h.line || t.file != h.file) return;
  t.first_column = h.spans.first[h.part - 1];
  t.last_column = h.spans.last[h.part - 1];
}

}  // namespace yelta
