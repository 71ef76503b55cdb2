// The identifier hash of the symbol, tag and macro tables: 2048 buckets.
#pragma once

#include <cstdint>
#include <string_view>

namespace yelta {

constexpr std::size_t kHashBuckets = 2048;

// h starts at 0; per character c (a signed byte) h = h * 4 + c in 16 bits, and when either
// top bit is set h ^= (h & 0xC000) >> 12; the bucket is h & 0x7FF.
inline std::uint16_t hash_name(std::string_view name) {
  std::uint16_t h = 0;
  for (char c : name) {
    h = static_cast<std::uint16_t>(h * 4 + static_cast<signed char>(c));
    if (h & 0xC000) h = static_cast<std::uint16_t>(h ^ ((h & 0xC000) >> 12));
  }
  return static_cast<std::uint16_t>(h & 0x7FF);
}

}  // namespace yelta
