// The memory description of the link: the device's program, data and extended memory
// ranges, vector table, allowed ROM windows and the window in force, SFR and internal
// RAM bounds and segment counts, as a MEMORY_DEFINITION_RECORD carries them. Range lists
// stay sorted by start. The device's own lists are kept as they stand; a range inserted
// later (a command-line area, a /PDIF merge) merges with ranges of its kind that it
// touches, and never takes over addresses that a range of another kind already holds.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace trel {

enum MemoryKind : std::uint8_t { MEM_ROM = 0, MEM_RAM = 1, MEM_NVRAM = 2 };

// Linear addresses: physical segment * 0x10000 + offset, end inclusive.
struct MemoryRange {
  std::uint32_t start = 0;
  std::uint32_t end = 0;
  std::uint8_t kind = MEM_ROM;
  bool operator==(const MemoryRange&) const = default;
};
using RangeList = std::vector<MemoryRange>;

struct RomWindowEntry {
  std::uint16_t start = 0;
  std::uint16_t end = 0;
  std::uint8_t value = 0;
  bool operator==(const RomWindowEntry&) const = default;
};

struct MemoryDescription {
  RangeList program;  // program memory #0
  RangeList data;     // data memory #0
  RangeList above;    // above segment #0
  std::uint16_t vectorStart = 0, vectorEnd = 0;
  std::vector<RomWindowEntry> romWindows;
  bool noRomWin = false;
  std::uint16_t romWinStart = 0, romWinEnd = 0;
  std::uint16_t sfrStart = 0, sfrEnd = 0;
  std::uint16_t iramStart = 0, iramEnd = 0;
  std::uint8_t programSegments = 0;  // 0 stands for 256
  std::uint8_t dataSegments = 0;
};

// Parses a MEMORY_DEFINITION_RECORD body; false when a count runs past the body.
// The ranges are kept in the record's order.
bool parseMemoryDefinition(std::span<const std::uint8_t> body, MemoryDescription& description);

enum class RangeInsert { Done, OverlapsOtherKind };

// Inserts a range by the range-list rule. With `strict` an overlap with a range of
// another kind leaves the list unchanged and is reported; without it the new range is
// cut back to the addresses no range holds yet.
RangeInsert insertRange(RangeList& list, MemoryRange range, bool strict = false);

// The ranges as they stand, ordered by start (ranges of equal start keep their order).
RangeList sortedRanges(RangeList ranges);

}  // namespace trel
