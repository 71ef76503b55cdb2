// The module walk: header, memory definition, then records up to the module end. Only
// the records that carry positions are looked into, to see that nothing in them is
// still relative; the scope blocks of assembler symbols give the symbol lines.
#include "Absread.h"

#include <string>

#include "objtools/ObjectRecord.h"
#include "objtools/ToolCommon.h"

namespace wyst {
namespace {

using objtools::BodyReader;

constexpr std::size_t kLongestPlainRecord = 1021;

struct Record {
  std::uint8_t type = 0;
  std::size_t offset = 0;
  std::span<const std::uint8_t> body;  // without the checksum
};

struct Walk {
  std::span<const std::uint8_t> file;
  const AbsEvents& events;
  std::size_t pos = 0;
  AbsResult result;

  bool fail(Msg msg, std::size_t offset) {
    result.msg = msg;
    result.offset = offset;
    return false;
  }

  // The next record; false with result set at the end of the file or on a fault.
  bool read(Record& rec) {
    rec.offset = pos;
    std::size_t left = file.size() - pos;
    if (left < 3) return fail(Msg::InvalidModule, pos);
    rec.type = file[pos];
    std::size_t length = objtools::get_le16(file.data() + pos + 1);
    if (length > kLongestPlainRecord && rec.type != objtools::MEMORY_DEFINITION_RECORD)
      return fail(Msg::InvalidModule, pos);
    if (length == 0xFFFF) return fail(Msg::Memory, pos);
    if (length == 0 || left - 3 < length) return fail(Msg::InvalidModule, pos);
    unsigned sum = 0;
    for (std::size_t i = 0; i < 3 + length; ++i) sum += file[pos + i];
    if (sum % 256 != 0) return fail(Msg::Checksum, pos);
    rec.body = file.subspan(pos + 3, length - 1);
    pos += 3 + length;
    return true;
  }
};

// Entries of `size` fixed bytes plus a name whose length is the last fixed byte; the
// word after each entry's first byte is a segment number and must be 0.
bool checkNamedEntries(Walk& w, const Record& rec, std::size_t size) {
  BodyReader body(rec.body);
  while (body.remaining() > 0) {
    std::span<const std::uint8_t> fixed = body.bytes(size);
    if (!body.ok()) return w.fail(Msg::InvalidModule, rec.offset);
    if (objtools::get_le16(fixed.data() + 1) != 0) return w.fail(Msg::NotAbsolute, rec.offset);
    body.skip(fixed[size - 1]);
    if (!body.ok()) return w.fail(Msg::InvalidModule, rec.offset);
  }
  return true;
}

bool checkFixups(Walk& w, const Record& rec) {
  if (rec.body.size() % 16 != 0) return w.fail(Msg::InvalidModule, rec.offset);
  for (std::size_t i = 0; i < rec.body.size(); i += 16)
    if (rec.body[i + 6] != 4) return w.fail(Msg::NotAbsolute, rec.offset);
  return true;
}

bool content(Walk& w, const Record& rec) {
  BodyReader body(rec.body);
  ContentPiece piece;
  piece.segment = body.byte();
  piece.offset = body.dword();
  std::uint16_t segmentNumber = body.word();
  std::uint8_t type = body.byte() & 0x7F;
  if (!body.ok()) return w.fail(Msg::InvalidModule, rec.offset);
  if (segmentNumber != 0) return w.fail(Msg::NotAbsolute, rec.offset);
  if (type != 0 && type != 3 && type != 5) return w.fail(Msg::InvalidModule, rec.offset);
  piece.nonVolatile = type == 3 && piece.segment == 0;
  piece.data = rec.body.subspan(body.position());
  if (Msg m = w.events.content(piece); m != Msg::None) return w.fail(m, rec.offset);
  return true;
}

// The entries of a symbol record (subtypes 0 and 1); subtype 1 gives symbol lines.
bool symbols(Walk& w, const Record& rec) {
  BodyReader body(rec.body);
  std::uint8_t subtype = body.byte();
  if (subtype > 1) return true;
  while (body.ok() && body.remaining() > 0) {
    std::uint16_t segmentNumber = body.word();
    SymbolEntry entry;
    entry.usage = body.byte();
    body.skip(3);
    std::uint8_t state = body.byte();
    std::uint8_t physical = body.byte();
    entry.value = body.dword();
    entry.name = body.name();
    if (!body.ok()) return w.fail(Msg::InvalidModule, rec.offset);
    if (segmentNumber != 0) return w.fail(Msg::NotAbsolute, rec.offset);
    if (subtype != 1 || !w.events.wantSymbols) continue;
    if (entry.usage > 8) return w.fail(Msg::SegmentType, rec.offset);
    if (state == 0) return w.fail(Msg::NotAbsolute, rec.offset);
    entry.segment = (state == 1 || state == 3) ? 0 : physical;
    w.events.symbol(entry);
  }
  return body.ok() || w.fail(Msg::InvalidModule, rec.offset);
}

// A scope block: the opening SCOPE_RECORD (kind 0), symbol records, and the closing
// one (kind 3) of the same name.
bool scope(Walk& w, const Record& open) {
  BodyReader head(open.body);
  std::uint8_t kind = head.byte();
  std::string name(head.name());
  if (!head.ok() || kind != 0) return w.fail(Msg::InvalidModule, open.offset);
  for (Record rec; w.read(rec);) {
    if (rec.type == objtools::ASM_DEBUG_RECORD) {
      if (!symbols(w, rec)) return false;
      continue;
    }
    BodyReader close(rec.body);
    std::uint8_t closeKind = close.byte();
    if (rec.type != objtools::SCOPE_RECORD || closeKind != 3 || close.name() != name || !close.ok())
      return w.fail(Msg::InvalidModule, rec.offset);
    return true;
  }
  return false;
}

bool moduleHeader(Walk& w, const Record& rec, std::string& name, std::uint8_t& translator) {
  if (rec.type != objtools::MODULE_HEADER_RECORD) return w.fail(Msg::InvalidModule, rec.offset);
  BodyReader body(rec.body);
  name = body.name();
  std::uint8_t family = body.byte();
  if (!body.ok()) return w.fail(Msg::InvalidModule, rec.offset);
  if (family != 4) return w.fail(Msg::FamilyId, rec.offset);
  body.skip(1);
  std::string_view target = body.name();
  translator = body.byte();
  std::uint8_t minor = body.byte(), major = body.byte();
  if (!body.ok()) return w.fail(Msg::InvalidModule, rec.offset);
  if (target == "STANDARD") return w.fail(Msg::Target, rec.offset);
  if (minor > 99 || major > 99) return w.fail(Msg::Version, rec.offset);
  return true;
}

// One record of the main loop; false at the module end (result unset) or on a fault.
bool mainRecord(Walk& w, const Record& rec, const std::string& moduleName, bool& ended) {
  switch (rec.type) {
    case objtools::CONTENT_RECORD: return content(w, rec);
    case objtools::FIXUP_RECORD: return checkFixups(w, rec);
    case objtools::SEGMENT_DEFINITION_RECORD: return checkNamedEntries(w, rec, 26);
    case objtools::PUBLIC_DEFINITION_RECORD: return checkNamedEntries(w, rec, 14);
    case objtools::COMMUNAL_DEFINITION_RECORD: return checkNamedEntries(w, rec, 17);
    case objtools::SCOPE_RECORD: return scope(w, rec);
    case objtools::MODULE_END_RECORD: {
      BodyReader body(rec.body);
      if (body.name() != moduleName || !body.ok()) return w.fail(Msg::InvalidModule, rec.offset);
      ended = true;
      return true;
    }
    default: return true;
  }
}

}  // namespace

AbsResult readAbsolute(std::span<const std::uint8_t> file, const AbsEvents& events) {
  Walk w{file, events, 0, {}};
  if (file.empty()) {
    w.result.empty = true;
    return w.result;
  }
  Record rec;
  std::string name;
  std::uint8_t translator = 0;
  if (!w.read(rec) || !moduleHeader(w, rec, name, translator)) return w.result;
  events.header(translator);
  if (!w.read(rec)) return w.result;
  bool pending = rec.type != objtools::MEMORY_DEFINITION_RECORD;
  if (pending && (translator == 1 || translator == 2)) {
    w.fail(Msg::InvalidModule, rec.offset);
    return w.result;
  }
  for (bool ended = false; !ended;) {
    if (!pending && !w.read(rec)) return w.result;
    pending = false;
    if (!mainRecord(w, rec, name, ended)) return w.result;
  }
  return w.result;
}

}  // namespace wyst
