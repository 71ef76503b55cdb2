/*
 * Rewrites debug records from segment-relative to final addresses, so it needs segments that
 * already have their places. The two public functions copy the record body, pick a handler by its
 * subtype byte and put the result into the record builder; a false result means that nothing was
 * written. Most handlers find the segment part by module and segment number, add its execution
 * address, store its physical segment and zero the number, which marks the data as absolute. C
 * globals are found by name among the public and communal symbols instead.
 */
#include "Dbgrec.h"

#include <string>
#include <vector>

#include "Link.h"
#include "Mapsym.h"
#include "Messages.h"
#include "PASS1.h"

namespace trel {

namespace {

using objtools::RecordBuilder;
using Bytes = std::vector<std::uint8_t>;

[[noreturn]] void badModule(Link& link) { bad_module(link, link.currentFile); }

std::uint16_t word(const Bytes& b, std::size_t at) { return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8)); }
// The top byte is widened before the shift, because a byte of 0x80 or above shifted by 24 as an
// int would reach the sign bit.
std::uint32_t dword(const Bytes& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t{b[at + 3]} << 24);
}
void setWord(Bytes& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void setDword(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
// The end is one past the last byte needed. The read and write helpers above check nothing
// themselves, so a call with a large enough end has to come before them.
void need(Link& link, const Bytes& b, std::size_t end) {
  if (end > b.size()) badModule(link);
}
// The offset behind a length-prefixed name or byte string at `at`.
std::size_t skipName(Link& link, const Bytes& b, std::size_t at) {
  // The length byte is checked before it is read, then the text behind it: a length of 3 at offset
  // 12 gives 16.
  need(link, b, at + 1);
  std::size_t end = at + 1 + b[at];
  need(link, b, end);
  return end;
}
// Checks nothing itself, so skipName must have passed over the same name first.
std::string nameAt(const Bytes& b, std::size_t at) {
  return std::string(reinterpret_cast<const char*>(&b[at + 1]), b[at]);
}

void emit(RecordBuilder& out, std::uint8_t type, const Bytes& body) {
  out.begin(type);
  out.putBytes(body);
}

// Both ends belong to the range; a start and end that are both 0 mean there is none.
bool isSfr(const Link& link, std::uint32_t value) {
  return (link.memory.sfrStart || link.memory.sfrEnd) && value >= link.memory.sfrStart && value <= link.memory.sfrEnd;
}

// ---- whole records with one segment number in their header ----

enum class Header { Dropped, Unchanged, Relocated };

// Moves every address of the record by the part's execution address; `addresses` are
// the offsets of addresses inside each entry.
Header relocateRun(Link& link, std::uint16_t module, Bytes& b, std::size_t segAt, std::size_t physAt, std::size_t first,
                   std::size_t entrySize, std::initializer_list<std::size_t> addresses) {
  // The header ends at "first", so this check covers the reads at segAt and physAt and keeps the
  // size subtraction below from wrapping.
  need(link, b, first);
  std::uint16_t number = word(b, segAt);
  if (number == 0) return Header::Unchanged;
  const LinkSymbol* part = find_segment_part(link.symbols, module, number);
  if (!part) return Header::Unchanged;
  if (part->hasFlag(SEG_NOT_LINKED)) return Header::Dropped;
  if ((b.size() - first) % entrySize != 0) badModule(link);
  b[physAt] = static_cast<std::uint8_t>(part->execution.segment);
  // For assembler subtype 3, a body of 22 bytes holds two entries, at 10 and 16, whose addresses
  // lie at 12 and 18.
  for (std::size_t e = first; e < b.size(); e += entrySize)
    for (std::size_t a : addresses) setDword(b, e + a, dword(b, e + a) + part->execution.address);
  setWord(b, segAt, 0);
  return Header::Relocated;
}

// ---- assembler symbols (0x12 subtypes 0 and 1) ----

bool asmSymbols(Link& link, std::uint16_t module, const Bytes& b, RecordBuilder& out) {
  bool locals = b[0] == 0;
  // The record is rebuilt because entries can be dropped. The subtype byte goes in first, so a
  // size of 1 at the end means that no entry was left.
  Bytes kept{b[0]};
  for (std::size_t at = 1; at < b.size();) {
    std::size_t end = skipName(link, b, at + 12);
    Bytes e(b.begin() + at, b.begin() + end);
    // Moving on before the tests lets each "continue" below drop just this entry.
    at = end;
    std::uint16_t number = word(e, 0);
    std::uint8_t usage = e[2];
    if (number != 0) {
      const LinkSymbol* part = find_segment_part(link.symbols, module, number);
      if (!part) continue;
      // An entry already bound to a physical segment must agree with the place its part was given;
      // a free one becomes fixed now.
      if (e[6] == PHYS_FIXED && e[7] != part->execution.segment) link_internal_error(link);
      if (e[6] == PHYS_FREE) e[6] = PHYS_FIXED;
      e[7] = static_cast<std::uint8_t>(part->execution.segment);
      // When bit 0 of e[5] is set, the part's address counts eightfold: a part at 0x20 adds 0x100
      // instead of 0x20.
      std::uint32_t base = part->execution.address * ((e[5] & 1) ? 8 : 1);
      setDword(e, 8, dword(e, 8) + base);
      setWord(e, 0, 0);
      e[5] = 0;
    } else if (locals && usage == TYPE_DATA && isSfr(link, dword(e, 8))) {
      // Absolute local data symbols inside the SFR range are left out of the record; public ones
      // are kept.
      continue;
    }
    if (link.symbolSynopsis) write_symbol_line(link, !locals, usage, e[7], dword(e, 8), nameAt(e, 12));
    kept.insert(kept.end(), e.begin(), e.end());
  }
  if (kept.size() == 1) return false;
  emit(out, objtools::ASM_DEBUG_RECORD, kept);
  return true;
}

// ---- C debug globals (0x13 subtype 1) and static globals (subtype 2) ----

bool cGlobals(Link& link, std::uint16_t module, Bytes& b, RecordBuilder& out) {
  // Entries are edited in place and none is dropped, so the record keeps its length. Each has 9
  // fixed bytes, with the address at 4 and the physical segment at 8, and then two length-prefixed
  // names, of which the first is looked up.
  for (std::size_t at = 1; at < b.size();) {
    std::size_t end = skipName(link, b, skipName(link, b, at + 9));
    // The lookup uses the C name with an underscore in front: main is searched as _main.
    std::string name = std::string("_").append(nameAt(b, at + 9));
    LinkSymbol* pub = find_symbol(link.symbols, name, SymbolKind::Public);
    LinkSymbol* comm = pub ? nullptr : find_symbol(link.symbols, name, SymbolKind::Communal);
    if (comm) {
      b[at + 8] = static_cast<std::uint8_t>(comm->storage.segment);
      setDword(b, at + 4, dword(b, at + 4) + comm->storage.address);
    } else if (pub) {
      // A public symbol whose part in this module was not linked leaves the entry as it was. One
      // with number 0, or without such a part, still adds the symbol's own execution address.
      const LinkSymbol* part = pub->number ? find_segment_part(link.symbols, module, pub->number) : nullptr;
      if (!part || !part->hasFlag(SEG_NOT_LINKED)) {
        b[at + 8] = static_cast<std::uint8_t>(pub->execution.segment);
        setDword(b, at + 4, dword(b, at + 4) + pub->execution.address);
        if (link.symbolSynopsis) write_symbol_line(link, true, pub->type, b[at + 8], dword(b, at + 4), name);
      }
    } else {
      link.where.name = name;
      link_error(link, Msg::CdbMightBeIncorrect);
    }
    at = end;
  }
  emit(out, objtools::C_DEBUG_RECORD, b);
  return true;
}

// Works from the segment number in each entry, not from its name. An entry whose number has no
// part is dropped, and so is an absolute one in the SFR range that has bit 1 of its third byte
// set.
bool cStaticGlobals(Link& link, std::uint16_t module, const Bytes& b, RecordBuilder& out) {
  Bytes kept{b[0]};
  for (std::size_t at = 1; at < b.size();) {
    need(link, b, at + 10);
    std::size_t end = skipName(link, b, skipName(link, b, at + 10));
    Bytes e(b.begin() + at, b.begin() + end);
    at = end;
    std::uint16_t number = word(e, 0);
    if (number == 0) {
      if ((e[2] & 2) && isSfr(link, dword(e, 5))) continue;
    } else {
      const LinkSymbol* part = find_segment_part(link.symbols, module, number);
      if (!part) continue;
      e[9] = static_cast<std::uint8_t>(part->execution.segment);
      setDword(e, 5, dword(e, 5) + part->execution.address);
      setWord(e, 0, 0);
      if (link.symbolSynopsis) write_symbol_line(link, false, part->type, e[9], dword(e, 5), std::string("_").append(nameAt(e, 10)));
    }
    kept.insert(kept.end(), e.begin(), e.end());
  }
  if (kept.size() == 1) return false;
  emit(out, objtools::C_DEBUG_RECORD, kept);
  return true;
}

void cStaticLocals(Link& link, std::uint16_t module, Bytes& b) {
  // Entries start behind three header bytes. One without a known part stays as it was instead of
  // being dropped, so the record is written in any case.
  for (std::size_t at = 3; at < b.size();) {
    need(link, b, at + 14);
    std::size_t end = skipName(link, b, skipName(link, b, at + 14));
    std::uint16_t number = word(b, at);
    const LinkSymbol* part = number ? find_segment_part(link.symbols, module, number) : nullptr;
    if (part) {
      b[at + 11] = static_cast<std::uint8_t>(part->execution.segment);
      setDword(b, at + 7, dword(b, at + 7) + part->execution.address);
      setWord(b, at, 0);
    }
    at = end;
  }
}

// Labels: entries of a 4-byte address, a 2-byte number and a name.
Header cLabels(Link& link, std::uint16_t module, Bytes& b) {
  // One number in the header serves all labels, as in relocateRun, but the names give the entries
  // different lengths, so each has to be walked to find the next.
  need(link, b, 6);
  std::uint16_t number = word(b, 3);
  if (number == 0) return Header::Unchanged;
  const LinkSymbol* part = find_segment_part(link.symbols, module, number);
  if (!part) return Header::Unchanged;
  if (part->hasFlag(SEG_NOT_LINKED)) return Header::Dropped;
  b[5] = static_cast<std::uint8_t>(part->execution.segment);
  for (std::size_t at = 6; at < b.size();) {
    need(link, b, at + 6);
    setDword(b, at, dword(b, at) + part->execution.address);
    at = skipName(link, b, at + 6);
  }
  setWord(b, 3, 0);
  return Header::Relocated;
}

}  // namespace

bool relocate_asm_debug(Link& link, std::uint16_t module, std::span<const std::uint8_t> body, RecordBuilder& out) {
  // The body is a read-only view, so the handlers work on a copy.
  Bytes b(body.begin(), body.end());
  if (b.empty() || b[0] > 3) badModule(link);
  switch (b[0]) {
    case 0: case 1: return asmSymbols(link, module, b, out);
    case 3:
      if (relocateRun(link, module, b, 1, 5, 10, 6, {2}) == Header::Dropped) return false;
      break;
    // Subtype 2 is passed on as it came.
    default: break;
  }
  emit(out, objtools::ASM_DEBUG_RECORD, b);
  return true;
}

bool relocate_c_debug(Link& link, std::uint16_t module, std::span<const std::uint8_t> body, RecordBuilder& out) {
  Bytes b(body.begin(), body.end());
  if (b.empty() || b[0] < 1 || b[0] > 14) badModule(link);
  Header h = Header::Unchanged;
  switch (b[0]) {
    case 1: return cGlobals(link, module, b, out);
    case 2: return cStaticGlobals(link, module, b, out);
    case 5: cStaticLocals(link, module, b); break;
    case 6: h = cLabels(link, module, b); break;
    case 8: h = relocateRun(link, module, b, 1, 7, 8, 12, {8}); break;
    // Each entry of subtype 9 holds two addresses, at 6 and 10 of its 14 bytes, and both move by
    // the same amount.
    case 9: h = relocateRun(link, module, b, 3, 7, 10, 14, {6, 10}); break;
    // Subtypes 3, 4, 7 and 10 to 14 are passed on as they came.
    default: break;
  }
  if (h == Header::Dropped) return false;
  emit(out, objtools::C_DEBUG_RECORD, b);
  return true;
}

}  // namespace trel
