// The words that open a declaration: storage class, the state machine of the type words,
// type qualifiers (with the pointer level of a typedef name written before them) and the
// memory qualifiers written before a declarator; and the frames they close into.
#include <cstring>

#include "Declarations.h"
#include "Diag.h"
#include "Pass1.h"
#include "SymbolRecord.h"
#include "TypeDescriptor.h"

namespace yelta {

namespace {

constexpr int kColumns = 11;  // long short float void int signed unsigned double char struct union
enum Column { C_Long, C_Short, C_Float, C_Void, C_Int, C_Signed, C_Unsigned, C_Double, C_Char, C_Struct, C_Union };

// The next state by column; 0 is an illegal combination.
constexpr std::uint8_t kNext[27][kColumns] = {
    {20, 21, 1, 2, 3, 12, 13, 18, 22, 25, 26},  // 0 none
    {},                                         // 1 float
    {},                                         // 2 void
    {4, 5, 0, 0, 0, 6, 7, 0, 0, 0, 0},          // 3 int
    {0, 0, 0, 0, 0, 8, 9, 0, 0, 0, 0},          // 4 long int
    {0, 0, 0, 0, 0, 10, 11, 0, 0, 0, 0},        // 5 short int
    {8, 10, 0, 0, 0, 6, 0, 0, 0, 0, 0},         // 6 signed int
    {9, 11, 0, 0, 0, 0, 7, 0, 0, 0, 0},         // 7 unsigned int
    {0, 0, 0, 0, 0, 8, 0, 0, 0, 0, 0},          // 8 signed long int
    {0, 0, 0, 0, 0, 0, 9, 0, 0, 0, 0},          // 9 unsigned long int
    {0, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0},         // 10 signed short int
    {0, 0, 0, 0, 0, 0, 11, 0, 0, 0, 0},         // 11 unsigned short int
    {14, 15, 0, 0, 6, 12, 0, 0, 24, 0, 0},      // 12 signed
    {16, 17, 0, 0, 7, 0, 13, 0, 23, 0, 0},      // 13 unsigned
    {0, 0, 0, 0, 8, 14, 0, 0, 0, 0, 0},         // 14 signed long
    {0, 0, 0, 0, 10, 15, 0, 0, 0, 0, 0},        // 15 signed short
    {0, 0, 0, 0, 9, 0, 16, 0, 0, 0, 0},         // 16 unsigned long
    {0, 0, 0, 0, 11, 0, 17, 0, 0, 0, 0},        // 17 unsigned short
    {19, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},         // 18 double
    {},                                         // 19 long double
    {0, 0, 0, 0, 4, 14, 16, 19, 0, 0, 0},       // 20 long
    {0, 0, 0, 0, 5, 15, 17, 0, 0, 0, 0},        // 21 short
    {0, 0, 0, 0, 0, 24, 23, 0, 0, 0, 0},        // 22 char
    {0, 0, 0, 0, 0, 0, 23, 0, 0, 0, 0},         // 23 unsigned char
    {0, 0, 0, 0, 0, 24, 0, 0, 0, 0, 0},         // 24 signed char
    {},                                         // 25 struct
    {},                                         // 26 union
};

// Class, unsigned, short, long double of every state (27 and 28 outside the machine).
constexpr BaseType kBase[29] = {
    {0, 0, 0, 0},         {BC_Float, 0, 0, 0},  {BC_Void, 0, 0, 0},   {BC_Int, 0, 0, 0},    {BC_Long, 0, 0, 0},
    {BC_Short, 0, 1, 0},  {BC_Int, 0, 0, 0},    {BC_Int, 1, 0, 0},    {BC_Long, 0, 0, 0},   {BC_Long, 1, 0, 0},
    {BC_Short, 0, 1, 0},  {BC_Short, 1, 1, 0},  {BC_Int, 0, 0, 0},    {BC_Int, 1, 0, 0},    {BC_Long, 0, 0, 0},
    {BC_Short, 0, 1, 0},  {BC_Long, 1, 0, 0},   {BC_Short, 1, 1, 0},  {BC_Double, 0, 0, 0}, {BC_Double, 0, 0, 1},
    {BC_Long, 0, 0, 0},   {BC_Short, 0, 1, 0},  {BC_Char, 0, 0, 0},   {BC_Char, 1, 0, 0},   {BC_Char, 0, 0, 0},
    {BC_Struct, 0, 0, 0}, {BC_Union, 0, 0, 0},  {BC_EnumConstant, 0, 0, 0}, {BC_EnumTag, 0, 0, 0},
};

// Moves the state by a column; an illegal combination is E4002 and keeps the state.
bool advance(Pass1& p, int column) {
  DeclState& d = p.decl;
  std::uint8_t next = d.type_state < 27 ? kNext[d.type_state][column] : 0;
  if (!next) {
    report_error(p, E4002);
    return false;
  }
  d.type_state = next;
  return true;
}

int columnOfClass(std::uint8_t base_class) {
  switch (base_class) {
    case BC_Double: return C_Double;
    case BC_Struct: return C_Struct;
    case BC_Union: return C_Union;
    case BC_EnumTag:
    case BC_EnumConstant: return C_Int;
    default: return base_class - 1;
  }
}

// The pointer level of a typedef that qualifiers written after it reach: the first
// pointer entry after its leading arrays and functions; null when it has none.
std::uint8_t* typedefPointerLevel(const SymbolRecord& t) {
  std::size_t i = 0;
  while (i < t.descriptor_length && t.descriptor[i] != DV_Pointer) i += 3;
  return i < t.descriptor_length ? &t.descriptor[i + 1] : nullptr;
}

void takeTypedef(Pass1& p, SymbolRecord* t) {
  DeclState& d = p.decl;
  if (!advance(p, columnOfClass(base_class_of(*t)))) return;
  if (t->flags & SF_Unsigned) advance(p, C_Unsigned);
  std::uint16_t qualifiers = static_cast<std::uint16_t>(((t->flags & SF_Volatile) ? 0x100 : 0) | ((t->flags & SF_Const) ? 0x200 : 0));
  d.typedef_symbol = t;
  if (d.qualifiers & qualifiers) {
    report_error(p, E4039);
    return;
  }
  d.qualifiers |= qualifiers;
  if (base_class_of(*t) == BC_Struct || base_class_of(*t) == BC_Union) d.current_tag = t->tag;
  if (t->attributes & SA_TaggedEnum) {
    d.current_tag = t->tag;
    d.enum_tagged = true;
  }
  std::uint8_t memory = 0;
  for (std::uint8_t bit : {Q_Near, Q_Far, Q_Huge})
    if (t->attributes & bit) {
      memory = bit;
      break;
    }
  memory |= static_cast<std::uint8_t>(t->attributes & Q_Noreg);
  // With derivations the typedef's own qualifiers belong behind them; they join when the
  // declarator is complete.
  if (t->descriptor_length == 0) {
    check_qualifier_combination(p, d.memory, memory, d.memory_reported);
    d.memory |= memory;
  } else {
    d.typedef_memory = memory;
  }
  d.typedef_names_function = is_function(*t);
}

}  // namespace

BaseType base_type_of_state(std::uint8_t state) { return state < 29 ? kBase[state] : kBase[TS_Int]; }

void push_specifier_words(Pass1& p, std::size_t words) {
  for (std::size_t i = 0; i < words; ++i) check_specifier_stack(p, p.decl.specifier_words + i);
  p.decl.specifier_words += words;
}

void pop_specifier_words(Pass1& p, std::size_t words) {
  DeclState& d = p.decl;
  d.specifier_words = d.specifier_words > words ? d.specifier_words - words : 0;
}

void add_storage_class(Pass1& p, std::uint8_t storage) {
  if (p.decl.storage) report_error(p, E4000);
  else p.decl.storage = storage;
}

void add_type_specifier(Pass1& p, std::uint16_t subvalue, SymbolRecord* typedef_symbol) {
  p.decl.type_given = true;
  if (subvalue == 12) {
    if (typedef_symbol) takeTypedef(p, typedef_symbol);
    return;
  }
  advance(p, subvalue);
}

void add_type_qualifier(Pass1& p, std::uint16_t bit) {
  DeclState& d = p.decl;
  const std::uint8_t pointerBit = static_cast<std::uint8_t>(bit >> 8);
  if (d.typedef_symbol) {
    if (std::uint8_t* level = typedefPointerLevel(*d.typedef_symbol)) {
      if ((*level & pointerBit) || (d.typedef_qualifiers & pointerBit) || ((d.qualifiers >> 8) & *level)) {
        report_error(p, E4039);
        return;
      }
      d.typedef_qualifiers |= pointerBit;
    }
  }
  if (d.qualifiers & bit) report_error(p, E4039);
  else d.qualifiers |= bit;
}

void add_memory_qualifier(Pass1& p, std::uint8_t bit, bool continues_list) {
  DeclState& d = p.decl;
  if (continues_list) {
    check_qualifier_combination(p, d.memory, bit, d.memory_reported);
    d.memory |= bit;
    ++d.memory_list_length;
  } else {
    d.memory = bit;
    d.memory_list_length = 1;
  }
}

DeclarationFrame& current_frame(Pass1& p) {
  if (p.decl.frames.empty()) internal_error(p);
  return p.decl.frames.back();
}

namespace {

void pushFrame(Pass1& p, const DeclarationFrame& f) {
  DeclState& d = p.decl;
  // The typedef stack runs beside the frames.
  if (d.frames.size() >= 509) report_fatal(p, F4001);
  push_specifier_words(p, 2);
  d.frames.push_back(f);
  d.frames.back().names_depth = d.names.size();
}

}  // namespace

void clear_accumulator(DeclState& d) {
  d.storage = 0;
  d.type_state = TS_None;
  d.qualifiers = 0;
  d.typedef_symbol = nullptr;
  d.typedef_qualifiers = 0;
  d.typedef_names_function = false;
  d.enum_tagged = false;
}

void close_specifiers(Pass1& p) {
  DeclState& d = p.decl;
  DeclarationFrame f;
  f.storage = d.storage;
  f.qualifiers = d.qualifiers;
  f.type_state = d.type_state == TS_None ? static_cast<std::uint8_t>(TS_Int) : d.type_state;
  // With /J a lone char is unsigned.
  if (f.type_state == TS_Char && option_given(p, O_J)) f.type_state = TS_UnsignedChar;
  f.typedef_symbol = d.typedef_symbol;
  f.typedef_qualifiers = d.typedef_qualifiers;
  f.typedef_names_function = d.typedef_names_function;
  f.tag = d.current_tag;
  f.enum_tagged = d.enum_tagged;
  pushFrame(p, f);
  clear_accumulator(d);
}

void push_default_specifiers(Pass1& p) {
  DeclarationFrame f;
  f.tag = p.decl.current_tag;
  pushFrame(p, f);
}

void restore_specifiers(Pass1& p) {
  DeclState& d = p.decl;
  const DeclarationFrame f = current_frame(p);
  pop_frame(p);
  d.storage = f.storage;
  d.qualifiers = f.qualifiers;
  d.type_state = f.type_state;
  d.typedef_symbol = f.typedef_symbol;
  d.typedef_qualifiers = f.typedef_qualifiers;
  d.typedef_names_function = f.typedef_names_function;
}

void pop_frame(Pass1& p) {
  DeclState& d = p.decl;
  if (d.frames.empty()) internal_error(p);
  d.frames.pop_back();
  pop_specifier_words(p, 2);
}

}  // namespace yelta
