/*
 * Writes the assembler text of initialised static objects and string literals to scratch streams,
 * counting segment sizes as it goes. begin_initialised_object resets the one shared current
 * object, picks its mode and opens its blocks; the emit functions then append values in order, and
 * end_initialised_object reserves the variable's space, so calls must keep that order. Values take
 * one of two routes: dataLine writes data directives and counts them, while moveLine writes move
 * instructions for located scalars. Objects in error and automatic ones pass through without
 * output.
 */
#include "StaticData.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "DataSegments.h"
#include "Diag.h"
#include "Functions.h"
#include "IntermediateWriter.h"
#include "Options.h"
#include "Pass1.h"
#include "SegmentPragmas.h"
#include "SymbolRecord.h"
#include "TypeDescriptor.h"

namespace yelta {

namespace {

constexpr std::size_t kStringRun = 250;

InitializedObject& current(Pass1& p) { return p.writer.init; }

SegmentUse& kindUse(Pass1& p, int kind) { return p.writer.data.segments[static_cast<std::size_t>(kind)]; }

// Where the data lines of the current object go.
int dataStream(const InitializedObject& o) {
  if (o.located) return o.mode == IM_Table ? SS_Located : SS_InitValue;
  // Non-volatile data also has table mode but is no table symbol, so its values go to the
  // InitValue stream together with its label.
  return o.mode == IM_Table && symbol_is_table(*o.object) ? SS_Table : SS_InitValue;
}

std::uint16_t objectSizeIfKnown(Pass1& p, const SymbolRecord& s) {
  // Bytes 1 and 2 of an array descriptor hold its length; zero means it is not known yet. The
  // result 0 differs from 1, so callers align such an array as they do any object wider than a
  // byte.
  if (s.descriptor_length >= 3 && s.descriptor[0] == DV_Array && get_le16(s.descriptor + 1) == 0) return 0;
  return symbol_size(p, s);
}

// One data line of `size` bytes; the offset of a far pointer counts its array place.
void dataLine(Pass1& p, std::uint16_t size, std::uint16_t advance, const std::string& text) {
  InitializedObject& o = current(p);
  emit(scratch_stream(p, dataStream(o)), "%s", text.c_str());
  // A named segment keeps its own count and other objects add to their kind's total. Located
  // objects add to neither, since their address is fixed. These totals decide later alignment, so
  // size must match the bytes the text produces.
  if (o.segment) o.segment->content_size = static_cast<std::uint16_t>(o.segment->content_size + size);
  else if (!o.located) kindUse(p, o.kind).size = static_cast<std::uint16_t>(kindUse(p, o.kind).size + size);
  o.offset = static_cast<std::uint16_t>(o.offset + advance);
}

std::string formatted(const char* format, unsigned long a, unsigned long b = 0) {
  // Formats with a single conversion leave b unused, which printf permits. The text must stay
  // under 64 characters or it is cut.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, a, b);
  return buffer;
}

// The destination of a numeric move: the name, "n." or "f." before it for an object that
// carries __near or __far.
std::string moveDestination(const SymbolRecord& s) {
  const char* prefix = (s.attributes & SA_Near) ? "n." : (s.attributes & SA_Far) ? "f." : "";
  return std::string(prefix) + internal_name(s) + "\n";
}

void moveLine(Pass1& p, const std::string& text, std::uint16_t size) {
  InitializedObject& o = current(p);
  emit(scratch_stream(p, SS_InitMove), "%s", text.c_str());
  // Moves are code and not data, so no data size grows here; the segment that holds them is only
  // marked as used.
  p.writer.data.segments[SG_ContentOfInit].used = true;
  o.offset = static_cast<std::uint16_t>(o.offset + size);
}

// A floating value in the form of the move lines, the same whatever the locale.
std::string floatText(double value, int digits) {
  char buffer[64];
  auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, digits);
  std::string text(buffer, r.ptr);
  // Two exponent digits at least, as the printed form has them.
  const std::size_t e = text.find('e');
  // Three characters from the 'e' on mean a single exponent digit: "e+5" becomes "e+05". Longer
  // exponents stay as they are.
  if (e != std::string::npos && text.size() - e == 3) text.insert(e + 2, "0");
  return text;
}

// Every emit function asks this first, so callers can go on parsing an initialiser after an error,
// or for an automatic object, without testing the mode themselves.
bool writesNothing(const InitializedObject& o) { return o.error || o.mode == IM_Automatic || !o.object; }

void openValueBlocks(Pass1& p, InitializedObject& o, SymbolRecord& s) {
  const char* name = internal_name(s);
  const std::uint16_t size = objectSizeIfKnown(p, s);
  const bool wide = size != 1;
  // A static variable is split in two: its label and space go to the kind after the value kind,
  // and its initial values go unlabelled to the value kind. The two parts must therefore keep the
  // same order and alignment, which is why both are aligned on the same condition.
  if (o.mode == IM_Static) {
    const int variables = o.kind + 1;
    open_info_block(p, variables, SS_Variable, nullptr);
    if (wide) align_in_kind(p, variables, SS_Variable);
    emit(scratch_stream(p, SS_Variable), "%s :\n", name);
    std::vector<InitPair>& pairs = p.writer.data.pairs;
    // One unnamed pair serves all variables of a kind, so it is added for the first of them only.
    // Named pairs belong to single located objects and do not count here.
    const bool paired = std::any_of(pairs.begin(), pairs.end(), [&](const InitPair& r) { return !r.name && r.value_kind == o.kind; });
    if (!paired) pairs.push_back({o.kind, static_cast<std::uint8_t>(variables), 0, 0, nullptr});
  }
  const int stream = dataStream(o);
  open_info_block(p, o.kind, stream, stream == SS_Table ? name : nullptr);
  if (wide) align_in_kind(p, o.kind, stream);
  if (o.mode == IM_Table) emit(scratch_stream(p, stream), "%s :\n", name);
}

// "\talign\n" before an object of more than one byte when the segment's part is odd.
void alignInSegment(Pass1& p, SegmentRecord& r, bool content, int stream) {
  if (!(segment_part_size(p, r, content) & 1)) return;
  emit(scratch_stream(p, stream), "\talign\n");
  std::uint16_t& size = content ? r.content_size : r.variable_size;
  // The padding byte is counted at once, so that a part of 3 bytes becomes 4 and the next parity
  // test is right.
  ++size;
}

// The values of a Seginit segment's objects form its table (the segment's name followed
// by "TAB"), copied at start-up to its variables; each part starts with its label. The
// objects of the other named segments have their label and values in the segment.
void openSegmentBlocks(Pass1& p, InitializedObject& o, SymbolRecord& s) {
  SegmentRecord& r = *o.segment;
  const char* name = internal_name(s);
  const bool wide = objectSizeIfKnown(p, s) != 1;
  const int stream = dataStream(o);
  // Outside a Seginit segment the label and the values share one stream, and no separate variable
  // part is opened.
  if (!is_seginit(r)) {
    open_segment_block(p, o.kind, stream, r.name);
    if (wide) alignInSegment(p, r, true, stream);
    emit(scratch_stream(p, stream), "%s :\n", name);
    return;
  }
  // The same number goes into the INITVAR and INITTAB labels, which ties the variables to their
  // table.
  const int number = init_number_of(p, r);
  open_segment_block(p, o.kind + 1, SS_Variable, r.name);
  if (take_init_label(p, r, false)) emit(scratch_stream(p, SS_Variable), "\n$$INITVAR_%d :\n", number);
  if (wide) alignInSegment(p, r, false, SS_Variable);
  emit(scratch_stream(p, SS_Variable), "%s :\n", name);
  open_segment_block(p, o.kind, stream, r.name + "TAB");
  if (take_init_label(p, r, true)) emit(scratch_stream(p, stream), "\n$$INITTAB_%d :\n", number);
  if (wide) alignInSegment(p, r, true, stream);
}

// The segment kind of the values of an object in a named segment, by the segment's class.
int segmentValueKind(const SegmentRecord& r) {
  // Despite its name this is 0 for a near segment and 1 for a far one. It is added to the near
  // constants below, so each far kind must directly follow its near kind.
  const int near = r.near ? 0 : 1;
  if (is_seginit(r)) return near ? SG_Finittab : SG_Ninittab;
  if (r.kind == SK_SegnvdataFar || r.kind == SK_SegnvdataNear) return SG_Nnvdata + near;
  return SG_Ntab + near;
}

void openLocatedObject(Pass1& p, InitializedObject& o, SymbolRecord& s) {
  const char* name = internal_name(s);
  // The upper half of the placement is the segment and the lower half the offset: 0x00021000 gives
  // "#02h at 01000h".
  const auto segment = static_cast<std::uint16_t>(s.placement >> 16), offset = static_cast<std::uint16_t>(s.placement);
  const char* directive = symbol_is_nvdata(s) ? "nvseg" : o.mode == IM_Table ? "tseg" : "dseg";
  emit(scratch_stream(p, SS_Located), "\n\t%s #0%hxh at 0%hxh\n%s :\n", directive, segment, offset, name);
  // A table's values can follow its label directly at the fixed address. A variable needs its
  // start values elsewhere: a scalar gets them by a move instruction, an aggregate from a copy
  // under a $$LOCAL label.
  if (o.mode != IM_Static) return;
  if (!is_aggregate(s)) {
    o.by_moves = true;
    return;
  }
  DataSegmentState& d = p.writer.data;
  emit(scratch_stream(p, SS_InitValue), "$$LOCAL%hu :\n", d.local_copies);
  // The pair ties the numbered copy to the object's name. Its size is still 0 here;
  // end_initialised_object finds the entry by that name and fills it in.
  d.pairs.push_back({0, 0, 0, d.local_copies, name});
  ++d.local_copies;
}

}  // namespace

