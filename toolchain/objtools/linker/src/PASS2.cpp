#include "PASS2.h"

#include <unordered_map>
#include <unordered_set>

#include "Ablrec.h"
#include "Absrec.h"
#include "Dbgrec.h"
#include "Fixup.h"
#include "Link.h"
#include "Mapsym.h"
#include "Messages.h"
#include "PASS1.h"

namespace trel {

namespace {

using objtools::BodyReader;
using objtools::RecordBuilder;
using objtools::RecordReader;
using objtools::RecordStatus;
using objtools::RecordView;
using Bytes = std::vector<std::uint8_t>;

void setDword(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void zero(Bytes& b, std::size_t at, std::size_t count) { std::fill_n(b.begin() + at, count, 0); }

// A public in a segment moves with the part of its module that holds it.
void bindPublics(Link& link) {
  link.symbols.forEach([&](LinkSymbol& s) {
    if (s.kind != SymbolKind::Public || s.number == 0 || s.linkerDefined) return;
    LinkSymbol* part = find_segment_part(link.symbols, s.module, s.number);
    if (!part) return;
    s.part = part;
    if (s.storage.state == PHYS_FREE) s.storage.state = PHYS_FIXED;
    s.storage.segment = part->execution.segment;
    s.storage.address += part->execution.address * ((s.publicFlags & 1) ? 8 : 1);
    s.execution = s.storage;
  });
}

struct ModuleState {
  Link& link;
  std::uint16_t index;
  std::unordered_map<std::uint16_t, LinkSymbol*> communals;
  bool writeDefinitions;
};

// ---- definition records ----

// Walks entries of `fixed` bytes plus a name; `f` edits each entry in place.
template <class F>
void eachDefinition(Link& link, Bytes& b, std::size_t fixed, F f) {
  for (std::size_t at = 0; at < b.size();) {
    if (at + fixed + 1 > b.size() || at + fixed + 1 + b[at + fixed] > b.size()) bad_module(link, link.currentFile);
    std::string name(reinterpret_cast<const char*>(&b[at + fixed + 1]), b[at + fixed]);
    f(at, name);
    at += fixed + 1 + b[at + fixed];
  }
}

void putPosition(Bytes& b, std::size_t at, const Position& p) {
  b[at] = p.state;
  b[at + 1] = static_cast<std::uint8_t>(p.segment);
  setDword(b, at + 2, p.address);
}

void segmentDefinitions(ModuleState& m, Bytes& b) {
  eachDefinition(m.link, b, 25, [&](std::size_t at, const std::string&) {
    std::uint16_t number = static_cast<std::uint16_t>(b[at + 1] | (b[at + 2] << 8));
    std::uint16_t flags = static_cast<std::uint16_t>(b[at + 4] | (b[at + 5] << 8));
    if (const LinkSymbol* part = number ? find_segment_part(m.link.symbols, m.index, number) : nullptr) {
      putPosition(b, at + 6, part->storage);
      putPosition(b, at + 12, part->execution);
      if (flags & (DEF_DYNAMIC | DEF_STACK)) setDword(b, at + 18, part->size);
    }
    b[at] = 0;
    zero(b, at + 1, 2);
    zero(b, at + 4, 2);
    b[at + 22] = 0;
    zero(b, at + 23, 2);
  });
}

void publicDefinitions(ModuleState& m, Bytes& b) {
  eachDefinition(m.link, b, 13, [&](std::size_t at, const std::string& name) {
    if (const LinkSymbol* s = find_symbol(m.link.symbols, name, SymbolKind::Public)) {
      b[at + 7] = s->storage.state;
      b[at + 8] = static_cast<std::uint8_t>(s->storage.segment);
      setDword(b, at + 9, s->storage.address);
    }
    zero(b, at, 3);  // the usage type at 3 stays: the debugger lists it
    zero(b, at + 4, 3);
  });
}

void communalDefinitions(ModuleState& m, Bytes& b) {
  eachDefinition(m.link, b, 16, [&](std::size_t at, const std::string& name) {
    std::uint16_t number = static_cast<std::uint16_t>(b[at + 1] | (b[at + 2] << 8));
    LinkSymbol* s = find_global(m.link.symbols, name);
    if (s) {
      m.communals[number] = s;
      putPosition(b, at + 6, s->storage);
    }
    b[at] = 0;
    zero(b, at + 1, 2);
    zero(b, at + 4, 2);
  });
}

// ---- content ----

void writeBody(Link& link, std::uint8_t type, const Bytes& body) {
  RecordBuilder r(0);
  r.begin(type);
  r.putBytes(body);
  write_record(link, r);
}

// A content record and the fix-ups behind it; returns the reader positioned after both.
void content(ModuleState& m, const RecordView& rec, RecordReader& reader) {
  Link& link = m.link;
  Bytes b(rec.body.begin(), rec.body.end());
  if (b.size() < 8) bad_module(link, link.currentFile);
  std::uint32_t objectOffset = b[1] | (b[2] << 8) | (b[3] << 16) | (std::uint32_t{b[4]} << 24);
  std::uint16_t number = static_cast<std::uint16_t>(b[5] | (b[6] << 8));
  FixupContext ctx;
  ctx.module = m.index;
  ctx.objectOffset = objectOffset;
  ctx.offset = objectOffset;
  ctx.segment = b[0];
  ctx.communals = &m.communals;
  bool dropped = false;
  if (number != 0) {
    const LinkSymbol* part = find_segment_part(link.symbols, m.index, number);
    if (!part || (part->type != TYPE_CODE && part->type != TYPE_NVDATA && part->type != TYPE_TABLE))
      bad_module(link, link.currentFile);
    dropped = part->hasFlag(SEG_NOT_LINKED);
    ctx.part = part;
    ctx.segmentName = part->name;
    ctx.segment = part->storage.segment;
    ctx.offset = objectOffset + part->storage.address;
    b[0] = static_cast<std::uint8_t>(ctx.segment);
    setDword(b, 1, ctx.offset);
    b[5] = b[6] = 0;
  }
  RecordReader peek = reader;
  RecordView next;
  if (peek.next(next) == RecordStatus::Ok && next.type == objtools::FIXUP_RECORD) {
    reader = peek;
    if (!dropped) apply_fixups(link, ctx, std::span<std::uint8_t>(b).subspan(8), next.body);
  }
  if (!dropped) writeBody(link, objtools::CONTENT_RECORD, b);
  // The assembler compares the code of a part left out of the program too.
  abl_copy(link, objtools::CONTENT_RECORD, dropped ? rec.body : std::span<const std::uint8_t>(b));
}

// ---- the record walk ----

// A scope record opens or closes a module's symbols in the map; an assembler scope names
// itself after its kind byte, a C scope takes the module's name.
void scope(ModuleState& m, const Bytes& b, bool cScope) {
  Link& link = m.link;
  if (b.empty() || (!cScope && b[0] != 0 && b[0] != 3)) bad_module(link, link.currentFile);
  if (link.symbolSynopsis && b[0] == 0) {
    bool named = !cScope && b.size() > 1 && b.size() >= std::size_t{2} + b[1];
    write_scope_start(link, named ? std::string(reinterpret_cast<const char*>(&b[2]), b[1]) : link.currentModule);
  }
  if (link.symbolSynopsis && b[0] == 3) write_scope_end(link);
  writeBody(link, cScope ? objtools::C_DEBUG_SCOPE_RECORD : objtools::SCOPE_RECORD, b);
}

bool takeRecord(ModuleState& m, const RecordView& rec, RecordReader& reader) {
  Link& link = m.link;
  const LinkSettings& s = link.settings;
  Bytes b(rec.body.begin(), rec.body.end());
  RecordBuilder out(0);
  switch (rec.type) {
    case objtools::MODULE_END_RECORD: abl_copy(link, rec.type, rec.body); return false;
    case objtools::CONTENT_RECORD: content(m, rec, reader); break;
    case objtools::SEGMENT_DEFINITION_RECORD: segmentDefinitions(m, b); break;
    case objtools::PUBLIC_DEFINITION_RECORD: publicDefinitions(m, b); break;
    case objtools::COMMUNAL_DEFINITION_RECORD:
      abl_communals(link, rec.body);
      communalDefinitions(m, b);
      break;
    case objtools::EXTERNAL_DEFINITION_RECORD: abl_externals(link, m.index, rec.body); break;
    case objtools::SCOPE_RECORD: if (s.has(OPT_D)) scope(m, b, false); break;
    case objtools::C_DEBUG_SCOPE_RECORD: if (s.has(OPT_SD)) scope(m, b, true); break;
    case objtools::ASM_DEBUG_RECORD:
      if (s.has(OPT_D) && relocate_asm_debug(link, m.index, rec.body, out)) write_record(link, out);
      break;
    case objtools::C_DEBUG_RECORD:
      if (s.has(OPT_SD) && relocate_c_debug(link, m.index, rec.body, out)) write_record(link, out);
      break;
    case objtools::DEBUG_INFORMATION_RECORD: case objtools::MODULE_TRAILER_RECORD: case 0xC0:
      writeBody(link, rec.type, b);
      break;
    default: break;  // header, memory description, 0x30, 0x34: the linker's own stand in their place
  }
  bool definition = rec.type == objtools::SEGMENT_DEFINITION_RECORD || rec.type == objtools::PUBLIC_DEFINITION_RECORD ||
                    rec.type == objtools::COMMUNAL_DEFINITION_RECORD || rec.type == objtools::EXTERNAL_DEFINITION_RECORD;
  if (definition && m.writeDefinitions) writeBody(link, rec.type, b);
  return true;
}

void relocateModule(Link& link, const std::vector<std::uint8_t>& data, const Module& module) {
  check_interrupt(link);
  link.currentFile = module.file;
  link.currentModule = module.name;
  RecordReader reader(data, module.offset, linkerLengthLimit);
  RecordView rec;
  ModuleState m{link, module.index, {}, !link.settings.has(OPT_NODEFREC) || link.settings.has(OPT_D)};
  for (bool first = true;; first = false) {
    RecordStatus status = reader.next(rec);
    if (status != RecordStatus::Ok) refuse_record(link, status, module.file);
    if (first) {
      abl_module_start(link, module.index, rec.body);
      continue;  // the linker's own header stands in its place
    }
    if (!takeRecord(m, rec, reader)) break;
  }
}

void writeModules(Link& link) {
  std::unordered_set<std::uint16_t> searched;
  for (const LinkedLibrary& lib : link.linkedLibraries)
    for (const LibraryModuleRef& r : lib.modules) searched.insert(r.module);
  std::string loaded;
  std::vector<std::uint8_t> data;
  auto walk = [&](const Module& m) {
    if (m.file != loaded) {
      data = load_input_file(link, m.file);
      loaded = m.file;
    }
    relocateModule(link, data, m);
  };
  for (const Module& m : link.modules)
    if (!searched.count(m.index)) walk(m);
  for (const LinkedLibrary& lib : link.linkedLibraries)
    for (const LibraryModuleRef& r : lib.modules) walk(link.modules[r.module]);
}

}  // namespace

void pass2_run(Link& link) {
  bindPublics(link);
  write_abs_header(link);
  write_memory_definition(link);
  write_overlay_records(link);
  link.symbolSynopsis = link.settings.has(OPT_D) || link.settings.has(OPT_S);
  if (link.symbolSynopsis) write_symbol_synopsis_heading(link);
  linkPrint(link, "\n Writing fixed data...");
  writeModules(link);
  write_abs_end(link);
}

}  // namespace trel
