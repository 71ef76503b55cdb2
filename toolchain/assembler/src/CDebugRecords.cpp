// C debug records: each kind fills its buffer, and a full buffer is written and continued
// with its header repeated, so no entry is ever split between two records.
#include "CDebugRecords.h"

#include <algorithm>

#include "Asm.h"
#include "objtools/ObjectRecord.h"

namespace kasmo {

namespace {

// Body bytes a record may hold: 1024 less type, length and checksum.
constexpr std::size_t kBodyLimit = 1020;

// The 1 counts the subtype byte, which stands before the header in the body.
std::size_t bodySize(const CRecord& r) {
  std::size_t n = 1 + r.header.size();
  for (const auto& e : r.entries) n += e.size();
  return n;
}

}  // namespace

void cWriteRecord(Asm& a, CRecord& r) {
  // An empty buffer leaves no record, so a function without arguments gets no argument record.
  if (r.entries.empty()) return;
  objtools::RecordBuilder b;
  b.begin(objtools::C_DEBUG_RECORD);
  b.putByte(r.subtype);
  b.putBytes(r.header);
  for (const auto& e : r.entries) b.putBytes(e);
  b.appendTo(a.cdebug.stream);
  r.entries.clear();
}

void cBeginRecord(Asm& a, CRecord& r, std::vector<std::uint8_t> header) {
  cWriteRecord(a, r);
  r.header = std::move(header);
}

void cAddEntry(Asm& a, CRecord& r, std::vector<std::uint8_t> entry) {
  // An entry always fits after a fresh header: the longest, a structure member with full name and
  // type, has 521 bytes, and the longest tag header with its subtype has 269.
  if (bodySize(r) + entry.size() > kBodyLimit) cWriteRecord(a, r);
  r.entries.push_back(std::move(entry));
}

void cFlushLines(Asm& a) {
  CDebugState& c = a.cdebug;
  // A line at the current location has no code after it yet and is dropped. Clearing the address
  // afterwards keeps the next CLINE from being taken for a repeat.
  if (c.lastLineAddress && *c.lastLineAddress == a.loc.location && !c.lines.entries.empty()) c.lines.entries.pop_back();
  cWriteRecord(a, c.lines);
  c.lastLineAddress.reset();
}

void CBytes::word(std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}

// word() keeps the low 16 bits, so no mask is needed: 12345678H becomes 78 56 34 12.
void CBytes::dword(std::uint32_t v) {
  word(v);
  word(v >> 16);
}

void CBytes::name(const std::string& text) {
  // The length is stored in one byte, so longer text is cut to 255 characters.
  std::size_t n = std::min<std::size_t>(text.size(), 255);
  b.push_back(static_cast<std::uint8_t>(n));
  b.insert(b.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n));
}

void CBytes::bytes(const std::vector<std::uint8_t>& v) { b.insert(b.end(), v.begin(), v.end()); }

void finishCDebugRecords(Asm& a) {
  CDebugState& c = a.cdebug;
  // Only buffers not tied to the end of a function or tag are left for this point; dirCFunctionEnd
  // and member() write the others.
  cWriteRecord(a, c.globals);
  cWriteRecord(a, c.staticGlobals);
  cWriteRecord(a, c.typedefs);
  cFlushLines(a);
}

std::vector<std::uint8_t> cDebugGroup(Asm& a) {
  const CDebugState& c = a.cdebug;
  bool full = (a.opt.assemblyFlags & AF_CDebug) != 0;
  // Without /SD a CFILE still produces the group, but then it holds just the two scope records and
  // the file list.
  if (!full && !a.cFileSeen) return {};
  std::vector<std::uint8_t> out;
  auto scope = [&](std::uint8_t which) {
    objtools::RecordBuilder b;
    b.begin(objtools::C_DEBUG_SCOPE_RECORD);
    b.putByte(which);
    b.appendTo(out);
  };
  auto sink = [&](const std::vector<std::uint8_t>& r) { out.insert(out.end(), r.begin(), r.end()); };
  scope(0);
  if (full) out.insert(out.end(), c.stream.begin(), c.stream.end());
  {
    objtools::ContinuedRecord files(objtools::C_DEBUG_RECORD, sink);
    const std::uint8_t header[] = {10, 0, 0};
    // The second argument is the offset of the header's closing zero word: 8 of 10 bytes here, 1
    // of 3 in the file list.
    files.setHeader(header, 1);
    for (const CFileInfo& f : c.files) {
      CBytes e;
      e.word(f.number);
      e.dword(f.value);
      e.name(f.name);
      files.add(e.b);
    }
    files.flush();
  }
  if (full) {
    for (const CFunctionInfo& fn : c.functions) {
      objtools::ContinuedRecord blocks(objtools::C_DEBUG_RECORD, sink);
      CBytes h;
      h.b.push_back(9);
      h.word(fn.number);
      h.word(fn.segment);
      h.word(0);
      h.b.push_back(fn.physSeg);
      h.word(0);
      blocks.setHeader(h.b, h.b.size() - 2);
      // Blocks are kept in descending order and written in ascending order.
      std::vector<CBlock> ascending(fn.blocks.rbegin(), fn.blocks.rend());
      if (ascending.empty()) {
        // A function without blocks still gets its header.
        objtools::RecordBuilder b;
        b.begin(objtools::C_DEBUG_RECORD);
        b.putBytes(h.b);
        b.appendTo(out);
        continue;
      }
      for (const CBlock& bl : ascending) {
        std::uint32_t start = bl.start.value_or(0);
        std::uint32_t end = bl.end.value_or(0);
        // The stored end is the location after the block, and the record takes the last address
        // inside it: 100H to 120H is written as 100H and 11FH. An empty block keeps its end equal
        // to its start.
        if (bl.end && end > start) --end;
        CBytes e;
        e.word(bl.number);
        e.word(bl.startValue);
        e.word(bl.endValue);
        e.dword(start);
        e.dword(end);
        blocks.add(e.b);
      }
      blocks.flush();
    }
  }
  scope(3);
  return out;
}

}  // namespace kasmo
