/*
 * Routes data objects to assembler segments by writing their labels, contents and INFO blocks to
 * scratch streams. An object is first classified into a segment kind, then a block of that kind is
 * opened on the chosen stream, the data is padded to an even offset and written, and the kind's
 * byte count grows. The state shared between these steps is p.writer.data, which holds the open
 * block of each stream, the size of each kind and the start-up copies that are finally listed in
 * INIT_INFO.
 */
#include "DataSegments.h"

#include <cstring>

#include "Intermediate.h"
#include "IntermediateWriter.h"
#include "Options.h"
#include "Pass1.h"
#include "SymbolRecord.h"
#include "TypeDescriptor.h"

namespace yelta {

namespace {

// Indexed by SegmentKind, so the order must match that enum. The texts form both the block
// keywords and the segment names.
constexpr const char* kKindTexts[SG_Count] = {
    "NTAB",    "FTAB",    "NVAR",         "FVAR",      "NINITTAB", "NINITVAR", "FINITTAB", "FINITVAR",
    "NNVDATA", "FNVDATA", "content_of_init", "init_info", "FCOD",     "NCOD",     "INTERRUPTCODE"};

constexpr std::uint8_t kPragmaAbsolute = 2, kPragmaNvdata = 15, kPragmaSegnvdata = 26;

// The kinds whose segment is shared by every unit.
bool sharedKind(int kind) {
  return kind == SG_Ninittab || kind == SG_Ninitvar || kind == SG_ContentOfInit || kind == SG_InitInfo ||
         kind == SG_InterruptCode;
}

std::string blockName(Pass1& p, int stream, const char* object_name) {
  if (stream != SS_Table || option_given(p, O_Zc) || !object_name) return "''";
  // One leading underscore is dropped: _foo in unit M gives '$$TABfoo$M'. The limit of 255 leaves
  // out the quotes.
  const char* bare = object_name[0] == '_' ? object_name + 1 : object_name;
  std::string name = std::string("$$TAB") + bare + "$" + p.writer.unit_name;
  if (name.size() > 255) name.resize(255);
  return "'" + name + "'";
}

// Zero contents of an object without initialiser in a table or nvdata segment.
void zeroContents(std::FILE* out, std::uint16_t size) {
  // Size 5 gives two words and one byte; size 0 writes nothing.
  for (std::uint16_t i = 0; i < size / 2; ++i) emit(out, "\tdw\t00h\n");
  if (size & 1) emit(out, "\tdb\t00h\n");
}

// An object at a fixed address: its own segment line among the located data.
void reserveLocated(Pass1& p, const SymbolRecord& s, std::uint16_t size) {
  const bool table = symbol_is_table(s), nvdata = symbol_is_nvdata(s);
  // The high half of the placement is the segment and the low half the offset: 0x00081234 gives
  // segment 8h at 1234h.
  const auto segment = static_cast<std::uint16_t>(s.placement >> 16), offset = static_cast<std::uint16_t>(s.placement);
  std::FILE* out = scratch_stream(p, SS_Located);
  emit(out, "\n\t%s #0%hxh at 0%hxh\n%s :\n", nvdata ? "nvseg" : table ? "tseg" : "dseg", segment, offset,
       internal_name(s));
  if (table || nvdata) zeroContents(out, size);
  else emit(out, "\tds\t0%hxh\n", size);
}

// Opens the block of the kind and quoted name unless it is open; `fresh` opens another.
void openBlock(Pass1& p, int kind, int stream, const std::string& quoted, bool fresh) {
  DataSegmentState& d = p.writer.data;
  const auto i = static_cast<std::size_t>(stream);
  // Kind and name must both match, because blocks of one kind can carry different names.
  if (d.open_block[i] == kind && d.open_name[i] == quoted && !fresh) return;
  close_info_block(p, stream);
  emit(scratch_stream(p, stream), "\n%s_INFO %s BEGIN\n", segment_kind_text(kind), quoted.c_str());
  d.open_block[i] = kind;
  d.open_name[i] = quoted;
}

}  // namespace

const char* segment_kind_text(int kind) { return kind >= 0 && kind < SG_Count ? kKindTexts[kind] : ""; }

std::string segment_kind_name(Pass1& p, int kind) {
  std::string name = "$$";
  if (option_given(p, O_SYS)) name += "X";
  name += segment_kind_text(kind);
  if (!sharedKind(kind)) name += p.writer.unit_name;
  // The cut counts the prefix too, so it is the end of the unit name that is lost first.
  const auto limit = static_cast<std::size_t>(p.options.identifier_length);
  if (name.size() > limit) name.resize(limit);
  return name;
}

bool symbol_is_table(const SymbolRecord& s) {
  // Each array level takes three descriptor bytes; skipping them lets the element type decide. If
  // nothing follows, the object's own const flag does.
  std::size_t i = 0;
  while (i < s.descriptor_length && s.descriptor[i] == DV_Array) i += 3;
  if (i < s.descriptor_length) return s.descriptor[i] == DV_Function || (s.descriptor[i + 1] & Q_Const);
  return (s.flags & SF_Const) != 0;
}

bool symbol_is_nvdata(const SymbolRecord& s) {
  return s.pragma_kind == kPragmaNvdata || s.pragma_kind == kPragmaSegnvdata;
}

bool symbol_is_located(const SymbolRecord& s) { return s.pragma_kind == kPragmaAbsolute; }

int info_kind_of(Pass1& p, const SymbolRecord& s, bool defined) {
  const int far = symbol_is_far(p, s) ? 1 : 0;
  // Adding far relies on each far kind directly following its near one in the enum. That fails for
  // the initialiser tables, where SG_Ninitvar follows SG_Ninittab, hence the explicit choice at
  // the end.
  if (symbol_is_table(s)) return SG_Ntab + far;
  if (symbol_is_nvdata(s)) return SG_Nnvdata + far;
  if (!defined) return SG_Nvar + far;
  if (symbol_is_located(s) && !is_aggregate(s)) return SG_ContentOfInit;
  return far ? SG_Finittab : SG_Ninittab;
}

std::FILE* scratch_stream(Pass1& p, int stream) { return p.outputs.scratch[static_cast<std::size_t>(stream)].stream; }

void close_info_block(Pass1& p, int stream) {
  // A reference, so that the reset to -1 reaches the shared state. The old name may stay, since -1
  // matches no kind.
  int& open = p.writer.data.open_block[static_cast<std::size_t>(stream)];
  if (open < 0) return;
  emit(scratch_stream(p, stream), "%s_INFO END\n", segment_kind_text(open));
  open = -1;
}

void open_info_block(Pass1& p, int kind, int stream, const char* object_name) {
  const bool ownBlock = stream == SS_Table && !option_given(p, O_Zc) && object_name;
  openBlock(p, kind, stream, blockName(p, stream, object_name), ownBlock);
  p.writer.data.segments[static_cast<std::size_t>(kind)].used = true;
}

void open_segment_block(Pass1& p, int kind, int stream, const std::string& segment_name) {
  openBlock(p, kind, stream, "'" + segment_name + "'", false);
}

// Must run after the block is opened and before the label is written, or the padding would land in
// another block or behind the label.
void align_in_kind(Pass1& p, int kind, int stream) {
  SegmentUse& use = p.writer.data.segments[static_cast<std::size_t>(kind)];
  if (!(use.size & 1)) return;
  emit(scratch_stream(p, stream), "\talign\n");
  ++use.size;
}

void reserve_static_object(Pass1& p, const SymbolRecord& s) {
  const std::uint16_t size = symbol_size(p, s);
  // Located objects leave before any block is opened or any kind's size is changed.
  if (symbol_is_located(s)) return reserveLocated(p, s, size);
  const int kind = info_kind_of(p, s, false);
  const bool zeroFilled = kind == SG_Ntab || kind == SG_Ftab || kind == SG_Nnvdata || kind == SG_Fnvdata;
  const int stream = zeroFilled && (kind == SG_Ntab || kind == SG_Ftab) ? SS_Table : zeroFilled ? SS_InitValue : SS_Variable;
  open_info_block(p, kind, stream, internal_name(s));
  if (size > 1) align_in_kind(p, kind, stream);
  std::FILE* out = scratch_stream(p, stream);
  emit(out, "%s :\n", internal_name(s));
  if (zeroFilled) zeroContents(out, size);
  else emit(out, "\tds\t0%hxh\n", size);
  // With 3 bytes counted, a 2-byte object is first aligned to 4 and leaves 6. Wrapping at 65536
  // keeps the parity that align_in_kind tests.
  p.writer.data.segments[static_cast<std::size_t>(kind)].size = static_cast<std::uint16_t>(
      p.writer.data.segments[static_cast<std::size_t>(kind)].size + size);
}

void emit_static_local(Pass1& p, SymbolRecord* symbol) {
  if (symbol->segment && symbol->segment->named) return;  // in its segment's block
  reserve_static_object(p, *symbol);
}

void write_init_info(Pass1& p, std::FILE* out) {
  const std::vector<InitPair>& pairs = p.writer.data.pairs;
  if (pairs.empty()) return;
  emit(out, "\nINIT_INFO '' BEGIN\n");
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const InitPair& r = pairs[i];
    if (i) emit(out, "\n");
    // A named copy states its size as a number; a segment pair writes a size expression on the
    // value segment, leaving the figure to the assembler.
    if (r.name) {
      emit(out, "\tdw $$LOCAL%hu\n\tdw %s\n\tdw %hu\n\tdb seg $$LOCAL%hu\n\tdb seg %s\n", r.local, r.name, r.size,
           r.local, r.name);
      continue;
    }
    const std::string value = segment_kind_name(p, r.value_kind), variable = segment_kind_name(p, r.variable_kind);
    emit(out, "\tdw %s\n\tdw %s\n\tdw size %s\n\tdb seg %s\n\tdb seg %s\n", value.c_str(), variable.c_str(),
         value.c_str(), value.c_str(), variable.c_str());
  }
  emit(out, "INIT_INFO END\n");
}

}  // namespace yelta
