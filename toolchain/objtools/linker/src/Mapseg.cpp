/*
 * Prints the segment part of the map by walking the allocation array for each memory space and
 * passing the entries that belong there to entryLine, which prints the gaps before an entry,
 * checks its place, marks it and adds up its size. One Section carries the stream, the line count,
 * the end of what is listed and the totals through all the steps. The walk relies on ascending
 * addresses within a segment, and the totals can only be printed after the maps. Placement,
 * overlap and not-allocated problems are also reported from here, so printing the map affects more
 * than the file.
 */
#include "Mapseg.h"

#include <cstdio>
#include <string>
#include <vector>

#include "ADRTYP.h"
#include "Link.h"
#include "Mapcheck.h"
#include "Messages.h"
#include "Outmap.h"
#include "platform/Text.h"

namespace trel {

namespace {

using platform::format;

// The %lX and %ld conversions need arguments of exactly these types, so 64-bit values are
// converted before they reach a format call.
unsigned long ul(std::uint64_t v) { return static_cast<unsigned long>(v); }
long sl(std::uint64_t v) { return static_cast<long>(v); }

// Indexed by the numeric value of SymbolKind: the letters must keep the order of that enum, and a
// new kind needs its own letter here.
const char kKindLetters[] = {'S', 'P', 'C', 'E', 'Q'};
std::string kindLetter(const LinkSymbol& s) { return std::string(1, kKindLetters[static_cast<int>(s.kind)]); }
std::string typeText(std::uint8_t type) { return std::string(typeName(type)); }

constexpr const char* kColumns =
    "\n      Type     Start      Stop       Size              Name\n     -------------------------------------------------------\n";

std::string padded(std::string text) {
  // Longer text is kept whole and pushes the name to the right.
  if (text.size() < 18) text.append(18 - text.size(), ' ');
  return text;
}

// A size in bits as the map shows it for the entry's type.
std::string sizeField(std::uint8_t type, std::uint64_t bits) {
  // Hexadecimal first, then decimal, each as bytes and leftover bits: 19 bits of a bit type give
  // "0002.3(2.3)". The byte form below drops leftover bits.
  if (isBitType(type)) return padded(format("%04lX.%lX(%ld.%ld)", ul(bits / 8), ul(bits % 8), sl(bits / 8), sl(bits % 8)));
  return padded(format("%04lX(%ld)", ul(bits / 8), sl(bits / 8)));
}

std::string address(std::uint8_t type, std::uint16_t segment, std::uint64_t bits) {
  // Both forms fill 11 columns while the byte offset has at most four digits, which keeps bit and
  // byte entries aligned.
  if (isBitType(type)) return format("%02X:%04lX.%-3lX", segment, ul(bits / 8), ul(bits % 8));
  return format("%02X:%-8.04lX", segment, ul(bits / 8));
}

struct Section {
  Link& link;
  std::FILE* f;
  unsigned lines = 0;
  std::uint64_t listedEnd = 0;  // bit address behind everything listed so far
  // In bits, indexed by segment type.
  std::uint64_t totals[6] = {};
};

void entryLineStart(Section& sec) {
  // The heading comes before the first entry and again after every 32767 lines. Setting the count
  // back to 0 therefore gives the next map its own heading.
  if (sec.lines % 32767 == 0) std::fputs(kColumns, sec.f);
  ++sec.lines;
}

// Empty and unplaced entries get lists of their own further down; they must stay out of the maps,
// or they would disturb the gaps and overlaps.
bool listed(const LinkSymbol& s) {
  return !s.hasFlag(SEG_PART) && !s.hasFlag(SEG_SIZE_ZERO) && !s.hasFlag(SEG_NOT_ALLOCATED);
}

// Parentheses tell names made up for the map, such as a type name or "(absolute)", from names of
// the program. An overlay area keeps its own name but is bracketed too.
std::string entryName(const LinkSymbol& s, bool overlayMark) {
  if (s.type == TYPE_OVRLAY) return format("(%s)", s.name.c_str());
  if (s.kind == SymbolKind::Segment || s.kind == SymbolKind::Communal) {
    std::string name = s.kind == SymbolKind::Segment && s.number == 0 ? "(absolute)" : s.name;
    if (overlayMark && isOverlay(s)) name += " *";
    return name;
  }
  return format("(%s)", typeText(s.type).c_str());
}

void gapLines(Section& sec, const FreeList& list, std::uint16_t seg, std::uint64_t before, bool bitForm) {
  for (const FreeRange& r : list) {
    // Takes only the free ranges that start between the end of the listed entries and the next
    // entry. Free memory behind the last entry is not shown, since no entry follows to ask for it.
    if (r.start < sec.listedEnd || r.start >= before) continue;
    // The end is inclusive, hence the 1; in 64 bits a range over all 32-bit addresses does not
    // wrap to 0.
    std::uint64_t size = std::uint64_t{r.end} - r.start + 1;
    if (bitForm) {
      std::fprintf(sec.f, ">GAP< %9s%02X:%04lX.%ld  %02X:%04lX.%ld  ", "", seg, ul(r.start / 8), sl(r.start % 8), seg,
                   ul(r.end / 8), sl(r.end % 8));
      std::fputs(padded(format("%04lX.%ld(%ld.%ld)", ul(size / 8), sl(size % 8), sl(size / 8), sl(size % 8))).c_str(), sec.f);
    } else {
      std::fprintf(sec.f, ">GAP< %9s%02X:%04lX    %02X:%04lX    ", "", seg, ul(r.start / 8), seg, ul(r.end / 8));
      std::fputs(sizeField(TYPE_CODE, size).c_str(), sec.f);
    }
    std::fprintf(sec.f, "(%s)\n", memory_kind_name(r.kind));
  }
}

enum class Space { Program, Data, Above };

// The space decides before the type does in the data map, while above segment 0 data, nonvolatile
// data and code share one map and the type must tell them apart.
Msg overlapMessage(const LinkSymbol& s, Space space) {
  if (s.type == TYPE_OVRLAY) return Msg::OverlayAreaOverlap;
  if (space == Space::Data) return Msg::DataBitOverlap;
  if (space == Space::Above && (s.type == TYPE_DATA || s.type == TYPE_BIT)) return Msg::DataBitOverlap;
  if (space == Space::Above && (s.type == TYPE_NVDATA || s.type == TYPE_NVBIT)) return Msg::NvdataNvbitOverlap;
  return Msg::CodeTableOverlap;
}

void entryLine(Section& sec, const LinkSymbol& s, const FreeList& gaps, Space space) {
  bool bitGaps = space != Space::Program, mark = space != Space::Data;
  std::uint64_t start = s.storage.address, end = s.size ? start + s.size - 1 : start;
  // Gaps go out before the entry's own line, and before listedEnd moves past them.
  if (start > sec.listedEnd) gapLines(sec, gaps, s.storage.segment, start, bitGaps);
  entryLineStart(sec);
  const char* lead = "      ";
  // An entry out of place is not tested for overlap as well, so it gets one mark and one report.
  // Size 0 occupies nothing and cannot overlap.
  if (!placement_ok(sec.link, s)) {
    lead = "*OUT* ";
  } else if (s.size > 0 && start < sec.listedEnd) {
    lead = "*OVL* ";
    sec.link.where.name = s.name;
    link_warning(sec.link, overlapMessage(s, space));
  }
  std::fprintf(sec.f, "%s%-2s%-7s%s%s%s%s\n", lead, kindLetter(s).c_str(), typeText(s.type).c_str(),
               address(s.type, s.storage.segment, start).c_str(), address(s.type, s.storage.segment, end).c_str(),
               sizeField(s.type, s.size).c_str(), entryName(s, mark).c_str());
  // The end only moves forward. With listedEnd at 0x80, an entry at 0x40 of size 0x20 is marked as
  // overlapping and ends at 0x60; going back to that would hide a later overlap below 0x80.
  if (s.size > 0 && end + 1 > sec.listedEnd) sec.listedEnd = end + 1;
  // The type test also keeps the index inside the array, and special entries are not counted as
  // program content.
  if (s.type <= TYPE_TABLE && s.kind != SymbolKind::Special) sec.totals[s.type] += s.size;
}

bool inProgramMap(const LinkSymbol& s) {
  return s.storage.segment == 0 && (s.type == TYPE_CODE || s.type == TYPE_TABLE || s.type == TYPE_OVRLAY);
}
// Defined as the rest of segment 0, so an entry there lands in exactly one of the two maps.
bool inDataMap(const LinkSymbol& s) { return s.storage.segment == 0 && !inProgramMap(s); }

// Does not reset the line count or listedEnd, so it has to be the first map written with a fresh
// Section.
void programMap(Section& sec) {
  const MemoryDescription& m = sec.link.memory;
  std::fputs("Link Map - Program memory space #0 ( ROMWINDOW: ", sec.f);
  if (m.romWinStart != 0 || m.romWinEnd != 0)
    std::fprintf(sec.f, "%04lX - %04lX", ul(m.romWinStart), ul(m.romWinEnd));
  else
    std::fputs("Not exist", sec.f);
  std::fputs(" )\n", sec.f);
  for (const LinkSymbol* s : sec.link.allocation)
    if (listed(*s) && inProgramMap(*s)) entryLine(sec, *s, sec.link.programFree, Space::Program);
}

void dataMap(Section& sec) {
  std::fputs("\n\nLink Map - Data memory space #0\n", sec.f);
  sec.lines = 0;
  // Data addresses start over from 0; the end left by the program map would turn entries into
  // false overlaps and hide gaps.
  sec.listedEnd = 0;
  for (const LinkSymbol* s : sec.link.allocation)
    if (listed(*s) && inDataMap(*s)) entryLine(sec, *s, sec.link.dataFree[0], Space::Data);
}

void aboveMap(Section& sec) {
  if (sec.link.memory.above.empty()) return;
  std::fputs("\n\nLink Map - Memory space above #1\n", sec.f);
  sec.lines = 0;
  sec.listedEnd = 0;
  // -1 stands for no segment yet, so no separator precedes the first entry.
  int segment = -1;
  for (const LinkSymbol* s : sec.link.allocation) {
    if (!listed(*s) || s->storage.segment == 0) continue;
    // Entries must arrive grouped by segment. Each segment has its own addresses, so listedEnd
    // restarts while the line count, and with it the heading, runs on.
    if (segment >= 0 && s->storage.segment != segment) {
      std::fputs(" ---\n", sec.f);
      sec.listedEnd = 0;
    }
    segment = s->storage.segment;
    // The free list is picked by physical segment, so dataFree must have an element for every
    // segment listed here.
    entryLine(sec, *s, sec.link.dataFree[segment & 0xFF], Space::Above);
  }
}

void overlayUnitLine(Section& sec, const OverlayArea& area, const LinkSymbol& s, std::uint64_t& unitEnd) {
  // Overlay code is shown where it executes; the earlier maps show where it is stored. Its size is
  // not added to the totals again here.
  std::uint64_t start = s.execution.address, end = s.size ? start + s.size - 1 : start;
  // A unitEnd of 0 means nothing of this unit is listed yet, so space before its first segment is
  // not reported. From 0x800 to a start of 0x880 the gap is 0x80 bits, printed as "0010(16)".
  if (unitEnd != 0 && start > unitEnd)
    std::fprintf(sec.f, ">GAP< %31c%04lX(%ld)\n", ' ', ul((start - unitEnd) / 8), sl((start - unitEnd) / 8));
  entryLineStart(sec);
  const char* lead = "      ";
  // The area's limits are byte offsets with an inclusive end, so the bit address is divided before
  // the comparison.
  if (end / 8 > area.end || s.execution.segment != area.endSegment) {
    sec.link.where.name = s.name;
    link_error(sec.link, Msg::OutOfOverlayArea);
    lead = "*OUT* ";
  }
  std::fprintf(sec.f, "%s%-2s%-7s%s%s%s%s\n", lead, kindLetter(s).c_str(), typeText(s.type).c_str(),
               address(s.type, s.execution.segment, start).c_str(), address(s.type, s.execution.segment, end).c_str(),
               sizeField(s.type, s.size).c_str(), s.name.c_str());
  // One past the last bit, handed back through the reference for the next segment of the unit.
  unitEnd = start + s.size;
}

void overlayMaps(Section& sec) {
  for (const OverlayArea& area : sec.link.settings.overlays) {
    std::fprintf(sec.f, "\n\nLink Map - Overlay Area \"%s\" (%02lX:%04lX - %02lX:%04lX)\n", area.name.c_str(),
                 ul(area.startSegment), ul(area.start), ul(area.endSegment), ul(area.end));
    std::fputs(kColumns, sec.f);
    std::uint16_t unit = 0;
    std::uint64_t unitEnd = 0;
    for (const OverlaySegment& o : area.segments) {
      const LinkSymbol* s = find_segment(sec.link.symbols, o.name);
      // Names that lead to no overlay code segment are passed over without changing the current
      // unit.
      if (!s || !isOverlay(*s) || s->type != TYPE_CODE) continue;
      // Units of an area share the same memory, so each is measured from scratch and segments of
      // different units are not compared. Unit 0 serves as "none yet".
      if (unit != 0 && o.unit != unit) {
        std::fputs(" ---\n", sec.f);
        unitEnd = 0;
      }
      unit = o.unit;
      overlayUnitLine(sec, area, *s, unitEnd);
    }
  }
}

void absoluteOverlays(Section& sec) {
  bool any = false;
  for (const LinkSymbol* s : sec.link.allocation) {
    // Unnamed absolute segments cannot be found by name, as the overlay area maps need, so they
    // are picked straight from the allocation array.
    if (s->kind != SymbolKind::Segment || s->number != 0 || !isOverlay(*s) || !s->name.empty()) continue;
    if (!any) {
      std::fputs("\n\nLink Map - Absolute Overlay Segments\n", sec.f);
      std::fputs("\n      Type     Start               Stop                Size\n     "
                 "-------------------------------------------------------\n", sec.f);
      any = true;
    }
    // Offset of the last bit, 0 for an empty segment so that stop equals start. With size 0x100 at
    // execution address 0x8000 the line runs from 1000 to 101F and the size reads "0020(32)".
    std::uint64_t last = s->size ? s->size - 1 : 0;
    const Position &e = s->execution, &st = s->storage;
    std::fprintf(sec.f, "      %-2s%-7s%02X:%04lX(%02X:%04lX)    %02X:%04lX(%02X:%04lX)", kindLetter(*s).c_str(),
                 typeText(s->type).c_str(), e.segment, ul(e.address / 8), st.segment, ul(st.address / 8), e.segment,
                 ul((e.address + last) / 8), st.segment, ul((st.address + last) / 8));
    std::fprintf(sec.f, "    %04lX(%ld)\n", ul(s->size / 8), sl(s->size / 8));
  }
}

void zeroSizeList(Section& sec) {
  if (sec.link.zeroSizeSegments == 0) return;
  std::fputs("\nSize 0 segments symbols:\n", sec.f);
  for (const LinkSymbol* s : sec.link.allocation)
    if (s->hasFlag(SEG_SIZE_ZERO))
      std::fprintf(sec.f, "%6s%-2s%-47s%s\n", "", kindLetter(*s).c_str(), typeText(s->type).c_str(), s->name.c_str());
}

void ignoredList(Section& sec) {
  // Counted in a pass of its own because the heading states the number before the first entry.
  unsigned count = 0;
  for (const LinkSymbol* s : sec.link.allocation)
    if (s->hasFlag(SEG_NOT_ALLOCATED)) ++count;
  if (count == 0) return;
  std::fprintf(sec.f, "\nIgnored %u segments or communal symbols:\n", count);
  std::fputs(kColumns, sec.f);
  for (const LinkSymbol* s : sec.link.allocation) {
    if (!s->hasFlag(SEG_NOT_ALLOCATED)) continue;
    std::fprintf(sec.f, "%6s%-2s%-29s%s%s\n", "", kindLetter(*s).c_str(), typeText(s->type).c_str(),
                 sizeField(s->type, s->size).c_str(), s->name.c_str());
    // The name must be set before the call, as the message takes its place from link.where.
    sec.link.where.name = s->name;
    link_error(sec.link, Msg::SegmentNotAllocated);
  }
}

void notLinkedList(Section& sec) {
  // Walks the symbol table and sorts by module index, so that each module's segments come out
  // together. The index test keeps a symbol without a listed module from writing outside the
  // vector.
  std::vector<std::vector<const LinkSymbol*>> byModule(sec.link.modules.size());
  sec.link.symbols.forEach([&](const LinkSymbol& s) {
    if (s.kind == SymbolKind::Segment && s.hasFlag(SEG_NOT_LINKED) && s.module < byModule.size())
      byModule[s.module].push_back(&s);
  });
  const char* dashes = "     --------------------------------------------------------------\n";
  bool any = false;
  for (std::size_t m = 0; m < byModule.size(); ++m) {
    if (byModule[m].empty()) continue;
    if (!any) std::fputs("\n\nNot Linked segments:\n\n      Module Name         Type       Size              Segment Name \n", sec.f);
    any = true;
    std::fprintf(sec.f, "%s      %s\n", dashes, sec.link.modules[m].name.c_str());
    // ownSize is printed as it stands, without the division by 8 that the allocated sizes get.
    for (const LinkSymbol* s : byModule[m])
      std::fprintf(sec.f, "                          %-11s%s%s\n", typeText(s->type).c_str(),
                   padded(format("%04lX(%ld)", ul(s->ownSize), sl(s->ownSize))).c_str(), s->name.c_str());
  }
  if (any) std::fputs(dashes, sec.f);
}

void totals(Section& sec) {
  // Only the two bit types show leftover bits; the other lines give whole bytes.
  const std::uint64_t* t = sec.totals;
  std::fprintf(sec.f, "\n\nTotal size (CODE  ) = %05lX   (%ld)\n", ul(t[0] / 8), sl(t[0] / 8));
  std::fprintf(sec.f, "Total size (DATA  ) = %05lX   (%ld)\n", ul(t[1] / 8), sl(t[1] / 8));
  std::fprintf(sec.f, "Total size (BIT   ) = %05lX.%lX (%ld.%ld)\n", ul(t[2] / 8), ul(t[2] % 8), sl(t[2] / 8), sl(t[2] % 8));
  std::fprintf(sec.f, "Total size (NVDATA) = %05lX   (%ld)\n", ul(t[3] / 8), sl(t[3] / 8));
  std::fprintf(sec.f, "Total size (NVBIT ) = %05lX.%lX (%ld.%ld)\n", ul(t[4] / 8), ul(t[4] % 8), sl(t[4] / 8), sl(t[4] % 8));
  std::fprintf(sec.f, "Total size (TABLE ) = %05lX   (%ld)\n", ul(t[5] / 8), sl(t[5] / 8));
}

}  // namespace

void write_segment_synopsis(Link& link) {
  // The map file must be open by now. The totals start at zero and fill up during the first three
  // maps.
  Section sec{link, link.mapFile.stream()};
  std::fprintf(sec.f, "\f\n%25s------------------\n%25s Segment Synopsis\n%25s------------------\n\n", "", "", "");
  programMap(sec);
  dataMap(sec);
  aboveMap(sec);
  overlayMaps(sec);
  absoluteOverlays(sec);
  zeroSizeList(sec);
  ignoredList(sec);
  notLinkedList(sec);
  totals(sec);
}

}  // namespace trel