InitializedObject& current_initialised(Pass1& p) { return current(p); }

bool begin_initialised_object(Pass1& p, SymbolRecord& s, bool already_defined) {
  InitializedObject& o = current(p);
  o = InitializedObject{};
  o.object = &s;
  // Set before the checks, so that each early return leaves an object for which later emit calls
  // write nothing.
  o.error = true;
  if (is_typedef(s)) return report_error(p, E4034), false;
  if (is_function(s)) return report_error(p, E4035), false;
  if (already_defined) return report_error(p, E4007, {s.name}), false;
  o.error = false;
  // An initialiser makes a file-level extern declaration a definition, so the storage class is
  // dropped before the mode is chosen.
  if (scope_level(p) == 0 && storage_of(s) == SC_Extern) set_storage(s, SC_None);
  if (scope_level_of(s) > 0 && storage_of(s) != SC_Static) {
    o.mode = IM_Automatic;
    return true;
  }
  o.mode = symbol_is_table(s) || symbol_is_nvdata(s) ? IM_Table : IM_Static;
  o.located = symbol_is_located(s);
  o.kind = static_cast<std::uint8_t>(info_kind_of(p, s, true));
  // A fixed address takes precedence over a named segment. In the segment case the kind found
  // above is replaced by one that follows from the segment's class.
  if (o.located) {
    openLocatedObject(p, o, s);
  } else if (s.segment && s.segment->named) {
    o.segment = s.segment;
    o.kind = static_cast<std::uint8_t>(segmentValueKind(*o.segment));
    openSegmentBlocks(p, o, s);
  } else {
    openValueBlocks(p, o, s);
  }
  return true;
}

