/*
 * Patches one content record at a time with the final addresses of the things it refers to.
 * apply_fixups cuts the list into entries, and applyOne takes each through the same steps: decode
 * it, find its base, compute the value, then check and store it. The steps share one Eval, which
 * findBase fills with the target and relocate with the value before writeField hands it to the
 * routine for the field's form. Errors and warnings are reported and the run goes on to the next
 * entry, while a malformed record ends the link.
 */
#include "Fixup.h"

#include <algorithm>

#include "ADRTYP.h"
#include "Link.h"
#include "Messages.h"
#include "PASS1.h"
#include "objtools/ObjectRecord.h"

namespace trel {

namespace {

// One decoded entry. The fields add up to 16 bytes in the record, which is the step apply_fixups
// moves by.
struct Entry {
  std::uint16_t position;
  std::uint8_t flags, operation, shift, field, baseKind;
  std::uint16_t base;
  std::uint8_t state, segment;
  std::uint32_t offset;
  std::uint8_t usage;
};

Entry readEntry(std::span<const std::uint8_t> b) {
  objtools::BodyReader r(b);
  Entry e;
  // The reader moves on with each call, so the order of these reads is the record's layout and
  // must not change.
  e.position = r.word();
  e.flags = r.byte();
  e.operation = r.byte();
  e.shift = r.byte();
  e.field = r.byte();
  e.baseKind = r.byte();
  e.base = r.word();
  e.state = r.byte();
  e.segment = r.byte();
  e.offset = r.dword();
  e.usage = r.byte();
  return e;
}

// The target of one entry once its base is known.
struct Target {
  std::uint16_t segment = 0;
  // Differs from segment when something is stored in one place and runs in another; operation 13
  // asks for it.
  std::uint16_t storageSegment = 0;
  std::uint32_t base = 0;
  std::uint32_t size = 0;
  bool absolute = false;
};

// The working state of one entry. data is the caller's buffer and is changed in place, so later
// entries see what earlier ones wrote.
struct Eval {
  Link& link;
  const FixupContext& ctx;
  std::span<std::uint8_t> data;
  Entry e;
  Target t;
  std::uint32_t value = 0;
};

void fromSegment(Eval& v, const LinkSymbol& s) {
  // Operations 12 to 14 ask where the segment is stored, the others where it runs.
  bool storage = v.e.operation >= 12 && v.e.operation <= 14;
  const Position& p = storage ? s.storage : s.execution;
  v.t.segment = p.segment;
  v.t.storageSegment = s.storage.segment;
  v.t.base = p.address;
  v.t.size = s.size;
}

// Code of two overlay units that cannot be in memory together must not call each other.
void checkOverlayReference(Eval& v, const LinkSymbol& target) {
  const LinkSymbol* from = v.ctx.part;
  if (target.type != TYPE_CODE || !from || !isOverlay(*from) || !target.part || !isOverlay(*target.part)) return;
  const LinkSymbol& to = *target.part;
  const auto& areas = v.link.settings.overlays;
  // Areas are numbered from 1, with 0 for none, hence the minus 1 in the lookups below.
  if (from->overlayArea == 0 || to.overlayArea == 0 || from->overlayArea > areas.size() || to.overlayArea > areas.size())
    return;
  bool clash = false;
  // Units of one area replace each other, so two different units clash. Units of different areas
  // clash only if the areas share memory; both ends are inclusive, so 0x1000 to 0x1FFF and 0x1FFF
  // to 0x2FFF overlap.
  if (from->overlayArea == to.overlayArea) {
    clash = from->overlayUnit != to.overlayUnit;
  } else {
    const OverlayArea& a = areas[from->overlayArea - 1];
    const OverlayArea& b = areas[to.overlayArea - 1];
    clash = a.startSegment == b.startSegment && a.start <= b.end && b.start <= a.end;
  }
  if (clash) link_warning(v.link, Msg::OverlaysReferenceEachOther);
}

void fromSymbol(Eval& v, const LinkSymbol& s) {
  // A public is reached where it runs; another kind of symbol is taken at its storage position,
  // for both segment numbers.
  v.t.segment = v.t.storageSegment = s.kind == SymbolKind::Public ? s.execution.segment : s.storage.segment;
  v.t.base = s.kind == SymbolKind::Public ? s.execution.address : s.storage.address;
  v.t.size = s.size;
  if (s.kind == SymbolKind::Public) checkOverlayReference(v, s);
}

[[noreturn]] void badModule(Link& link) { bad_module(link, link.currentFile); }

void findBase(Eval& v) {
  Link& link = v.link;
  const Entry& e = v.e;
  // Base number 0 makes the target absolute whatever the kind says. The base address stays 0, so
  // the value comes from the offset alone.
  if (e.base == 0 || e.baseKind == BASE_ABSOLUTE) {
    v.t.segment = v.t.storageSegment = e.segment;
    v.t.absolute = true;
    return;
  }
  switch (e.baseKind) {
    case BASE_SEGMENT: {
      LinkSymbol* own = find_segment_part(link.symbols, v.ctx.module, e.base);
      if (!own) badModule(link);
      // The number is known only within the module, so it is first turned into a name; the address
      // is then that of the segment found under this name, not of this module's part of it.
      // BASE_RELATIVE below stays with the part.
      LinkSymbol* base = find_segment(link.symbols, own->name);
      fromSegment(v, base ? *base : *own);
      return;
    }
    case BASE_RELATIVE: {
      LinkSymbol* own = find_segment_part(link.symbols, v.ctx.module, e.base);
      if (!own) badModule(link);
      fromSegment(v, *own);
      return;
    }
    case BASE_EXTERNAL: {
      const auto& externals = link.moduleExternals[v.ctx.module];
      auto it = externals.find(e.base);
      if (it == externals.end()) badModule(link);
      fromSymbol(v, *it->second);
      return;
    }
    case BASE_COMMUNAL: {
      // A null map counts as a communal that was not found. The empty iterator only stands in for
      // it and is not compared, because the null test comes first in the condition below.
      auto it = v.ctx.communals ? v.ctx.communals->find(e.base) : decltype(v.ctx.communals->end()){};
      if (!v.ctx.communals || it == v.ctx.communals->end()) badModule(link);
      fromSymbol(v, *it->second);
      return;
    }
    default: link_system_interface_error(link);
  }
}

std::uint32_t relocate(Eval& v) {
  // The sum wraps at 32 bits, which lets an offset act as negative: 0xFFFFFFFE with base 0x200
  // gives 0x1FE.
  std::uint32_t value = v.e.offset + v.t.base;
  switch (v.e.operation) {
    case 0: case 12: case 14: return value;
    case 1:
      if (v.e.shift == 0) link_internal_error(v.link);
      // Shifting a 32-bit value by 32 or more is undefined in C++, so the result is given as 0
      // directly.
      return v.e.shift >= 32 ? 0 : value >> v.e.shift;
    case 2: return value & 0xFF;
    case 3: return (value >> 8) & 0xFF;
    case 4: return (value >> 16) & 0xFF;
    case 5: return value >> 24;
    case 6: case 13:
      if (v.t.absolute) link_internal_error(v.link);
      return v.e.operation == 6 ? v.t.segment : v.t.storageSegment;
    // Here the offset counts bits and the base bytes: base 0x200 and offset 5 give bit address
    // 0x1005.
    case 7: return v.e.offset + v.t.base * 8;
    case 8: return value & 7;
    case 9:
      // A size of exactly 0x10000 passes here; whether it fits is left to the field, and field 13,
      // for one, refuses it.
      if (v.t.size > 0x10000) link_internal_error(v.link);
      return v.t.size;
    case 10: return value & 0xFFFF;
    case 11: return value >> 16;
    default: link_internal_error(v.link);
  }
}

// ---- writing and checking fields ----

std::uint8_t& byteAt(Eval& v, std::size_t n) {
  // Each byte is checked by itself, so a field that begins inside the data but runs past its end
  // is caught too.
  std::size_t at = std::size_t{v.e.position} + n;
  if (at >= v.data.size()) badModule(v.link);
  return v.data[at];
}

// Stores the low byte first: 0x1234 becomes 34 12. Bits above the low 16 are dropped, so range
// checks belong before the call.
void putWord(Eval& v, std::size_t n, std::uint32_t value) {
  byteAt(v, n) = static_cast<std::uint8_t>(value);
  byteAt(v, n + 1) = static_cast<std::uint8_t>(value >> 8);
}

// A warning does not stop the write. An error returns false, so that a check can report and leave
// its routine in one statement.
void warn(Eval& v, Msg msg) { link_warning(v.link, msg); }
bool error(Eval& v, Msg msg) {
  link_error(v.link, msg);
  return false;
}

std::int32_t signedValue(const Eval& v) { return static_cast<std::int32_t>(v.value); }
// The value is read as two's complement, so 0xFFFFFFFF counts as -1.
bool inSigned(const Eval& v, std::int32_t low, std::int32_t high) {
  return signedValue(v) >= low && signedValue(v) <= high;
}

// The count is held in a byte, where 256 does not fit; 0 stands for it.
unsigned segmentCount(std::uint8_t count) { return count == 0 ? 256 : count; }

void requireNumber(Eval& v) {
  if (v.e.usage != TYPE_NUMBER) warn(v, Msg::FixupUsageTypeMismatch);
}

void writeTests(Eval& v, int kind) {
  if ((v.e.flags & 0x20) && kind == MEM_ROM) warn(v, Msg::CannotWriteRom);
  if ((v.e.flags & 0x40) && v.t.segment != 0) warn(v, Msg::PhysicalSegmentMustBeZero);
}

// The memory kind a usage type needs: the RAM type, the NVRAM type and the type that
// lives in ROM (or NVRAM of segment 0); NUMBER and NONE take any, the rest warn.
void usageTests(Eval& v, int kind, std::uint8_t ramType, std::uint8_t nvType, std::uint8_t romType) {
  std::uint8_t u = v.e.usage;
  bool suits = true;
  if (u == ramType)
    suits = kind == MEM_RAM;
  else if (u == nvType)
    suits = kind == MEM_NVRAM;
  else if (u == romType)
    suits = kind == MEM_ROM || (kind == MEM_NVRAM && v.t.segment == 0);
  else if (u != TYPE_NUMBER && u != TYPE_NONE)
    warn(v, Msg::FixupUsageTypeMismatch);
  // A usage type that matches none of the known ones has already had its own warning and leaves
  // suits true, so it does not get this one as well.
  if (!suits) warn(v, Msg::MemoryTypeMismatch);
  writeTests(v, kind);
}

bool dataAddress(Eval& v) {
  if (v.value > 0xFFFF) return error(v, Msg::Range0ToFFFF);
  // A negative kind means that the memory description has nothing at this address.
  int kind = memory_kind_at(v.link, v.t.segment, v.value, 0);
  if (kind < 0) return error(v, Msg::MemoryRangeNotAvailable);
  usageTests(v, kind, TYPE_DATA, TYPE_NVDATA, TYPE_TABLE);
  putWord(v, 0, v.value);
  return true;
}

void putBitAddress(Eval& v) {
  // The bit number goes to bits 4 to 6 of the first byte and the byte address to the word two
  // bytes on: 0x1005 sets 0x50 and stores 0x0200.
  byteAt(v, 0) |= static_cast<std::uint8_t>((v.value & 7) << 4);
  putWord(v, 2, v.value >> 3);
}

bool bitAddress(Eval& v) {
  // The highest bit address is bit 7 of byte 0xFFFF, and 0xFFFF * 8 + 7 is 0x7FFFF.
  if (v.value > 0x7FFFF) return error(v, Msg::Range0ToFFFF);
  int kind = memory_kind_at(v.link, v.t.segment, v.value >> 3, 5);
  if (kind < 0) return error(v, Msg::MemoryRangeNotAvailable);
  usageTests(v, kind, TYPE_BIT, TYPE_NVBIT, TYPE_TBIT);
  putBitAddress(v);
  return true;
}

bool farCode(Eval& v) {
  if (v.value > 0xFFFF) return error(v, Msg::Range0ToFFFF);
  // In model 1 code must lie in segment 0, however many program segments the memory has.
  if (v.t.segment >= segmentCount(v.link.memory.programSegments) || (v.link.header.model == 1 && v.t.segment != 0))
    return error(v, Msg::RangePhysicalSegment);
  if (memory_kind_at(v.link, v.t.segment, v.value, 1) < 0) return error(v, Msg::MemoryRangeNotAvailable);
  if (v.value & 1) warn(v, Msg::BranchAddressEven);
  if (v.e.usage != TYPE_CODE && v.e.usage != TYPE_NUMBER && v.e.usage != TYPE_NONE) warn(v, Msg::FixupUsageTypeMismatch);
  byteAt(v, 1) |= static_cast<std::uint8_t>(v.t.segment & 0x0F);
  putWord(v, 2, v.value);
  return true;
}

// The displacement counts words from the word behind the branch: -128 to 127 words
// reach from 256 bytes back to 254 bytes ahead, as the instruction set gives it.
bool shortBranch(Eval& v) {
  bool ok = true;
  // These failures do not return at once, because the displacement byte is written in every case.
  if (v.value > 0xFFFF) ok = error(v, Msg::Range0ToFFFF);
  else if (memory_kind_at(v.link, v.t.segment, v.value, 2) < 0) ok = error(v, Msg::MemoryRangeNotAvailable);
  if (v.value & 1) warn(v, Msg::BranchAddressEven);
  bool sameSegment = v.t.segment == v.ctx.segment;
  if (v.e.usage == TYPE_NUMBER) {
    // A plain number carries no segment and is taken as an address in segment 0, so the branch
    // itself has to be there.
    sameSegment = v.ctx.segment == 0;
  } else if (v.e.usage != TYPE_CODE && v.e.usage != TYPE_NONE) {
    warn(v, Msg::FixupUsageTypeMismatch);
  }
  if (!sameSegment) warn(v, Msg::BranchDifferentSegment);
  // The entry points at the branch word, so the word behind it is 2 bytes on. With content at
  // 0x100, position 4 and target 0x100, from is 0x106 and the displacement is -6 / 2 = -3, stored
  // as 0xFD.
  std::int64_t from = std::int64_t{v.ctx.offset} + v.e.position + 2;
  std::int64_t displacement = (std::int64_t{v.value} - from) / 2;
  if (displacement < -128 || displacement > 127) ok = error(v, Msg::RelativeJumpRange);
  byteAt(v, 0) = static_cast<std::uint8_t>(displacement);
  return ok;
}

bool dataSegmentTest(Eval& v) {
  switch (v.e.usage) {
    case TYPE_DATA: case TYPE_NVDATA: case TYPE_TABLE: case TYPE_NONE: break;
    // A number has no segment to test and leaves before the comparison; a mismatched type is only
    // warned about and is still compared.
    case TYPE_NUMBER: return true;
    default: warn(v, Msg::FixupUsageTypeMismatch);
  }
  if (v.t.segment >= segmentCount(v.link.memory.dataSegments)) return error(v, Msg::RangePhysicalSegment);
  return true;
}

bool displacement16(Eval& v) {
  if (!dataSegmentTest(v)) return false;
  if ((v.e.flags & 0x40) && v.t.segment != 0) warn(v, Msg::PhysicalSegmentMustBeZero);
  // There is no range check here: the low 16 bits are kept, so -2 is stored as 0xFFFE.
  putWord(v, 0, v.value);
  return true;
}

bool displacement6(Eval& v) {
  if (!inSigned(v, -32, 31)) return error(v, Msg::Range32);
  if (!dataSegmentTest(v)) return false;
  if ((v.e.flags & 0x40) && v.t.segment != 0) warn(v, Msg::PhysicalSegmentMustBeZero);
  // Only the low six bits are merged in, so -1 adds 0x3F and the top two bits of the byte survive.
  // As this is an OR, field bits already set in the content stay set.
  byteAt(v, 0) |= static_cast<std::uint8_t>(v.value & 0x3F);
  return true;
}

bool immediate(Eval& v, std::int32_t low, std::int32_t high, Msg range, bool number) {
  if (!inSigned(v, low, high)) return error(v, range);
  if (number) requireNumber(v);
  // Only the low byte is stored, so within the range -255 to 255 both -1 and 255 end up as 0xFF.
  byteAt(v, 0) = static_cast<std::uint8_t>(v.value);
  return true;
}

// The vector index and the SWI number are 6-bit fields of the instruction: the core's 64
// vectors are the first 64 words of the vector area.
bool swiVector(Eval& v) {
  const MemoryDescription& m = v.link.memory;
  // 64 vectors of 2 bytes take 128 bytes, so the last address is 127 past the start, or the end of
  // the area if that comes sooner.
  const std::int64_t last = std::min<std::int64_t>(m.vectorEnd, std::int64_t{m.vectorStart} + 127);
  if (v.value < m.vectorStart || v.value > last) return error(v, Msg::SwiAddressRange);
  if (v.value & 1) warn(v, Msg::VectorAddressEven);
  if (v.e.usage == TYPE_CODE || v.e.usage == TYPE_NONE) {
    if (v.t.segment != 0) return error(v, Msg::VectorAddressZero);
  } else if (v.e.usage != TYPE_NUMBER) {
    warn(v, Msg::FixupUsageTypeMismatch);
  }
  // The address becomes a word index from the start of the area: 10 bytes in is vector 5.
  byteAt(v, 0) |= static_cast<std::uint8_t>(((v.value - m.vectorStart) / 2) & 0x3F);
  return true;
}

bool swiNumber(Eval& v) {
  if (v.value > 63) return error(v, Msg::SwiNumber);
  requireNumber(v);
  byteAt(v, 0) |= static_cast<std::uint8_t>(v.value & 0x3F);
  return true;
}

bool unsignedField(Eval& v, std::uint32_t high, bool bits) {
  if (v.value > high) return error(v, Msg::Range0ToFFFF);
  requireNumber(v);
  if (bits)
    putBitAddress(v);
  else
    putWord(v, 0, v.value);
  return true;
}

void writeField(Eval& v) {
  switch (v.e.field) {
    case 0: dataAddress(v); break;
    case 1: farCode(v); break;
    case 2: shortBranch(v); break;
    case 3: displacement16(v); break;
    case 4: displacement6(v); break;
    case 5: bitAddress(v); break;
    case 6: immediate(v, -255, 255, Msg::Range255, false); break;
    case 7: immediate(v, -128, 127, Msg::Range128, true); break;
    case 8: immediate(v, 0, 0xFF, Msg::Range0ToFF, true); break;
    case 9: swiVector(v); break;
    case 10: swiNumber(v); break;
    case 11: putWord(v, 0, v.value); break;
    // A number belongs to no segment, so its segment byte is 0.
    case 12: byteAt(v, 0) = v.e.usage == TYPE_NUMBER ? 0 : static_cast<std::uint8_t>(v.t.segment); break;
    case 13: unsignedField(v, 0xFFFF, false); break;
    case 14: unsignedField(v, 0x7FFFF, true); break;
    case 15:
      if (!inSigned(v, -64, 63)) {
        error(v, Msg::Range64);
        break;
      }
      requireNumber(v);
      byteAt(v, 0) |= static_cast<std::uint8_t>(v.value & 0x7F);
      break;
    default: link_internal_error(v.link);
  }
}

void applyOne(Link& link, const FixupContext& ctx, std::span<std::uint8_t> data, std::span<const std::uint8_t> raw) {
  Eval v{link, ctx, data, readEntry(raw), {}, 0};
  // Set before the first check, so that messages about this entry carry its place in the object
  // and not the relocated address.
  link.where.offset = ctx.objectOffset + v.e.position;
  link.where.segment = ctx.segmentName;
  if (v.e.usage > TYPE_NONE) bad_module(link, link.currentFile);
  if (v.e.state != PHYS_FREE && v.e.state != PHYS_FIXED && v.e.state != PHYS_NUMBER) link_system_interface_error(link);
  findBase(v);
  // A fixed entry names its own segment, which replaces the one found through the base. This has
  // to happen before relocate, since operation 6 returns the segment as the value.
  if (v.e.state == PHYS_FIXED) v.t.segment = v.e.segment;
  v.value = relocate(v);
  // An entry of kind BASE_ABSOLUTE is evaluated but not written. Base number 0 under another kind
  // is absolute too, yet still goes through its field's checks.
  if (v.e.baseKind != BASE_ABSOLUTE) writeField(v);
  if ((v.e.flags & 0x01) && (v.value & 1)) link_warning(link, Msg::CannotAccessHighByte);
}

}  // namespace

void apply_fixups(Link& link, const FixupContext& ctx, std::span<std::uint8_t> data, std::span<const std::uint8_t> fixups) {
  // Checked before any entry is applied, so a list of the wrong length changes no data and
  // readEntry gets full 16-byte pieces. An empty list does nothing.
  if (fixups.size() % 16 != 0) bad_module(link, link.currentFile);
  for (std::size_t at = 0; at < fixups.size(); at += 16) applyOne(link, ctx, data, fixups.subspan(at, 16));
}

}  // namespace trel
