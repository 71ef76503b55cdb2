/*
 * Finds places for the entries of link.allocation by cutting them out of lists of free memory
 * ranges. allocate runs the passes in a fixed order: entries with a given place come first, then
 * the free ones through allocate_one, and last the combine members, overlay units and segment
 * parts, whose positions build on earlier results. Addresses and sizes are bit counts between
 * toBits and toBytes, so every pass in between, the synopsis and the special symbols included,
 * works in bits. Failures are recorded as flags on the entry.
 */
#include "Alloc.h"

#include <algorithm>
#include <cstdint>

#include "Link.h"
#include "Mapseg.h"
#include "Messages.h"
#include "NEWAREA.h"

namespace trel {

namespace {

bool isDataOrBit(std::uint8_t type) { return type == TYPE_DATA || type == TYPE_BIT; }

// The count is held in a byte, where 0 stands for 256 segments.
unsigned segmentCount(std::uint8_t count) { return count == 0 ? 256 : count; }

bool hasRomWindow(const Link& link) { return link.memory.romWinStart != 0 || link.memory.romWinEnd != 0; }
std::uint32_t windowStart(const Link& link) { return std::uint32_t{link.memory.romWinStart} * 8; }
// The last bit of the window's last byte: an end of 0x7FFF gives 0x3FFFF. The value is widened
// first, since the product does not fit 16 bits.
std::uint32_t windowEnd(const Link& link) { return std::uint32_t{link.memory.romWinEnd} * 8 + 7; }

// ---- units ----

// Byte types count in bits from here on; alignments become bit counts too. A communal
// of up to one byte needs byte alignment, a longer one word alignment.
void toBits(LinkSymbol& s) {
  bool bits = isBitType(s.type);
  if (!bits) {
    s.storage.address *= 8;
    s.execution.address *= 8;
    s.size *= 8;
    s.ownSize *= 8;
    s.baseSize *= 8;
  }
  // For other entries alignment is a power of two: 1 on a byte type means 2 bytes, so 16 bits. The
  // cap of 24 keeps the shifted value times 8 within 32 bits.
  if (s.kind == SymbolKind::Communal)
    s.alignBits = bits ? 1 : (s.size <= 8 ? 8 : 16);
  else
    s.alignBits = (1u << std::min<unsigned>(s.alignment, 24)) * (bits ? 1 : 8);
}

// Undoes toBits. Bit types keep their bit counts, so code that reads an entry afterwards must look
// at its type to know the unit.
void toBytes(LinkSymbol& s) {
  if (isBitType(s.type)) return;
  s.storage.address /= 8;
  s.execution.address /= 8;
  s.size /= 8;
  s.ownSize /= 8;
  s.baseSize /= 8;
  s.alignBits /= 8;
}

// ---- /STACK ----

void applyStackOption(Link& link) {
  if (!link.settings.has(OPT_STACK)) return;
  std::uint32_t size = link.settings.stackSize;
  // An odd size is raised to the next even one, 0x101 to 0x102. 0xFFFF goes down instead, since
  // 0x10000 would pass 16 bits. The sizes are bytes here, so this must run before toBits.
  if (size & 1) {
    link_warning(link, Msg::StackSizeEven);
    size = size == 0xFFFF ? 0xFFFE : size + 1;
  }
  LinkSymbol* stack = find_segment(link.symbols, "$STACK");
  if (!stack) return link_warning(link, Msg::NoStackIgnoreStack);
  stack->size = stack->ownSize = size;
}

// ---- order ----

void sortForAllocation(Link& link) {
  std::vector<LinkSymbol*>& a = link.allocation;
  // The second sort is stable and keeps this order within a class. The result is rising classes,
  // falling order keys inside each class, and ties in their earlier order.
  std::stable_sort(a.begin(), a.end(), [](const LinkSymbol* x, const LinkSymbol* y) { return x->orderKey > y->orderKey; });
  std::stable_sort(a.begin(), a.end(),
                   [](const LinkSymbol* x, const LinkSymbol* y) { return x->allocationClass < y->allocationClass; });
}

// A segment of 64K bytes has 2^19 bits, so the shift puts segments one after another without
// overlap. The key is right only while addresses are bit counts.
std::uint64_t placeKey(const LinkSymbol* s) { return (std::uint64_t{s->storage.segment} << 19) + s->storage.address; }

void sortByPlace(Link& link) {
  std::stable_sort(link.allocation.begin(), link.allocation.end(),
                   [](const LinkSymbol* x, const LinkSymbol* y) { return placeKey(x) < placeKey(y); });
}

// ---- reserved entries ----

FreeList& reservedList(Link& link, const LinkSymbol& s) {
  // Above segment 0 program and data share one free list. In segment 0 they are separate spaces,
  // and the type chooses between them.
  if (s.storage.segment != 0) return data_free_list(link, s.storage.segment);
  bool program = s.type == TYPE_CODE || s.type == TYPE_TABLE || s.type == TYPE_OVRLAY;
  return program ? link.programFree : data_free_list(link, 0);
}

void reserveFixedEntries(Link& link) {
  std::vector<LinkSymbol*> reserved;
  for (LinkSymbol* s : link.allocation)
    if (s->allocationClass == CLASS_RESERVED || s->allocationClass == CLASS_AT) reserved.push_back(s);
  std::stable_sort(reserved.begin(), reserved.end(),
                   [](const LinkSymbol* x, const LinkSymbol* y) { return placeKey(x) < placeKey(y); });
  for (LinkSymbol* s : reserved) {
    // A misaligned address is reported but kept; the entry is not moved.
    if (s->allocationClass == CLASS_AT && s->storage.address % s->alignBits != 0) {
      link.where.name = s->name;
      link_warning(link, Msg::IgnoringBoundary);
    }
    // An empty entry has no last bit: at address 0 the end would wrap round to the top of the
    // 32-bit range.
    if (s->size > 0) cut_free(reservedList(link, *s), s->storage.address, s->storage.address + s->size - 1);
    // Placed by its control: a combine base there takes its members along.
    if (s->allocationClass == CLASS_AT) s->linkFlags |= SEG_ALLOCATED;
  }
  // Tests whether the first 4 bytes of program memory are still free. It must stand between the
  // fixed entries and the free ones, which could fill that room later.
  if (!link.programFree.empty() && link.programFree.front().start < 4 * 8)
    link_warning(link, Msg::ResetVectorNotAllocated);
}

// ---- placing free entries ----

void placeFreeEntries(Link& link) {
  for (LinkSymbol* s : link.allocation) {
    // Reserved and AT entries already have their places; parts and combine members get theirs from
    // a base in later passes.
    if (s->allocationClass <= CLASS_AT || s->hasFlag(SEG_PART) || s->hasFlag(SEG_COMBINE_MEMBER)) continue;
    // The right side of the assignment is evaluated first, so the SEG_SIZE_ZERO that placeZeroSize
    // may set in linkFlags is kept.
    s->linkFlags |= allocate_one(link, *s) ? SEG_ALLOCATED : SEG_NOT_ALLOCATED;
  }
}

void placeCombineMembers(Link& link) {
  LinkSymbol* base = nullptr;
  for (const CombineEntry& e : link.settings.combine) {
    LinkSymbol* s = find_segment(link.symbols, e.name);
    // Position 0 opens a group and names its base; the entries up to the next 0 are its members.
    // If the base is not usable, the whole group is passed over.
    if (e.position == 0) {
      base = s && s->hasFlag(SEG_COMBINE_BASE) ? s : nullptr;
      continue;
    }
    if (!base || !s || !s->hasFlag(SEG_COMBINE_MEMBER)) continue;
    if (!base->hasFlag(SEG_ALLOCATED)) {
      s->linkFlags |= SEG_NOT_ALLOCATED;
      continue;
    }
    // Until now the member's address was its offset from the base. A base at bit 0x800 and an
    // offset of 0x40 give 0x840.
    std::uint32_t offset = s->storage.address;
    s->storage = Position{PHYS_FIXED, base->storage.segment, base->storage.address + offset};
    if (!isOverlay(*s)) s->execution = s->storage;
    s->linkFlags |= SEG_ALLOCATED;
  }
  // Members cut nothing from the free lists themselves, so the base must carry the size of the
  // group while it is placed. It shrinks to its own size only after that.
  for (LinkSymbol* s : link.allocation)
    if (s->hasFlag(SEG_COMBINE_BASE)) s->size = s->baseSize;
}

void placeOverlayUnits(Link& link) {
  for (const OverlayArea& area : link.settings.overlays) {
    std::uint16_t unit = 0;
    std::uint32_t offset = 0;
    for (const OverlaySegment& o : area.segments) {
      // Each new unit begins again at the start of the area, so units share execution addresses.
      // With an area at 0x1000, two segments of 0x100 bytes in one unit run at 0x1000 and 0x1100,
      // and the first of the next unit at 0x1000 again.
      if (o.unit != unit) {
        unit = o.unit;
        offset = std::uint32_t{area.start} * 8;
      }
      LinkSymbol* s = find_segment(link.symbols, o.name);
      if (!s || !isOverlay(*s) || s->overlayArea != o.area) continue;
      offset = static_cast<std::uint32_t>(align_up_bits(offset, s->alignBits));
      // Only the execution position is set here; the storage position came from the earlier
      // passes. A segment fixed in another physical segment is reported and still gets the offset.
      if (s->execution.state == PHYS_FREE) {
        s->execution.state = PHYS_FIXED;
        s->execution.segment = area.startSegment;
      } else if (s->execution.segment != area.startSegment) {
        link.where.name = s->name;
        link_error(link, Msg::SegmentAddressMismatch);
      }
      s->execution.address = offset;
      offset += s->size;
    }
  }
}

// A part lies in the first linked entry of its name, at the offset pass 1 gave it.
void placeSegmentParts(Link& link) {
  for (LinkSymbol* s : link.allocation) {
    if (!s->hasFlag(SEG_PART)) continue;
    LinkSymbol* base = find_segment(link.symbols, s->name);
    if (!base || base == s) continue;
    s->storage = Position{base->storage.state, base->storage.segment, base->storage.address + s->storage.address};
    s->execution = Position{base->execution.state, base->execution.segment, base->execution.address + s->execution.address};
    s->linkFlags |= SEG_ALLOCATED;
  }
}

// ---- special symbols ----

LinkSymbol* unresolved(Link& link, const char* name) { return find_symbol(link.symbols, name, SymbolKind::External); }

// Turns the unresolved external into a public in place, so pointers to the symbol now see its
// value. linkerDefined keeps it out of the public records of the ABL file.
void definePublic(LinkSymbol& s, std::uint8_t type, std::uint8_t state, std::uint32_t value) {
  s.kind = SymbolKind::Public;
  s.module = 0;
  s.number = 0;
  s.type = type;
  s.linkerDefined = true;
  s.storage = Position{state, 0, value};
  s.execution = s.storage;
}

// The relocatable DATA and BIT segments and the communals that allocation placed in
// data segment 0 hold the program's static data, which the start-up clears; absolute
// segments may name SFRs and DYNAMIC ones take the rest of a RAM block, so neither counts.
bool isClearedData(const LinkSymbol& s) {
  const bool relocatable = (s.kind == SymbolKind::Segment && s.number != 0 && !s.hasFlag(SEG_PART)) ||
                           s.kind == SymbolKind::Communal;
  return relocatable && (s.type == TYPE_DATA || s.type == TYPE_BIT) && s.hasFlag(SEG_ALLOCATED) && s.size > 0 &&
         !(s.definitionFlags & DEF_DYNAMIC) && s.storage.state == PHYS_FIXED && s.storage.segment == 0;
}

// "_$$DATASTART" and "_$$DATAEND": the first byte of that data and the byte after its last
// (both 0 when there is none). Only links that reference them pay for the walk.
void defineDataBounds(Link& link) {
  LinkSymbol* start = unresolved(link, "_$$DATASTART");
  LinkSymbol* end = unresolved(link, "_$$DATAEND");
  if (!start && !end) return;
  std::uint32_t first = UINT32_MAX, last = 0;
  for (const LinkSymbol* s : link.allocation) {
    if (!isClearedData(*s)) continue;
    // The start is rounded down to a byte and the end up: 4 bits at bit 0x103 give the bounds 0x20
    // and 0x21.
    first = std::min(first, s->storage.address / 8);
    last = std::max(last, (s->storage.address + s->size + 7) / 8);
  }
  // first is still UINT32_MAX when no entry counted.
  if (first > last) first = last = 0;
  if (start) definePublic(*start, TYPE_DATA, PHYS_FIXED, first);
  if (end) definePublic(*end, TYPE_DATA, PHYS_FIXED, last);
}

// Runs while addresses are bits: the values are set in bytes.
void defineSpecialSymbols(Link& link) {
  defineDataBounds(link);
  // The value is the byte after the stack's end: a stack at 0x8E00 of 0x200 bytes gives 0x9000. It
  // needs the stack's final place and size, so allocation must be over.
  if (LinkSymbol* sp = unresolved(link, "_$$SP")) {
    LinkSymbol* stack = find_segment(link.symbols, "$STACK");
    std::uint32_t value = 0;
    if (stack)
      value = (stack->storage.address + stack->size) / 8;
    else
      link_warning(link, Msg::NoStackSetSpZero);
    definePublic(*sp, TYPE_DATA, PHYS_FIXED, value);
  }
  if (LinkSymbol* winval = unresolved(link, "_$$WINVAL")) {
    std::uint32_t value = 0;  // no allowed window ends at the link's window end
    for (const RomWindowEntry& w : link.memory.romWindows)
      if (w.end == link.memory.romWinEnd) {
        value = w.value;
        break;
      }
    definePublic(*winval, TYPE_NUMBER, PHYS_NUMBER, value);
  }
  if (LinkSymbol* s = unresolved(link, "_$$ROMWINSTART")) definePublic(*s, TYPE_TABLE, PHYS_FIXED, link.memory.romWinStart);
  if (LinkSymbol* s = unresolved(link, "_$$ROMWINEND")) definePublic(*s, TYPE_TABLE, PHYS_FIXED, link.memory.romWinEnd);
}

// ---- allocate_one ----

struct Placement {
  Link& link;
  LinkSymbol& s;
  // One past the last segment to try.
  unsigned highest;
};

bool allowedKind(const Placement& p, std::uint16_t segment, std::uint8_t kind) {
  switch (p.s.type) {
    case TYPE_CODE: return kind == MEM_ROM || (kind == MEM_NVRAM && (p.s.definitionFlags & DEF_NVRAM_CODE));
    case TYPE_DATA: case TYPE_BIT: return kind == MEM_RAM;
    case TYPE_NVDATA: case TYPE_NVBIT: return kind == MEM_NVRAM;
    // Tables may lie in NVRAM in segment 0 only. A type without a case here fits no range at all.
    case TYPE_TABLE: return kind == MEM_ROM || (segment == 0 && kind == MEM_NVRAM);
    default: return false;
  }
}

void takePlace(Placement& p, FreeList& list, std::uint16_t segment, std::uint32_t address) {
  LinkSymbol& s = p.s;
  s.storage.address = address;
  // An entry that is already fixed keeps its segment and only gets the address. An overlay's
  // execution position is left for placeOverlayUnits.
  if (s.storage.state == PHYS_FREE) {
    s.storage.state = PHYS_FIXED;
    s.storage.segment = segment;
  }
  if (!isOverlay(s)) s.execution = s.storage;
  if (s.size > 0) cut_free(list, address, address + s.size - 1);
}

bool placeTopDown(Placement& p) {
  FreeList& list = data_free_list(p.link, 0);
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if (it->kind != MEM_RAM) continue;
    // Signed arithmetic lets a range smaller than the entry give a negative address, which the
    // next line rejects. A range ending at bit 0x7FFF with a size of 0x18 and 16-bit alignment
    // gives 0x7FE8, then 0x7FE0.
    std::int64_t at = align_down(p.link, std::int64_t{it->end} - p.s.size + 1, p.s.alignBits);
    if (at < 0 || at < it->start) continue;
    takePlace(p, list, 0, static_cast<std::uint32_t>(at));
    return true;
  }
  return false;
}

enum class Try { Placed, NoRoom, GiveUpSegment };

Try placeBottomUp(Placement& p, std::uint16_t segment) {
  const LinkSymbol& s = p.s;
  bool program = segment == 0 && (s.type == TYPE_CODE || s.type == TYPE_TABLE);
  // Overlay code and tables are not stored in segment 0, so their search has to succeed in a
  // higher one.
  if (program && isOverlay(s)) return Try::NoRoom;
  if (segment > 0 && s.type == TYPE_CODE && p.link.header.model == 1 && !isOverlay(s)) return Try::NoRoom;
  FreeList& list = program ? p.link.programFree : data_free_list(p.link, segment);
  bool table0 = segment == 0 && s.type == TYPE_TABLE;
  bool nv0 = segment == 0 && (s.type == TYPE_NVDATA || s.type == TYPE_NVBIT) && hasRomWindow(p.link);
  for (std::size_t i = 0; i < list.size(); ++i) {
    // A copy, because takePlace cuts the list that the range stands in.
    const FreeRange r = list[i];
    if (!allowedKind(p, segment, r.kind)) continue;
    // An address already in the entry acts as a lower bound on the place.
    std::uint64_t at = std::max(r.start, s.storage.address);
    // In segment 0 a table must lie inside the ROM window, so without a window no range there will
    // do.
    if (table0) {
      if (!hasRomWindow(p.link) || r.end < windowStart(p.link) || r.start > windowEnd(p.link)) continue;
      at = std::max<std::uint64_t>(at, windowStart(p.link));
    }
    at = align_up(p.link, static_cast<std::uint32_t>(at), s.alignBits);
    // The window hides this part of data space, so nonvolatile data moves to the first aligned bit
    // after it.
    if (nv0 && r.start <= windowEnd(p.link) && at <= windowEnd(p.link))
      at = align_up_bits(windowEnd(p.link) + 1, s.alignBits);
    if (table0 && at + s.size > std::uint64_t{windowEnd(p.link)} + 1) return Try::GiveUpSegment;
    // The first test guards the unsigned subtraction in the second. The end is inclusive, hence
    // the 1.
    if (at > r.end || r.end - at + 1 < s.size) continue;
    takePlace(p, list, segment, static_cast<std::uint32_t>(at));
    return Try::Placed;
  }
  return Try::NoRoom;
}

// Takes no room but counts as placed, at address 0, so that allocation does not fail on an empty
// segment.
bool placeZeroSize(Link& link, LinkSymbol& s) {
  s.linkFlags |= SEG_SIZE_ZERO;
  s.storage.state = PHYS_FIXED;
  s.storage.address = 0;
  if (!isOverlay(s)) s.execution = s.storage;
  ++link.zeroSizeSegments;
  link.where.name = s.name;
  if (!link.settings.has(OPT_CC)) link_warning(link, Msg::ZeroSizeSegment);
  return true;
}

// The dynamic classes take the largest RAM block; false when there is none.
bool sizeDynamic(Placement& p) {
  LinkSymbol& s = p.s;
  if (s.allocationClass == CLASS_FIXED_DYNAMIC) {
    s.size = largest_block(data_free_list(p.link, s.storage.segment), MEM_RAM, s.alignBits);
    return s.size != 0;
  }
  std::uint32_t best = 0;
  std::uint16_t where = 0;
  for (unsigned seg = 0; seg < segmentCount(p.link.memory.dataSegments); ++seg) {
    std::uint32_t size = largest_block(data_free_list(p.link, static_cast<std::uint16_t>(seg)), MEM_RAM, s.alignBits);
    // A strict comparison, so the lowest segment wins among equal blocks. Fixing the segment
    // afterwards makes allocate_one search only there.
    if (size > best) {
      best = size;
      where = static_cast<std::uint16_t>(seg);
    }
  }
  if (best == 0) return false;
  s.size = best;
  s.storage.state = PHYS_FIXED;
  s.storage.segment = where;
  return true;
}

bool sizeStack(Placement& p) {
  LinkSymbol& s = p.s;
  s.storage.state = PHYS_FIXED;
  s.storage.segment = 0;
  std::uint32_t block = largest_block(data_free_list(p.link, 0), MEM_RAM, s.alignBits);
  if (block == 0) return false;
  // Drops the odd byte so that a stack cut to this block stays even: 0x1FF bytes become 0x1FE.
  if ((block / 8) & 1) block -= 8;
  if (block < s.size) {
    s.size = block;
    p.link.where.number = block / 8;
    p.link.where.name = s.name;
    link_warning(p.link, Msg::StackTooBig);
  }
  return true;
}

bool isTopDown(const LinkSymbol& s) {
  switch (s.allocationClass) {
    case CLASS_FIXED_DATA: case CLASS_STACK: case CLASS_FREE_DATA: case CLASS_FIXED_DYNAMIC: case CLASS_FREE_DYNAMIC:
      return isDataOrBit(s.type);
    default: return false;
  }
}

}  // namespace

