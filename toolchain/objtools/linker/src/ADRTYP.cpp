/*
 * Finds the kind of memory at an address by searching the ranges of the link's memory description.
 * memory_kind_at settles which view of segment 0 applies, and range_holding does the search.
 */
#include "ADRTYP.h"

#include "Link.h"

namespace trel {

const char* memory_kind_name(std::uint8_t kind) {
  static constexpr const char* kNames[] = {"ROM", "RAM", "NVRAM"};
  return kind < 3 ? kNames[kind] : "*****";
}

const MemoryRange* range_holding(const Link& link, std::uint16_t segment, std::uint32_t start, std::uint32_t end,
                                 bool program, unsigned kinds) {
  const RangeList& list = segment != 0 ? link.memory.above : program ? link.memory.program : link.memory.data;
  std::uint32_t base = std::uint32_t{segment} << 16;
  // Range bounds carry the segment above bit 15, so offset 0x100 in segment 2 is compared as
  // 0x20100. Both ends are inclusive.
  for (const MemoryRange& r : list)
    if (r.start <= base + start && base + end <= r.end && (kinds >> r.kind & 1)) return &r;
  return nullptr;
}

int memory_kind_at(const Link& link, std::uint16_t segment, std::uint32_t at, std::uint8_t fieldType) {
  const MemoryDescription& m = link.memory;
  bool dataSpace = fieldType == 0 || fieldType == 5;
  if (segment == 0 && dataSpace) {
    // The window is tested before the RAM areas and so wins where they overlap. Start and end both
    // 0 mean there is no window.
    bool window = (m.romWinStart != 0 || m.romWinEnd != 0) && m.romWinStart <= at && at <= m.romWinEnd;
    if (window) {
      const MemoryRange* r = range_holding(link, 0, at, at, true);
      return r ? r->kind : -1;
    }
    if ((m.iramStart <= at && at <= m.iramEnd && (m.iramStart || m.iramEnd)) ||
        (m.sfrStart <= at && at <= m.sfrEnd && (m.sfrStart || m.sfrEnd)))
      return MEM_RAM;
  }
  const MemoryRange* r = range_holding(link, segment, at, at, segment == 0 && !dataSpace);
  return r ? r->kind : -1;
}

}  // namespace trel
