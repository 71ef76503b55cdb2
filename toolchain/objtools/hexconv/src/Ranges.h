// The conversion ranges: sorted by start, never sharing an address, at most 32.
#pragma once

#include <cstdint>
#include <vector>

#include "Messages.h"

namespace pelx {

struct AddressRange {
  std::uint32_t start = 0;  // inclusive, linear
  std::uint32_t end = 0;    // inclusive
};

inline constexpr std::size_t kRangeLimit = 32;

// Msg::Overlap when the range shares an address with a listed one; adjacent ones are fine.
Msg addRange(std::vector<AddressRange>& ranges, AddressRange range);
bool inRanges(const std::vector<AddressRange>& ranges, std::uint32_t address);
// Unless /NM: the range that ends highest below 0x10000 grows to the end of its 16 KB
// block, but never into the range after it.
void extendSegmentZero(std::vector<AddressRange>& ranges);

}  // namespace pelx