void end_initialised_object(Pass1& p) {
  InitializedObject& o = current(p);
  // Tables already hold their values under their own label, so only static variables still need
  // space reserved.
  if (writesNothing(o) || o.mode != IM_Static) return;
  const SymbolRecord& s = *o.object;
  // The size is taken now and not at the opening, where an array's length could still be zero.
  const std::uint16_t size = symbol_size(p, s);
  const char* name = internal_name(s);
  if (o.located) {
    emit(scratch_stream(p, SS_Located), "\tds\t0%hxh\n", size);
  } else if (o.segment) {
    emit(scratch_stream(p, SS_Variable), "\tds\t0%hxh\n", size);
    o.segment->variable_size = static_cast<std::uint16_t>(o.segment->variable_size + size);
  } else {
    emit(scratch_stream(p, SS_Variable), "\tds\t0%hxh\n", size);
    kindUse(p, o.kind + 1).size = static_cast<std::uint16_t>(kindUse(p, o.kind + 1).size + size);
  }
  for (InitPair& r : p.writer.data.pairs)
    if (r.name && std::strcmp(r.name, name) == 0) r.size = std::max(r.size, size);
}

void emit_byte(Pass1& p, std::uint8_t value) {
  InitializedObject& o = current(p);
  if (writesNothing(o)) return;
  if (o.by_moves) return moveLine(p, formatted("\tmovc\t#0%lxh,\t", value) + moveDestination(*o.object), 1);
  dataLine(p, 1, 1, formatted("\tdb\t0%lxh\n", value));
}

