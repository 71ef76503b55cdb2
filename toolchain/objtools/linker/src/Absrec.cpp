/*
 * Builds the records that the linker itself contributes to the absolute file: header, memory
 * definition, overlay description and end. Each function fills a RecordBuilder from the link's
 * state and hands it to write_record, which checks the length and writes the finished bytes to
 * link.absFile. The header and the end record take their name from the same absBaseName, so they
 * agree.
 */
#include "Absrec.h"

#include <cstdio>

#include "Link.h"
#include "Messages.h"
#include "platform/Path.h"

namespace trel {

namespace {

using objtools::RecordBuilder;

// Cuts at the last dot only: "app.v2.abs" gives "app.v2", and a name without a dot stays whole.
std::string absBaseName(const Link& link) {
  std::string name = platform::fileNameOf(link.absName);
  std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

void putRanges(RecordBuilder& r, const RangeList& list) {
  // The count has one byte, so a list may hold at most 255 ranges. The bounds go out as 16-bit
  // words, which suits the lists of segment 0.
  r.putByte(static_cast<std::uint8_t>(list.size()));
  for (const MemoryRange& m : list) {
    r.putWord(static_cast<std::uint16_t>(m.start));
    r.putWord(static_cast<std::uint16_t>(m.end));
    r.putByte(m.kind);
  }
}

void write_raw_record(Link& link, const std::vector<std::uint8_t>& bytes) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), link.absFile.stream()) != bytes.size()) link_fatal(link, Msg::DiskFull);
}

}  // namespace

void write_record(Link& link, const RecordBuilder& record) {
  // A body of 1023 bytes passes and one of 1024 stops the link. The memory definition is exempt
  // because its length follows the range lists of the device.
  if (record.bodySize() + 1 > 1024 && record.type() != objtools::MEMORY_DEFINITION_RECORD) link_internal_error(link);
  write_raw_record(link, record.finish());
}

void write_abs_header(Link& link) {
  RecordBuilder r(0);
  r.begin(objtools::MODULE_HEADER_RECORD);
  r.putName(absBaseName(link));
  r.putByte(link.header.familyId);
  r.putByte(link.header.coreId);
  r.putName(link.machineName);
  // The linker's translator id and version, the same three bytes that abl_module_start puts into
  // the ABL headers.
  r.putByte(2);
  r.putByte(51);
  r.putByte(1);
  r.putByte(link.header.model);
  r.putByte(3);
  r.putByte(0);
  r.putByte(link.header.floatAny);
  r.putZeros(5);
  write_record(link, r);
}

void write_memory_definition(Link& link) {
  const MemoryDescription& m = link.memory;
  RecordBuilder r(0);
  r.begin(objtools::MEMORY_DEFINITION_RECORD);
  putRanges(r, m.program);
  r.putWord(m.vectorStart);
  r.putWord(m.vectorEnd);
  r.putByte(static_cast<std::uint8_t>(m.romWindows.size()));
  for (const RomWindowEntry& w : m.romWindows) {
    r.putWord(w.start);
    r.putWord(w.end);
    r.putByte(w.value);
  }
  r.putByte(m.noRomWin ? 1 : 0);
  r.putWord(m.romWinStart);
  r.putWord(m.romWinEnd);
  putRanges(r, m.data);
  r.putWord(m.sfrStart);
  r.putWord(m.sfrEnd);
  r.putWord(m.iramStart);
  r.putWord(m.iramEnd);
  r.putByte(m.programSegments);
  r.putByte(m.dataSegments);
  r.putByte(static_cast<std::uint8_t>(m.above.size()));
  // These ranges lie above segment 0, so each bound is split into a segment byte and an offset
  // word: 0x2FFFF is written as 2 and 0xFFFF.
  for (const MemoryRange& e : m.above) {
    r.putByte(static_cast<std::uint8_t>(e.start >> 16));
    r.putWord(static_cast<std::uint16_t>(e.start));
    r.putByte(static_cast<std::uint8_t>(e.end >> 16));
    r.putWord(static_cast<std::uint16_t>(e.end));
    r.putByte(e.kind);
  }
  write_record(link, r);
}

void write_overlay_records(Link& link) {
  if (!link.settings.has(OPT_D) || link.settings.overlays.empty()) return;
  RecordBuilder r(0);
  r.begin(objtools::OVERLAY_BLOCK_RECORD);
  r.putByte(0);
  write_record(link, r);
  std::uint16_t number = 0;
  for (const OverlayArea& a : link.settings.overlays) {
    ++number;
    r.begin(objtools::OVERLAY_AREA_RECORD);
    r.putByte(a.startSegment);
    r.putLong(a.start);
    r.putByte(a.endSegment);
    r.putLong(a.end);
    r.putWord(number);
    r.putName(a.name);
    write_record(link, r);
    std::uint16_t unit = 0;
    bool open = false;
    for (const OverlaySegment& s : a.segments) {
      const LinkSymbol* seg = find_segment(link.symbols, s.name);
      bool newUnit = s.unit != unit;
      if (open && (newUnit || r.bodySize() >= 925)) write_record(link, r);
      // write_record leaves the builder's body as it was, so the size test still sees the full
      // record and starts another. The new record repeats the area and unit numbers and can be
      // read without the one before it.
      if (!open || newUnit || r.bodySize() >= 925) {
        r.begin(objtools::OVERLAY_UNIT_RECORD);
        r.putWord(number);
        r.putWord(s.unit);
        open = true;
      }
      unit = s.unit;
      // Only code segments that were found are named. The others have still opened their unit's
      // record, which may therefore hold no names.
      if (seg && seg->type == TYPE_CODE) r.putName(s.name);
    }
    if (open) write_record(link, r);
  }
  r.begin(objtools::OVERLAY_BLOCK_RECORD);
  r.putByte(3);
  write_record(link, r);
}

void write_abs_end(Link& link) {
  RecordBuilder r(0);
  r.begin(objtools::MODULE_END_RECORD);
  r.putName(absBaseName(link));
  r.putByte(0);
  r.putByte(0);
  write_record(link, r);
}

}  // namespace trel
