// The integer of a profile value, as the Windows profile read takes it.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

// An optional sign, then "0x" and hexadecimal digits or decimal digits, up to the first
// other character, taken modulo 2^32 ("-1" is 0xFFFFFFFF; "12ab" is 12; "abc" is 0).
uint32_t parseProfileInt(std::string_view text);

}  // namespace platform
