/*
 * Tests one allocated entry against the memory description and reports at most one problem per
 * call. The end offset comes first, then the physical segment, then a range of a suitable memory
 * kind, and for tables in segment 0 the ROM window; the first test to fail picks the message.
 */
#include "Mapcheck.h"

#include "ADRTYP.h"
#include "Link.h"
#include "Messages.h"

namespace trel {

namespace {

// NVRAM suits a table only in physical segment 0. A type without a case suits no kind, so its mask
// stays 0.
bool kindSuits(const LinkSymbol& s, std::uint16_t segment, std::uint8_t kind) {
  switch (s.type) {
    case TYPE_CODE: return kind == MEM_ROM || kind == MEM_NVRAM;
    case TYPE_DATA: case TYPE_BIT: return kind == MEM_RAM;
    case TYPE_NVDATA: case TYPE_NVBIT: return kind == MEM_NVRAM;
    case TYPE_TABLE: return kind == MEM_ROM || (segment == 0 && kind == MEM_NVRAM);
    case TYPE_OVRLAY: return kind == MEM_RAM || kind == MEM_NVRAM;
    default: return false;
  }
}

bool fail(Link& link, const LinkSymbol& s, Msg msg) {
  link.where.name = s.kind == SymbolKind::Segment && s.number == 0 ? "" : s.name;
  if (messageClass(msg) == MessageClass::Error)
    link_error(link, msg);
  else
    link_warning(link, msg);
  return false;
}

}  // namespace

bool placement_ok(Link& link, const LinkSymbol& s) {
  if (s.kind == SymbolKind::Special && s.type != TYPE_OVRLAY) return true;
  std::uint64_t start = s.storage.address / 8;
  // The last byte is inclusive: address 0x7FFF8 with size 16 ends at bit 0x80007, which is byte
  // 0x10000 and too high. The 64-bit sum cannot wrap, and size 0 is tested as its start alone.
  std::uint64_t end = s.size ? (std::uint64_t{s.storage.address} + s.size - 1) / 8 : start;
  if (end >= 0x10000) return fail(link, s, Msg::OffsetOutOfRange);
  bool codeSpace = (s.type == TYPE_CODE && !isOverlay(s)) || s.type == TYPE_OVRLAY;
  unsigned count = codeSpace ? link.memory.programSegments : link.memory.dataSegments;
  // A count of 0 sets no tighter limit than 256 segments.
  if (count == 0) count = 256;
  std::uint16_t seg = s.storage.segment;
  if (seg >= count || (codeSpace && link.header.model == 1 && seg != 0)) return fail(link, s, Msg::PhysicalSegmentOutOfRange);
  bool program = s.type == TYPE_CODE || s.type == TYPE_TABLE || s.type == TYPE_OVRLAY;
  unsigned kinds = 0;
  for (std::uint8_t kind : {MEM_ROM, MEM_RAM, MEM_NVRAM})
    if (kindSuits(s, seg, kind)) kinds |= 1u << kind;
  bool suits = range_holding(link, seg, static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(end), program, kinds);
  if (suits && s.type == TYPE_TABLE && seg == 0) {
    const MemoryDescription& m = link.memory;
    // Both window ends at 0 mean there is no window, so such a table fails.
    bool inWindow = (m.romWinStart || m.romWinEnd) && m.romWinStart <= start && end <= m.romWinEnd;
    if (!inWindow) return fail(link, s, Msg::OutsideRomWindow);
  }
  if (suits) return true;
  return fail(link, s, s.type == TYPE_OVRLAY ? Msg::OverlayAreaMustBeRam : Msg::OutOfAllocatableArea);
}

}  // namespace trel
