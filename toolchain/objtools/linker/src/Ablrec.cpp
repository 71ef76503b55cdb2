// Entries are gathered into a body and written as soon as the body reaches its kind's
// limit; the entry that crosses the limit stays in that record. The assembler reads
// records of at most 1020 body bytes, so an entry with a long name that would pass that
// size starts a new record instead.
#include "Ablrec.h"

#include <cstdio>
#include <string>

#include "Link.h"
#include "Messages.h"
#include "PASS1.h"
#include "objtools/ObjectRecord.h"

namespace trel {

namespace {

using objtools::BodyReader;
using objtools::RecordBuilder;

void writeAbl(Link& link, const RecordBuilder& r) {
  std::vector<std::uint8_t> bytes = r.finish();
  if (std::fwrite(bytes.data(), 1, bytes.size(), link.ablFile.stream()) != bytes.size()) link_fatal(link, Msg::DiskFull);
}

// One list of entries of one record type; `full` says when the body must be written.
class AblList {
 public:
  AblList(Link& link, std::uint8_t type, bool (*full)(std::size_t)) : m_link(link), m_full(full), m_record(0) {
    m_record.begin(type);
  }
  // The body to append an entry of that size to.
  RecordBuilder& entry(std::size_t size) {
    if (m_record.bodySize() + size > kMaxBody) flush();
    return m_record;
  }
  // Called after each entry.
  void entryDone() {
    if (m_full(m_record.bodySize())) flush();
  }
  void flush() {
    if (m_record.bodySize() == 0) return;
    writeAbl(m_link, m_record);
    m_record.begin(m_record.type());
  }

 private:
  static constexpr std::size_t kMaxBody = objtools::kMaxRecordLength - 1;
  Link& m_link;
  bool (*m_full)(std::size_t);
  RecordBuilder m_record;
};

bool segmentsFull(std::size_t size) { return size >= 740; }
bool publicsFull(std::size_t size) { return size > 924; }
bool referencesFull(std::size_t size) { return size > 923; }

void putSymbolEntry(AblList& list, const LinkSymbol& s) {
  RecordBuilder& r = list.entry(8 + s.name.size());
  r.putByte(s.type);
  r.putByte(s.storage.state);
  r.putByte(static_cast<std::uint8_t>(s.storage.segment));
  r.putLong(s.storage.address);
  r.putName(s.name);
  list.entryDone();
}

void putSegmentEntry(Link& link, AblList& list, const LinkSymbol& part) {
  const bool linked = !part.hasFlag(SEG_NOT_LINKED);
  const LinkSymbol* whole = find_segment(link.symbols, part.name);
  if (!whole) whole = &part;
  RecordBuilder& r = list.entry(26 + part.name.size());
  r.putByte(part.type);
  r.putByte(linked ? part.storage.state : 0);
  r.putByte(linked ? static_cast<std::uint8_t>(part.storage.segment) : 0);
  r.putLong(linked ? whole->storage.address : 0);
  r.putLong(linked ? part.storage.address : 0);
  r.putByte(linked ? part.execution.state : 0);
  r.putByte(linked ? static_cast<std::uint8_t>(part.execution.segment) : 0);
  r.putLong(linked ? whole->execution.address : 0);
  r.putLong(linked ? part.execution.address : 0);
  r.putLong(linked ? whole->size : part.size);
  r.putName(part.name);
  list.entryDone();
}

void moduleSymbols(Link& link, std::uint16_t module) {
  AblList segments(link, objtools::ABL_SEGMENT_RECORD, segmentsFull);
  link.symbols.forEach([&](const LinkSymbol& s) {
    if (s.kind == SymbolKind::Segment && s.module == module && !s.name.empty())
      putSegmentEntry(link, segments, s);
  });
  segments.flush();
  AblList publics(link, objtools::ABL_PUBLIC_RECORD, publicsFull);
  link.symbols.forEach([&](const LinkSymbol& s) {
    if (s.kind == SymbolKind::Public && s.module == module && !s.linkerDefined) putSymbolEntry(publics, s);
  });
  publics.flush();
}

// The names of a definition record's entries: `fixed` bytes, then the name.
template <class F>
void eachEntryName(Link& link, std::span<const std::uint8_t> body, std::size_t fixed, F f) {
  BodyReader r(body);
  while (r.remaining() > 0) {
    r.skip(1);
    std::uint16_t number = r.word();
    r.skip(fixed - 3);
    std::string name(r.name());
    if (!r.ok()) bad_module(link, link.currentFile);
    f(number, name);
  }
}

}  // namespace

void abl_module_start(Link& link, std::uint16_t module, std::span<const std::uint8_t> header) {
  if (!link.settings.has(OPT_A)) return;
  std::vector<std::uint8_t> b(header.begin(), header.end());
  // name, family, core, target: the translator id and version follow the target name
  std::size_t at = b.empty() ? 0 : std::size_t{1} + b[0] + 2;
  if (at >= b.size() || at + 1 + b[at] + 3 > b.size()) bad_module(link, link.currentFile);
  at += 1 + b[at];
  b[at] = 2;
  b[at + 1] = 51;
  b[at + 2] = 1;
  abl_copy(link, objtools::MODULE_HEADER_RECORD, b);
  moduleSymbols(link, module);
}

void abl_communals(Link& link, std::span<const std::uint8_t> body) {
  if (!link.settings.has(OPT_A)) return;
  AblList list(link, objtools::ABL_COMMUNAL_RECORD, referencesFull);
  eachEntryName(link, body, 16, [&](std::uint16_t, const std::string& name) {
    if (const LinkSymbol* s = find_global(link.symbols, name); s && s->kind != SymbolKind::External)
      putSymbolEntry(list, *s);
  });
  list.flush();
}

void abl_externals(Link& link, std::uint16_t module, std::span<const std::uint8_t> body) {
  if (!link.settings.has(OPT_A)) return;
  AblList list(link, objtools::ABL_EXTERNAL_RECORD, referencesFull);
  const auto& externals = link.moduleExternals[module];
  eachEntryName(link, body, 6, [&](std::uint16_t number, const std::string&) {
    auto it = externals.find(number);
    if (it != externals.end() && it->second->kind != SymbolKind::External) putSymbolEntry(list, *it->second);
  });
  list.flush();
}

void abl_copy(Link& link, std::uint8_t type, std::span<const std::uint8_t> body) {
  if (!link.settings.has(OPT_A)) return;
  RecordBuilder r(0);
  r.begin(type);
  r.putBytes(body);
  writeAbl(link, r);
}

}  // namespace trel
