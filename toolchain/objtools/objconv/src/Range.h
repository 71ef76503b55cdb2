// The conversion range of /R: "(" address "," address ")", where an address is an offset
// or segment ":" offset, and constants are decimal or hexadecimal with a trailing "H".
#pragma once

#include <cstddef>
#include <string_view>

#include "Messages.h"
#include "Options.h"

namespace wyst {

// Reads the range text at `pos` and moves `pos` behind it. The start is rounded down and
// the end up to whole 4 KB blocks. Msg::None on success.
Msg readRange(std::string_view text, std::size_t& pos, Range& range);

}  // namespace wyst
