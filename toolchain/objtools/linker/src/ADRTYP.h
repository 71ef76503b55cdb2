// The kind of memory at an address, from the memory description (which allocation never
// changes): ROM, RAM or NVRAM of the range that holds it, with the data-space view of
// segment 0 (the ROM window shows program memory, the internal RAM and SFR area are RAM).
#pragma once

#include <cstdint>

namespace trel {

struct Link;
struct MemoryRange;

const char* memory_kind_name(std::uint8_t kind);

// The first range of the description that holds [start, end] (byte offsets in
// `segment`) wholly and whose kind is in `kinds` (bit 1 << kind); `program` chooses
// program memory #0 for segment 0. None when no range does. The device's ranges are
// taken as they stand, so an address may lie in ranges of more than one kind.
const MemoryRange* range_holding(const Link& link, std::uint16_t segment, std::uint32_t start, std::uint32_t end,
                                 bool program, unsigned kinds = 7);

// 0 ROM, 1 RAM, 2 NVRAM, or -1 when no range holds the byte address. Field types 0 and
// 5 look at data space, 1 and 2 at code space.
int memory_kind_at(const Link& link, std::uint16_t segment, std::uint32_t byteAddress, std::uint8_t fieldType);

}  // namespace trel
