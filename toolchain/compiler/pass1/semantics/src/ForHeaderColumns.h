// The column spans of the three parts of a "for" header written on one line: each tree
// that a part appends on that line takes its part's span in the line records, where the
// debugger's source window highlights the part being run.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace yelta {

struct Pass1;
struct TreeItem;

struct ColumnSpans {
  std::array<std::uint16_t, 3> first{}, last{};
};

// The header being read: its spans, its line and the part (1 to 3; 0 when none is read).
struct ForHeaderState {
  ColumnSpans spans;
  std::uint16_t line = 0;
  std::uint16_t file = 0;
  std::uint8_t part = 0;
};

// The three parts of the header in `line` whose "for" ends at index `from` (columns from 1,
// a tab one column): the first from after "(" and its blanks to the first ";", the second
// from after it to the second ";", the third from after that to its last character before
// the ")" closing the header (its start when it is empty). None when the line does not
// hold the whole header.
std::optional<ColumnSpans> for_header_columns(std::string_view line, std::size_t from);

// The "for" keyword is being shifted: the header's spans from the current source line.
void start_for_header(Pass1& p);
// The next part of the header begins (after the first and the second ";"); after the
// third part the header is done.
void next_for_header_part(Pass1& p);
// A tree item just appended takes the span of the part being read, when it lies on the
// header's line.
void take_for_header_span(Pass1& p, TreeItem& t);

}  // namespace yelta
