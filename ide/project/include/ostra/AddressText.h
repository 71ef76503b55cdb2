// The text forms of addresses in the option sets: a segment address "01H:0A000H" and a
// 16-bit number "0FFH". Every number shown begins with a digit, so a "0" goes in front
// of one that would begin with a letter. Typed texts are read back by the two parsers,
// which accept decimal or "H"-suffixed hexadecimal parts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ostra {

// Segment (bits 16-23) as two hex digits, "H:", the offset as four, "H".
std::string FormatSegmentAddress(std::uint32_t address);
// The value in hex without leading zeros, then "H".
std::string FormatHexNumber(std::uint32_t value);

struct ParsedAddress {
  bool valid = false;
  std::uint32_t value = 0;
  std::string text;  // the canonical form of a valid value
};

// "seg:offset" or "offset"; the offset may carry into the segment; at most 0xFFFFFF.
ParsedAddress ParseSegmentAddress(std::string_view text);
// A value below 0x10000.
ParsedAddress ParseOffset16(std::string_view text);

}  // namespace ostra