std::uint32_t align_up(Link& link, std::uint32_t value, std::uint32_t alignment) {
  if (alignment == 0) link_internal_error(link);
  return static_cast<std::uint32_t>(align_up_bits(value, alignment));
}

std::int64_t align_down(Link& link, std::int64_t value, std::uint32_t alignment) {
  if (alignment == 0) link_internal_error(link);
  std::int64_t a = alignment;
  // Rounds toward minus infinity: -5 with alignment 8 gives -8. Plain division would give 0, which
  // placeTopDown would take for a valid address.
  return value >= 0 ? value / a * a : -((-value + a - 1) / a * a);
}

bool allocate_one(Link& link, LinkSymbol& s) {
  bool codeSpace = s.type == TYPE_CODE && !isOverlay(s);
  Placement p{link, s, segmentCount(codeSpace ? link.memory.programSegments : link.memory.dataSegments)};
  bool fixed = s.storage.state == PHYS_FIXED;
  // With OPT_TFAR free entries other than code begin at segment 1.
  unsigned first = fixed ? s.storage.segment : (link.settings.has(OPT_TFAR) && s.type != TYPE_CODE ? 1 : 0);
  if (fixed && first >= p.highest) return false;
  // A dynamic entry may have size 0 here, since sizeDynamic has yet to give it one.
  if (s.size == 0 && !(s.definitionFlags & DEF_DYNAMIC)) return placeZeroSize(link, s);
  if ((s.allocationClass == CLASS_FIXED_DYNAMIC || s.allocationClass == CLASS_FREE_DYNAMIC) && !sizeDynamic(p)) return false;
  if ((s.definitionFlags & DEF_STACK) && isDataOrBit(s.type) && !sizeStack(p)) return false;
  // Read again because sizeDynamic and sizeStack may have fixed the segment. A fixed entry gets
  // one try, in its own segment.
  fixed = s.storage.state == PHYS_FIXED;
  if (fixed) first = s.storage.segment;
  for (unsigned seg = first; seg < p.highest; ++seg) {
    if (seg == 0 && isTopDown(s)) {
      if (placeTopDown(p)) return true;
    } else {
      Try t = placeBottomUp(p, static_cast<std::uint16_t>(seg));
      if (t == Try::Placed) return true;
      if (t == Try::GiveUpSegment && !fixed) continue;
    }
    if (fixed) return false;
  }
  return false;
}

void allocate(Link& link) {
  linkPrint(link, "\n Allocating segments...");
  build_free_lists(link);
  // Must come before toBits, as the option's size is in bytes, and before placing, which uses the
  // new size.
  applyStackOption(link);
  sortForAllocation(link);
  for (LinkSymbol* s : link.allocation) toBits(*s);
  reserveFixedEntries(link);
  placeFreeEntries(link);
  placeCombineMembers(link);
  placeOverlayUnits(link);
  placeSegmentParts(link);
  sortByPlace(link);
  write_segment_synopsis(link);
  defineSpecialSymbols(link);
  for (LinkSymbol* s : link.allocation) toBytes(*s);
}

}  // namespace trel