void emit_word(Pass1& p, std::uint16_t value) {
  InitializedObject& o = current(p);
  if (writesNothing(o)) return;
  if (o.by_moves) return moveLine(p, formatted("\tmovi\t#0%lxh,\t", value) + moveDestination(*o.object), 2);
  dataLine(p, 2, 2, formatted("\tdw\t0%lxh\n", value));
}

void emit_far_pointer(Pass1& p, std::uint32_t value) {
  InitializedObject& o = current(p);
  if (writesNothing(o)) return;
  // Far pointers hold 24 bits: 0x12345678 is cut to 345678h and written as the word 5678h and then
  // the byte 34h.
  value &= 0xFFFFFF;
  if (o.by_moves) return moveLine(p, formatted("\tmovp\t#0%lxh,\t", value) + moveDestination(*o.object), 3);
  dataLine(p, 3, 3, formatted("\tdw\t0%lxh\n\tdb\t0%lxh\n", value & 0xFFFF, value >> 16));
}

void emit_long(Pass1& p, std::uint32_t value, bool is_float) {
  InitializedObject& o = current(p);
  if (writesNothing(o)) return;
  if (o.by_moves) {
    if (!is_float) return moveLine(p, formatted("\tmovl\t#0%lxh,\t", value) + moveDestination(*o.object), 4);
    float f;
    // The value arrives as a bit pattern, but the move line needs a decimal number, so the bits
    // are reinterpreted and not converted. The data line below writes the same bits for integers
    // and floats.
    std::memcpy(&f, &value, 4);
    return moveLine(p, "\tmovf\t#" + floatText(f, 9) + "f,\t" + moveDestination(*o.object), 4);
  }
  dataLine(p, 4, 4, formatted("\tdw\t0%lxh\n\tdw\t0%lxh\n", value & 0xFFFF, value >> 16));
}

void emit_double(Pass1& p, std::uint64_t bits) {
  InitializedObject& o = current(p);
  if (writesNothing(o)) return;
  if (o.by_moves) {
    double d;
    std::memcpy(&d, &bits, 8);
    return moveLine(p, "\tmovd\t#" + floatText(d, 16) + "l,\t" + internal_name(*o.object) + "\n", 8);
  }
  std::string text;
  // Words go out lowest first: 1.0, with the bits 3FF0000000000000h, gives three zero words and
  // then 3ff0h.
  for (int i = 0; i < 4; ++i) text += formatted("\tdw\t0%lxh\n", static_cast<unsigned long>((bits >> (16 * i)) & 0xFFFF));
  dataLine(p, 8, 8, text);
}

void emit_symbol_byte(Pass1& p, std::string_view text, bool literal) {
  InitializedObject& o = current(p);
  if (writesNothing(o)) return;
  const std::string value(text);
  if (o.by_moves)
    return moveLine(p, std::string("\tmovc\t#") + (literal ? "$" : "") + value + ",\t" + internal_name(*o.object) + "\n", 1);
  dataLine(p, 1, 1, "\tdb\t" + value + "\n");
}

void emit_symbol_word(Pass1& p, std::string_view text, bool literal) {
  InitializedObject& o = current(p);
  if (writesNothing(o)) return;
  const std::string value(text);
  if (o.by_moves) {
    // A literal for a four-byte object takes the long move; other words take the two-byte one.
    const char* move = literal && symbol_size(p, *o.object) == 4 ? "movl" : "movi";
    return moveLine(p, std::string("\t") + move + "\t#" + (literal ? "$" : "") + value + ",\t" + internal_name(*o.object) + "\n", 2);
  }
  dataLine(p, 2, 2, "\tdw\t" + value + "\n");
}

