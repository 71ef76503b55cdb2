// Allocation: every entry of the allocation array gets a physical segment and an
// address. While it runs, addresses, sizes and alignments are bit addresses for every
// type (byte types are multiplied by 8 on the way in and divided on the way out), so
// that the free lists, bit segments and the map's link maps share one unit.
#pragma once

#include <cstdint>

namespace trel {

struct Link;
struct LinkSymbol;

// Prints "\n Allocating segments..." and places everything; writes the segment synopsis.
void allocate(Link& link);

// Places one entry in free memory; false when no segment had room.
bool allocate_one(Link& link, LinkSymbol& entry);

// The next multiple of the alignment at or above the value; the one at or below it.
// An alignment of 0 is an internal error.
std::uint32_t align_up(Link& link, std::uint32_t value, std::uint32_t alignment);
std::int64_t align_down(Link& link, std::int64_t value, std::uint32_t alignment);

// align_up for an alignment known to be above 0.
inline std::uint64_t align_up_bits(std::uint64_t value, std::uint32_t alignment) {
  return (value + alignment - 1) / alignment * alignment;
}

}  // namespace trel
