// The digit-level reads of an Intel HEX record, which the loader's passes and the engine's
// conversion members share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Value of the two (four) hexadecimal digits at `position`; 0 when the text is shorter.
// A character that is not a digit adds nothing but still shifts the value.
uint8_t hexByteAt(std::string_view text, std::size_t position);
uint16_t hexWordAt(std::string_view text, std::size_t position);

// True when the record's bytes sum to 0 modulo 256 (or the line is shorter than 3).
bool hasIntelHexChecksum(std::string_view line);