void emit_address(Pass1& p, std::string_view text) {
  InitializedObject& o = current(p);
  if (writesNothing(o)) return;
  const std::string value(text);
  if (o.by_moves) return moveLine(p, "\tmovp\t#" + value + ",\t" + internal_name(*o.object) + "\n", 3);
  dataLine(p, 3, 3, "\tdw\tOFFSET (" + value + ")\n\tdb\tSEG (" + value + ")\n");
}

void write_segment_operand_data(Pass1& p, std::string_view text, int width) {
  InitializedObject& o = current(p);
  if (writesNothing(o)) return;
  const auto size = static_cast<std::uint16_t>(width == 1 ? 1 : 2);
  dataLine(p, size, size, std::string(width == 1 ? "\tdb\t" : "\tdw\t") + std::string(text) + "\n");
}

void emit_zero_fill(Pass1& p, std::uint16_t bytes) {
  InitializedObject& o = current(p);
  if (writesNothing(o) || !bytes) return;
  // No move is written for the fill; only the offset advances.
  if (o.by_moves) {
    o.offset = static_cast<std::uint16_t>(o.offset + bytes);
    return;
  }
  std::string text;
  // Five bytes give two words and one final byte. The fill is counted as a whole by the single
  // dataLine call.
  for (std::uint16_t i = 0; i < bytes / 2; ++i) text += "\tdw\t00h\n";
  if (bytes & 1) text += "\tdb\t00h\n";
  dataLine(p, bytes, bytes, text);
}

void emit_align(Pass1& p) {
  InitializedObject& o = current(p);
  if (writesNothing(o)) return;
  if (o.by_moves) {
    ++o.offset;
    return;
  }
  dataLine(p, 1, 1, "\talign\n");
}

std::string string_data_lines(std::string_view text, bool with_zero) {
  std::string out = "\tDB\t\"";
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The run counts characters of the text and not their escaped form: 250 fit on one line and
    // the 251st starts a second. The test on i keeps an empty first line from being written.
    if (i && i % kStringRun == 0) out += "\"\n\tDB\t\"";
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\\' || c == '"') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02hx", static_cast<unsigned short>(c));
      out += hex;
    }
  }
  out += with_zero ? "\", 00H\n" : "\"\n";
  return out;
}

void emit_string(Pass1& p, const std::string& text, std::uint16_t room) {
  InitializedObject& o = current(p);
  if (writesNothing(o)) return;
  std::string_view bytes = text;
  bool zero = true;
  // A room of 0 sets no limit. Otherwise the closing zero is written only if it fits: "abc" in
  // room 3 takes 3 bytes without it, in room 4 it takes 4, and "abcd" in room 3 is cut with a
  // warning. Room beyond the zero is not filled here.
  if (room) {
    if (bytes.size() > room) report_warning(p, W4007, {o.object->name});
    bytes = bytes.substr(0, std::min<std::size_t>(bytes.size(), room));
    zero = bytes.size() < room;
  }
  const auto size = static_cast<std::uint16_t>(bytes.size() + (zero ? 1 : 0));
  dataLine(p, size, size, string_data_lines(bytes, zero));
}

void write_string_literals(Pass1& p) {
  for (const StringLiteral& l : p.semantics.literals) {
    if (!l.uses) continue;
    const int kind = l.memory == 2 ? SG_Ftab : SG_Ntab;
    const bool sizeConstant = !l.size_of_segment.empty();
    // A segment-size constant is one word; text counts its closing zero. An empty string is thus
    // one byte and is not aligned.
    const std::size_t bytes = sizeConstant ? 2 : l.text.size() + 1;
    open_info_block(p, kind, SS_Table, l.name);
    if (bytes > 1) align_in_kind(p, kind, SS_Table);
    std::FILE* out = scratch_stream(p, SS_Table);
    emit(out, "%s :\n", l.name);
    if (sizeConstant) emit(out, "\tDW\tSIZE\t%s\n", l.size_of_segment.c_str());
    else emit(out, "%s", string_data_lines(l.text, true).c_str());
    kindUse(p, kind).size = static_cast<std::uint16_t>(kindUse(p, kind).size + bytes);
  }
}

}  // namespace yelta
