// Records are read in file order: the module is found by its header, its symbol records
// follow it, and its content records are taken one by one as pass 2 emits the bytes they
// hold. The whole file is in memory and every field is read through a bounded reader, so
// a short or damaged file ends in fatal error 11 (or 12 for a bad checksum), never in a
// read past its end.
#include "AblReader.h"

#include <string>

#include "Asm.h"
#include "InputFiles.h"
#include "Messages.h"
#include "objtools/ObjectRecord.h"
#include "platform/Text.h"

namespace kasmo {

namespace {

using objtools::BodyReader;
using objtools::RecordReader;
using objtools::RecordStatus;
using objtools::RecordView;


[[noreturn]] void ablFault(Asm& a, std::string_view reason) {
  reportFatal(a, F_BadBinary, "\n\tABL file : " + std::string(reason));
}
[[noreturn]] void ablFault(Asm& a, std::string_view reason, std::string_view name) {
  reportFatal(a, F_BadBinary, "\n\tABL file : " + std::string(reason) + " : " + std::string(name));
}
[[noreturn]] void ablLineFault(Asm& a, std::string_view reason) {
  reportFatal(a, F_BadBinary, platform::format("\n\tABL file : %.*s (line %lu)", static_cast<int>(reason.size()),
                                               reason.data(), static_cast<unsigned long>(a.stmt.lineNo)));
}

// The next record, or false at the end of the file (fewer than 3 bytes left).
bool readRecord(Asm& a, RecordView& rec) {
  AblState& s = a.abl;
  if (s.data.size() - s.next < 3) return false;
  RecordReader reader(s.data, s.next);
  switch (reader.next(rec)) {
    case RecordStatus::Ok: break;
    case RecordStatus::End: return false;
    // A record too long is a fault of the record layer, whose detail does not name the ABL file.
    case RecordStatus::TooLong: reportFatal(a, F_BadBinary, "\n\ttoo long CDB record");
    case RecordStatus::BadChecksum: reportFatal(a, F_ChecksumError, a.files.names[FR_Abl]);
    case RecordStatus::Truncated: reportFatal(a, F_ReadError, a.files.names[FR_Abl]);
    case RecordStatus::BadLength: ablFault(a, "file format is illegal");
  }
  s.next = reader.offset();
  return true;
}

bool isSymbolRecord(std::uint8_t type) {
  return type == objtools::ABL_SEGMENT_RECORD || type == objtools::ABL_COMMUNAL_RECORD ||
         type == objtools::ABL_PUBLIC_RECORD || type == objtools::ABL_EXTERNAL_RECORD;
}

// ---- the module header ----

struct Header {
  std::string module, target;
  std::uint8_t core = 0, format = 0, model = 0, flags = 0;
  std::uint16_t version = 0;
};

Header parseHeader(Asm& a, const RecordView& rec) {
  BodyReader r(rec.body);
  Header h;
  h.module = std::string(r.name());
  r.skip(1);  // family
  h.core = r.byte();
  h.target = std::string(r.name());
  h.format = r.byte();
  std::uint8_t low = r.byte();
  h.version = static_cast<std::uint16_t>(r.byte() * 100 + low);
  h.model = r.byte();
  r.skip(1);
  h.flags = r.byte();
  if (!r.ok()) ablFault(a, "file format is illegal");
  return h;
}

// Finds this module's header; the records of other modules are skipped to their end.
Header findModule(Asm& a) {
  RecordView rec;
  for (;;) {
    if (!readRecord(a, rec) || rec.type != objtools::MODULE_HEADER_RECORD) ablFault(a, "file format is illegal");
    Header h = parseHeader(a, rec);
    if (h.module == a.files.moduleName) return h;
    do {
      if (!readRecord(a, rec)) ablFault(a, "module information is not found");
    } while (rec.type != objtools::MODULE_END_RECORD);
    if (a.abl.next >= a.abl.data.size()) ablFault(a, "module information is not found");
  }
}

void warnOldFormat(Asm& a) {
  // The warning belongs to no statement, yet it must be seen although no pass runs.
  int pass = a.pass;
  a.pass = P_Two;
  reportWarning(a, W_AblOld);
  a.pass = pass;
  clearLineMessages(a);
}

void checkHeader(Asm& a, const Header& h) {
  if (h.core != headerCoreId(a)) ablFault(a, "CORE ID mismatch");
  if (a.dev.map.target != "STANDARD" && h.target != a.dev.map.target) ablFault(a, "Target Machine  mismatch");
  if (h.model != a.opt.memoryModel + 1) ablFault(a, "Memory Model mismatch");
  if (h.format == 1 || (h.format == 2 && h.version <= 150)) warnOldFormat(a);
  std::uint8_t own = headerModelFlags(a);
  std::uint8_t data = h.flags & 3;
  if ((data == 1 || data == 2) && data != (own & 3)) ablFault(a, "DATA Model mismatch");
  if ((h.flags & 4) != (own & 4)) ablFault(a, "branch optimization mismatch");
  if ((h.flags & 0x18) != (own & 0x18)) ablFault(a, "/ZEn option mismatch");
  a.abl.format = h.format;
  a.abl.linkerVersion = h.version;
}

// ---- symbol records ----

struct Entry {
  std::uint8_t code = 0, state = 0, physSeg = 0;
  std::uint32_t value = 0;
  // segments only
  std::uint32_t partStorage = 0;
  std::uint8_t attribute = 0, execSeg = 0;
  std::uint32_t start = 0, size = 0;
  std::string name;
};

std::uint32_t expectedKind(std::uint8_t type) {
  switch (type) {
    case objtools::ABL_SEGMENT_RECORD: return SK_Segment;
    case objtools::ABL_COMMUNAL_RECORD: return SK_Communal;
    case objtools::ABL_PUBLIC_RECORD: return SK_Value;
    default: return SK_External;
  }
}

void checkEntry(Asm& a, std::uint8_t type, const Entry& e, const SymbolRecord* s) {
  if (!s || s->val.kind == SK_Undefined) ablFault(a, "symbol is not entry", e.name);
  if (s->val.kind != expectedKind(type)) ablFault(a, "symbol type mismatch", e.name);
  const bool segmentLike = type == objtools::ABL_SEGMENT_RECORD || type == objtools::ABL_COMMUNAL_RECORD;
  if (segmentLike && (e.code > 5 || (type == objtools::ABL_COMMUNAL_RECORD && e.code == 0)))
    ablFault(a, "illegal segment type", e.name);
  if (!segmentLike && e.code > 8) ablFault(a, "illegal usage type", e.name);
  const std::uint8_t highest = segmentLike ? PS_Known : PS_Number;
  if (e.state == 1 || e.state > highest || (type == objtools::ABL_SEGMENT_RECORD && (e.attribute == 1 || e.attribute > 2)))
    ablFault(a, "illegal physical segment attribute", e.name);
  if (e.code != objectUsage(s->val.usage)) ablFault(a, "symbol usage type mismatch", e.name);
}

void placeSegment(SymbolRecord& s, const Entry& e) {
  SegmentRecord& r = *s.segment;
  s.val.physState = e.attribute;
  s.val.physSeg = e.execSeg;
  r.ablAttribute = e.attribute;
  r.start = r.current = r.highest = e.start;
  // The bytes lie where the part is stored, which the content records give.
  r.overlayStart = r.overlayCurrent = r.overlayHighest = e.partStorage;
  r.overlayPhysSeg = e.physSeg;
  r.size = e.size;
}

void takeEntry(Asm& a, std::uint8_t type, const Entry& e) {
  SymbolRecord* s = findSymbol(a, e.name);
  checkEntry(a, type, e, s);
  if (type == objtools::ABL_SEGMENT_RECORD) {
    if (!s->segment) ablFault(a, "symbol type mismatch", e.name);
    placeSegment(*s, e);
    return;
  }
  s->val.physState = e.state;
  s->val.physSeg = e.physSeg;
  s->val.value = e.value;
}

void readSymbolRecord(Asm& a, const RecordView& rec) {
  BodyReader r(rec.body);
  const bool segment = rec.type == objtools::ABL_SEGMENT_RECORD;
  while (r.remaining() > 0) {
    Entry e;
    e.code = r.byte();
    e.state = r.byte();
    e.physSeg = r.byte();
    e.value = r.dword();
    if (segment) {
      e.partStorage = r.dword();
      e.attribute = r.byte();
      e.execSeg = r.byte();
      r.skip(4);  // the whole segment's execution address: the parts' own are what count
      e.start = r.dword();
      e.size = r.dword();
    }
    e.name = storedName(a, r.name());
    if (!r.ok()) ablFault(a, "file format is illegal");
    if (!e.name.empty()) takeEntry(a, rec.type, e);
  }
}

// A local label of a segment moves with the part that holds it.
void relocateLocals(Asm& a) {
  for (SymbolRecord& s : a.sym.records) {
    if (s.val.kind != SK_Value || s.val.relocBase == 0 || (s.flags & SF_Public)) continue;
    const SymbolRecord* seg = findByIndex(a, s.val.relocBase, IT_Segments);
    if (!seg || !seg->segment) continue;
    s.val.physState = seg->val.physState;
    s.val.physSeg = seg->val.physSeg;
    const bool bitInByteSegment = isBitUsage(s.val.usage) && !isBitUsage(seg->val.usage);
    s.val.value += seg->segment->start * (bitInByteSegment ? 8 : 1);
  }
}

bool locationChecked(const Asm& a) {
  if (!ablUnlinkedSegment(a)) return true;
  return a.abl.format == 2 && a.abl.linkerVersion > 150;
}

// The next content record that holds code: one of 8 bytes holds only its address, which
// a later record replaces, and there is no byte in it to compare.
void nextContent(Asm& a) {
  AblState& s = a.abl;
  RecordView rec;
  do {
    if (!readRecord(a, rec) || rec.type != objtools::CONTENT_RECORD || rec.body.size() < 8)
      ablLineFault(a, "absolute machine code mismatch.");
    BodyReader r(rec.body, 1);
    s.running = r.dword();
    s.code.assign(rec.body.begin() + 8, rec.body.end());
  } while (s.code.empty());
  s.codeAt = 0;
}

}  // namespace

void readAblFile(Asm& a) {
  const std::string& name = a.files.names[FR_Abl];
  std::string bytes = readInputOrFail(a, name);
  a.abl.data.assign(bytes.begin(), bytes.end());
  a.abl.next = 0;
  checkHeader(a, findModule(a));
  RecordView rec;
  for (;;) {
    std::size_t at = a.abl.next;
    if (!readRecord(a, rec)) break;
    if (!isSymbolRecord(rec.type)) {
      a.abl.next = at;  // the first content record is pass 2's
      break;
    }
    readSymbolRecord(a, rec);
  }
  relocateLocals(a);
}

bool ablUnlinkedSegment(const Asm& a) {
  return absoluteListing(a) && a.loc.segment && a.loc.segment->segment && a.loc.segment->segment->ablAttribute == 0;
}

void ablCompareByte(Asm& a, std::uint8_t value, std::uint32_t location) {
  AblState& s = a.abl;
  if (s.codeAt >= s.code.size()) nextContent(a);
  std::uint8_t linked = s.code[s.codeAt++];
  std::uint32_t running = s.running++;
  // A line with diagnostics is compared too: the listing must never show bytes that the
  // linked program does not hold, and the diagnostics say nothing about that.
  if (value != linked && !(s.inField && ablUnlinkedSegment(a))) ablLineFault(a, "absolute machine code mismatch.");
  if (locationChecked(a) && running != location) ablLineFault(a, "location of absolute code mismatch.");
}

void ablCheckLabel(Asm& a, const SymbolRecord& s) {
  if (!absoluteListing(a) || a.pass != P_Two || !locationChecked(a)) return;
  if (s.val.value != a.loc.location) ablFault(a, "local symbol value mismatch", s.name);
}

}  // namespace kasmo
