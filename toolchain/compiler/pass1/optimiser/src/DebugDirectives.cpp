// Tags are described before the symbols that use them, and the members of a structure
// before the structure: a stack of pending tags keeps that order, and a tag once
// described (or made inside a function, for the unit's list) is not described again.
#include "DebugDirectives.h"

#include <cstring>
#include <string>
#include <vector>

#include "IntermediateWriter.h"
#include "IrInstructions.h"
#include "Pass1.h"
#include "Pragma.h"
#include "SymbolRecord.h"
#include "SymbolTable.h"
#include "TypeDescriptor.h"

namespace yelta {

namespace {

// Attribute bits.
constexpr std::uint8_t kNotConstTable = 0x40, kFarData = 0x20, kBitField = 0x10, kConstClear = 0x02, kSignedClear = 0x01;
constexpr std::uint8_t kNoMemoryHome = 0x08, kRegisterParameter = 0x04;

enum TagMark : std::uint8_t { TM_None = 0, TM_Described = 1, TM_Local = 2 };

// Base codes by base class.
constexpr std::uint8_t kBaseCode[15] = {0x01, 0x02, 0x01, 0x03, 0x07, 0x01, 0x01, 0x01, 0x00, 0x00, 0x04, 0x05, 0x06, 0x00, 0x01};

std::string word(std::uint32_t v) { return debug_word(v); }
std::string byte(std::uint32_t v) { return debug_byte(v); }

bool isStructured(std::uint8_t c) { return c == BC_Struct || c == BC_Union; }

std::uint8_t& tagMark(Pass1& p, std::uint16_t tag) {
  std::vector<std::uint8_t>& marks = p.writer.described_tags;
  if (marks.size() <= tag) marks.resize(tag + 1u, TM_None);
  return marks[tag];
}

void directive(std::FILE* out, const char* word_, const std::string& text, int line_feeds = 1) {
  emit(out, "%s\t%s \"%s\"\n", line_feeds == 2 ? "\n\n" : "\n", word_, text.c_str());
}

std::uint16_t objectSize(Pass1& p, const SymbolRecord& s) {
  if (is_function(s)) return 0;
  if (s.flags & SF_BitField) return base_class_of(s) == BC_Char ? 1 : 2;
  return symbol_size(p, s);
}

// The number after "$" in an assembler name ("a<name>$<n> ...", "_$ST<n>").
std::uint16_t numberInName(const char* internal, const char* after) {
  const char* at = std::strstr(internal, after);
  return at ? static_cast<std::uint16_t>(std::strtoul(at + std::strlen(after), nullptr, 10)) : 0;
}

std::string tagName(Pass1& p, std::uint16_t tag) {
  const SymbolRecord* s = tag_record(p, tag).symbol;
  return s ? std::string(s->name + 1) : std::string("_Notag");
}

void describeMembers(Pass1& p, std::FILE* out, const TagRecord& t) {
  for (std::uint16_t m = 0; m < t.member_count; ++m) {
    const SymbolRecord& s = *t.members[m];
    const std::string name = s.name && *s.name ? quoted_debug_name(s.name) : "0H ";
    const bool bits = (s.flags & SF_BitField) != 0;
    std::string text;
    if (t.base_class == BC_EnumTag) {
      text = "CENUMMEM " + debug_long(static_cast<std::uint16_t>(s.value)) + name;
      text.pop_back();
    } else if (t.base_class == BC_Struct) {
      const std::uint32_t first = bits ? s.base_size : objectSize(p, s);
      const std::uint32_t second = bits ? s.member_offset * 8u + s.bit_position : s.member_offset;
      text = "CSTRUCTMEM " + byte(attribute_byte(p, s, 0)) + debug_long(first) + debug_long(second) + name + type_code(p, s, false);
    } else {
      text = "CUNIONMEM " + byte(attribute_byte(p, s, 0)) + debug_long(bits ? s.base_size : objectSize(p, s)) + name +
             type_code(p, s, false);
    }
    directive(out, "stasm", text);
  }
}

void describeTag(Pass1& p, std::FILE* out, std::uint16_t tag, std::uint16_t function, std::uint16_t block) {
  const TagRecord& t = tag_record(p, tag);
  const char* head = t.base_class == BC_Struct ? "CSTRUCTTAG " : t.base_class == BC_Union ? "CUNIONTAG " : "CENUMTAG ";
  std::uint32_t named = 0;
  for (std::uint16_t m = 0; m < t.member_count; ++m) named += t.members[m]->name && *t.members[m]->name;
  std::string text = head + word(function) + word(block) + word(tag) + word(named);
  if (t.base_class != BC_EnumTag) text += debug_long(t.size);
  text += "\\\"" + tagName(p, tag) + "\\\"";
  directive(out, "stasm", text, 2);
  describeMembers(p, out, t);
}

// A tag, after the tags of its members that are not yet described.
void describeTagTree(Pass1& p, std::FILE* out, std::uint16_t root, std::uint16_t function, std::uint16_t block) {
  std::vector<std::pair<std::uint16_t, bool>> pending{{root, false}};
  while (!pending.empty()) {
    auto [tag, expanded] = pending.back();
    if (expanded) {
      pending.pop_back();
      describeTag(p, out, tag, function, block);
      continue;
    }
    if (tagMark(p, tag) == TM_Described) {
      pending.pop_back();
      continue;
    }
    tagMark(p, tag) = TM_Described;
    pending.back().second = true;
    const TagRecord& t = tag_record(p, tag);
    for (std::uint16_t m = t.member_count; m-- > 0;) {
      const SymbolRecord& s = *t.members[m];
      const std::uint8_t c = base_class_of(s);
      const bool wanted = t.base_class == BC_Struct ? isStructured(c) : c == BC_Union;
      if (wanted && tagMark(p, s.tag) != TM_Described) pending.push_back({s.tag, false});
    }
  }
}

// The tags of a range, newest first: structures, then unions, then enumerations.
template <class Wanted>
void describeTags(Pass1& p, std::FILE* out, std::uint16_t function, std::uint16_t block, Wanted wanted) {
  for (std::uint16_t kind : {BC_Struct, BC_Union, BC_EnumTag})
    for (std::uint16_t tag = tag_count(p); tag-- > 0;)
      if (tag_record(p, tag).base_class == kind && wanted(tag) && tagMark(p, tag) != TM_Described)
        describeTagTree(p, out, tag, function, block);
}

void describeTypedef(Pass1& p, std::FILE* out, const SymbolRecord& s, std::uint16_t function, std::uint16_t block) {
  directive(out, "stasm",
            "CTYPEDEF " + word(function) + word(block) + byte(attribute_byte(p, s, 0)) + quoted_debug_name(s.name) +
                type_code(p, s, false),
            function ? 1 : 2);
}

void describeGlobal(Pass1& p, std::FILE* out, const SymbolRecord& s) {
  const bool function = is_function(s);
  if (function && !(s.marks & SM_HasBody)) return;
  if (storage_of(s) == SC_Extern && !s.referenced) return;
  if (s.marks & SM_PragmaCreated) return;
  const char* word_ = function ? "fnasm" : "stasm";
  const std::string tail = byte(attribute_byte(p, s, 0)) + word(objectSize(p, s)) + quoted_debug_name(s.name) + type_code(p, s, function);
  // A software-interrupt function is public only by its vector-table entry.
  if (storage_of(s) == SC_Static || s.pragma_kind == PA_Swi) return directive(out, word_, "CSGLOBAL " + tail);
  const std::uint8_t linkage = storage_of(s) == SC_Extern ? 2 : (function || is_initialised(s) || symbol_is_const(s)) ? 1 : 0;
  directive(out, word_, "CGLOBAL " + byte(linkage) + tail);
}

bool hasMemoryHomeMark(Pass1& p, const SymbolRecord& s) {
  for (IrInstruction* i = ir_first(p); i; i = ir_next(p, i)) {
    for (const IrOperand* o : {&i->op1, &i->op2}) {
      const bool pseudo = i->opcode >= IR_Line && i->opcode <= IR_Switch;
      if (o->symbol != &s || pseudo) continue;
      const std::uint8_t k = operand_kind(*o);
      const bool pointer = s.descriptor_length && s.descriptor[0] == DV_Pointer;
      if (!pointer || symbol_size(p, s) >= 5 || k == OK_ThroughPointer || k == OK_Frame) return true;
    }
  }
  return false;
}

void describeParameters(Pass1& p, std::FILE* out) {
  if (p.writer.blocks.size() < 2) return;
  for (const SymbolRecord* s : p.writer.blocks[1].symbols) {
    const char* internal = internal_name(*s);
    if (internal[0] != 'a') continue;
    const bool inRegister = (s->attributes & SA_RegisterArgument) != 0;
    const std::uint16_t number = inRegister ? 0 : numberInName(internal, "$");
    directive(out, "fnasm",
              "CARGUMENT " + byte(attribute_byte(p, *s, inRegister ? kRegisterParameter : 0)) + word(objectSize(p, *s)) +
                  word(number) + quoted_debug_name(s->name) + type_code(p, *s, false));
  }
}

void describeLocal(Pass1& p, std::FILE* out, const SymbolRecord& s, std::uint16_t block) {
  const std::uint16_t function = p.writer.function_number;
  if (is_typedef(s) || is_enumeration_constant(s) || is_function(s)) return;
  const char* internal = internal_name(s);
  const std::string tail = word(objectSize(p, s));
  if (storage_of(s) == SC_Static) {
    directive(out, "stasm",
              "CSLOCAL " + byte(attribute_byte(p, s, 0)) + tail + word(numberInName(internal, "_$ST")) + word(block) +
                  quoted_debug_name(s.name) + type_code(p, s, false));
    return;
  }
  if (internal[0] != 'l' || (storage_of(s) == SC_Extern && !s.referenced)) return;
  (void)function;
  const std::uint8_t marks = hasMemoryHomeMark(p, s) ? 0 : kNoMemoryHome;
  directive(out, "fnasm",
            "CLOCAL " + byte(attribute_byte(p, s, marks)) + tail + "0000H " + word(block) + quoted_debug_name(s.name) +
                type_code(p, s, false));
}

}  // namespace

std::string quoted_debug_name(const char* name) { return std::string("\\\"") + name + "\\\" "; }

std::uint8_t attribute_byte(Pass1& p, const SymbolRecord& s, std::uint8_t caller_marks) {
  std::uint8_t a = caller_marks;
  if (!symbol_is_const(s)) a |= kNotConstTable;
  const bool plainFunction = is_function(s) && s.descriptor_length == 3;
  const bool far = (s.attributes & (SA_Far | SA_Huge)) || (option_given(p, O_far) && !(s.attributes & SA_Near));
  if (far && !plainFunction) a |= kFarData;
  if (s.flags & SF_BitField) a |= kBitField;
  if (!(s.flags & SF_Const)) a |= kConstClear;
  if (!(s.flags & SF_Unsigned)) a |= kSignedClear;
  return a;
}

std::string type_code(Pass1& p, const SymbolRecord& s, bool global_function) {
  const std::uint8_t* d = s.descriptor;
  const std::size_t n = s.descriptor_length;
  const std::uint8_t c = base_class_of(s);
  unsigned pairs = 0;
  for (std::size_t i = 0; i + 2 < n; i += entry_length(d[i]))
    if (d[i] == DV_Pointer && d[i + 2] == DV_Function) ++pairs;
  const bool taggedEnum = c == BC_Int && (s.attributes & SA_TaggedEnum);
  std::uint32_t length =
      static_cast<std::uint32_t>(n) + 2 + (isStructured(c) || taggedEnum ? 2 : 0) + (global_function ? 3 : 0) + pairs;
  std::string text = byte(length);
  bool firstFunction = true;
  for (std::size_t i = 0; i < n; i += entry_length(d[i])) {
    if (d[i] == DV_Array) {
      text += "01H " + byte(d[i + 1]) + byte(d[i + 2]);
    } else if (d[i] == DV_Function) {
      const bool own = firstFunction && is_function(s);
      // The debugger returns from an interrupt or software-interrupt function through the
      // exception registers: its own description says so.
      const bool handler = own && global_function && (s.pragma_kind == PA_Interrupt || s.pragma_kind == PA_Swi);
      text += "02H " + byte(d[i + 1]) + byte(d[i + 2]) + (handler ? "10H " : "00H ");
      if (own || (!own && pairs)) text += "00H 00H ";
      firstFunction = false;
    } else {
      const std::uint8_t q = d[i + 1];
      const bool far = (q & Q_Far) || (option_given(p, O_far) && !(q & Q_Near));
      text += "03H " + byte((q & 3u) + (far ? 4u : 0u));
    }
  }
  text += "00H ";
  char base[8];
  if (s.flags & SF_Short) return text + "08H";
  if (s.flags & SF_LongDouble) return text + "09H";
  if (taggedEnum) {
    text += "0AH " + byte(s.tag & 0xFF) + byte(s.tag >> 8);
    text.pop_back();
    return text;
  }
  std::snprintf(base, sizeof base, "%02XH", kBaseCode[c < 15 ? c : 0]);
  text += base;
  if (isStructured(c)) text += " " + byte(s.tag & 0xFF) + byte(s.tag >> 8), text.pop_back();
  return text;
}

void describe_unit(Pass1& p, std::FILE* out) {
  describeTags(p, out, 0, 0, [&](std::uint16_t tag) { return tagMark(p, tag) == TM_None; });
  for (SymbolRecord* head : p.symbols.buckets)
    for (SymbolRecord* s = head; s; s = s->next)
      if (scope_level_of(*s) == 0 && is_typedef(*s)) describeTypedef(p, out, *s, 0, 0);
  for (SymbolRecord* head : p.symbols.buckets)
    for (SymbolRecord* s = head; s; s = s->next)
      if (scope_level_of(*s) == 0 && s->name[0] != '#' && !is_typedef(*s) && !is_enumeration_constant(*s))
        describeGlobal(p, out, *s);
}

void describe_block(Pass1& p, std::FILE* out, std::uint16_t block) {
  WriterState& w = p.writer;
  if (block == 2) describeParameters(p, out);
  if (block >= w.blocks.size()) return;
  if (block != 1)
    for (const SymbolRecord* s : w.blocks[block].symbols) describeLocal(p, out, *s, block);
  const std::uint16_t last = tag_count(p);
  for (std::uint16_t tag = w.first_tag; tag < last; ++tag) tagMark(p, tag) = tagMark(p, tag) == TM_Described ? TM_Described : TM_Local;
  describeTags(p, out, w.function_number, block, [&](std::uint16_t tag) {
    return tag >= w.first_tag && tag < last && tag_record(p, tag).block == block + 1u;
  });
  for (const SymbolRecord* s : w.blocks[block].symbols)
    if (is_typedef(*s)) describeTypedef(p, out, *s, w.function_number, block);
}

}  // namespace yelta
