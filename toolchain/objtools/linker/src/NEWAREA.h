// The free memory of allocation: one list for program memory #0 and one per physical
// segment of data memory, in bit addresses, sorted by start. Placing an entry cuts its
// addresses out of the list it came from; the memory description itself stays as it was
// and answers what kind of memory an address is (ADRTYP).
#pragma once

#include <cstdint>

#include "Link.h"

namespace trel {

// Every range of the memory description as a free range; ranges above segment #0 are
// cut at segment borders.
void build_free_lists(Link& link);

// The data list of a physical segment (an empty list for a segment with no memory).
FreeList& data_free_list(Link& link, std::uint16_t segment);

// Removes [start, end] from the list, trimming or splitting the ranges it touches.
void cut_free(FreeList& list, std::uint32_t start, std::uint32_t end);

// The largest end - align_up(start) + 1 among the list's ranges of the kind; 0 when none.
std::uint32_t largest_block(const FreeList& list, std::uint8_t kind, std::uint32_t alignment);

}  // namespace trel
