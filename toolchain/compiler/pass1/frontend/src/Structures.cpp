/*
 * Turns the parser's reductions for struct, union and enum specifiers into tag records, member
 * symbols and their layout. su_open or enum_open pushes a level that holds the enclosing
 * specifiers and layout state; members then join one shared list, p.structs.members, where each
 * level owns the tail from its member_start. A completing function runs finishBody, which copies
 * that tail and the size into the tag record, and then closeLevel, which cuts the tail off and
 * restores the enclosing state, so this order is fixed. In a structure p.structs.offset is the
 * position reached, in a union the largest size so far.
 */
#include "Structures.h"

#include <algorithm>
#include <cstring>

#include "Declarations.h"
#include "Diag.h"
#include "Functions.h"
#include "Parser.h"
#include "Pass1.h"
#include "SymbolRecord.h"
#include "SymbolTable.h"
#include "TypeDescriptor.h"

namespace yelta {

namespace {

bool packed(const Pass1& p) { return option_given(p, O_Zp); }

StructLevel& level(Pass1& p) {
  if (p.structs.levels.empty()) internal_error(p);
  return p.structs.levels.back();
}

// A level opens: the specifiers read so far and the layout state are kept.
void openLevel(Pass1& p, std::uint8_t base_class) {
  DeclState& d = p.decl;
  StructState& st = p.structs;
  StructLevel l{};
  l.base_class = base_class;
  // The enclosing level's members stay below this index, so a nested body does not touch them.
  l.member_start = st.members.size();
  l.saved_offset = st.offset;
  l.saved_bit_offset = st.bit_offset;
  l.saved_unit_class = st.unit_class;
  l.saved_tag = d.current_tag;
  l.storage = d.storage;
  l.type_state = d.type_state;
  l.qualifiers = d.qualifiers;
  l.typedef_symbol = d.typedef_symbol;
  l.typedef_qualifiers = d.typedef_qualifiers;
  l.typedef_names_function = d.typedef_names_function;
  push_specifier_words(p, 4);
  st.levels.push_back(std::move(l));
  // Offsets inside the nested body count from 0; closeLevel brings the enclosing ones back.
  st.offset = 0;
  st.bit_offset = 0;
  st.unit_class = 0;
  clear_accumulator(d);
  d.type_given = false;
}

// The level closes: the enclosing specifiers come back with the type this level made.
void closeLevel(Pass1& p, std::uint8_t type_state, std::uint16_t tag) {
  DeclState& d = p.decl;
  StructState& st = p.structs;
  // Moved out before the pop, which destroys the level: a reference obtained from level() is dead
  // once closeLevel has run.
  StructLevel l = std::move(level(p));
  st.levels.pop_back();
  // Has to match the count openLevel pushed.
  pop_specifier_words(p, 4);
  // Drops this level's members, so finishBody must have copied them first. The minimum keeps
  // resize from ever growing the list with null entries.
  st.members.resize(std::min(st.members.size(), l.member_start));
  st.offset = l.saved_offset;
  st.bit_offset = l.saved_bit_offset;
  st.unit_class = l.saved_unit_class;
  d.storage = l.storage;
  d.type_state = type_state;
  d.qualifiers = l.qualifiers;
  d.typedef_symbol = l.typedef_symbol;
  d.typedef_qualifiers = l.typedef_qualifiers;
  d.typedef_names_function = l.typedef_names_function;
  d.current_tag = tag;
  d.type_given = true;
  d.tag_specifier = true;
}

// No C identifier contains '#', so the tag "node", stored as "#node", shares the symbol table with
// a variable "node" without a clash.
std::string tagKey(const std::string& name) { return std::string(1, '#').append(name); }

// Works from the symbol that lookup_symbol leaves in p.symbols.current. With current_scope_only a
// tag found at another scope level counts as absent, which lets an inner block declare its own.
SymbolRecord* findTag(Pass1& p, const std::string& name, bool current_scope_only) {
  const std::string key = tagKey(name);
  if (!lookup_symbol(p, key)) return nullptr;
  SymbolRecord* s = p.symbols.current;
  if (current_scope_only && scope_level_of(*s) != scope_level(p)) return nullptr;
  return s;
}

// A tag symbol in the current scope with a new tag record.
SymbolRecord* newTag(Pass1& p, const std::string& name, std::uint8_t base_class, bool incomplete) {
  const std::uint16_t index = new_tag_record(p);
  TagRecord& t = tag_record(p, index);
  t.base_class = base_class;
  const std::string key = tagKey(name);
  const bool inBlock = scope_level(p) > 0;
  SymbolRecord* s = new_symbol(p, inBlock);
  place_symbol_texts(p, *s, !inBlock, key, {}, nullptr, 0);
  set_base_class(*s, base_class);
  set_scope_level(*s, scope_level(p));
  s->tag = index;
  s->line = current_line(p);
  s->block = p.functions.block_number;
  if (incomplete) s->marks |= SM_IncompleteTag;
  t.symbol = s;
  lookup_symbol(p, key);
  p.symbols.current = s;
  link_symbol(p);
  return s;
}

// An open bit-field unit is closed before a member that is not a bit field (or at the end).
void closeUnit(Pass1& p, bool char_unit) {
  StructState& st = p.structs;
  if (st.bit_offset == 0) return;
  // While a unit is open the offset still points at its start; only here are its bytes added, 1
  // for a char unit and 2 for an int unit.
  st.offset += char_unit ? 1 : 2;
  st.bit_offset = 0;
}

// Alignment is tracked only with O_Zp. A pointer anywhere in the type overrides the base class:
// "char *t[3]" raises the level to 4, while "char t[3]" counts as 1.
void raiseAlignment(Pass1& p, const SymbolRecord& m) {
  if (!packed(p)) return;
  std::uint16_t a;
  bool pointer = false;
  for (std::size_t i = 0; i < m.descriptor_length; i += entry_length(m.descriptor[i]))
    if (m.descriptor[i] == DV_Pointer) pointer = true;
  switch (base_class_of(m)) {
    case BC_Char: a = 1; break;
    case BC_Short:
    case BC_Int:
    case BC_EnumConstant: a = 2; break;
    case BC_Struct:
    case BC_Union: a = tag_record(p, m.tag).alignment; break;
    default: a = 4;
  }
  if (pointer) a = 4;
  StructLevel& l = level(p);
  l.alignment = std::max(l.alignment, a);
}

void addToSize(Pass1& p, std::uint16_t size) {
  StructState& st = p.structs;
  if (level(p).base_class == BC_Union) {
    // A union grows to its largest member: sizes 2, 4 and 1 leave 4.
    st.offset = std::max<std::uint32_t>(st.offset, size);
  } else if (st.offset + size > 65535) {
    // The member that does not fit adds nothing; the offset keeps its value.
    report_error(p, E4022);
  } else {
    st.offset += size;
  }
}

// The member's own level loses const and the memory qualifiers.
void dropMemberQualifiers(Pass1& p, SymbolRecord& m) {
  // Array entries take three bytes each and are stepped over. The qualifiers that count are those
  // of the element or, for a pointer, the byte after its DV_Pointer.
  std::size_t i = 0;
  while (i < m.descriptor_length && m.descriptor[i] == DV_Array) i += 3;
  const bool pointer = i < m.descriptor_length && m.descriptor[i] == DV_Pointer;
  std::uint8_t q = pointer ? m.descriptor[i + 1] : own_qualifiers(m);
  // With O_Za the const stays and nothing is reported.
  if ((q & Q_Const) && !option_given(p, O_Za)) {
    report_warning(p, W4005, {m.name});
    q = static_cast<std::uint8_t>(q & ~Q_Const);
    if (!pointer) m.flags &= ~static_cast<std::uint32_t>(SF_Const);
  }
  // The memory qualifiers are cleared in any case; the warnings come only when the matching
  // defaulted flag is not set.
  const bool defaulted = pointer ? p.decl.defaulted_first : p.decl.defaulted;
  if (!defaulted && (q & Q_Near)) report_warning(p, W4016, {m.name});
  if (!defaulted && (q & Q_Far)) report_warning(p, W4017, {m.name});
  q = static_cast<std::uint8_t>(q & ~(Q_Near | Q_Far | Q_Huge | Q_Noreg));
  if (pointer) m.descriptor[i + 1] = q;
  else m.attributes &= ~static_cast<std::uint32_t>(SA_MemoryBits);
}

// A member symbol from the top frame and the declarator; kept in the level's list only.
SymbolRecord* declareMember(Pass1& p, const std::string& name) {
  DeclState& d = p.decl;
  StructState& st = p.structs;
  // The search for a duplicate starts at this level's member_start, so a nested structure may
  // reuse a name of the enclosing one. Unnamed members are not compared.
  const StructLevel& l = level(p);
  if (!name.empty())
    for (std::size_t i = l.member_start; i < st.members.size(); ++i)
      if (name == st.members[i]->name) {
        report_error(p, E4019, {name});
        return nullptr;
      }
  // Only the first derivation is tested, so a pointer to a function, which starts with DV_Pointer,
  // is accepted.
  if (!d.declarator.empty() && d.declarator[0] == DV_Function) {
    report_error(p, E4025);
    return nullptr;
  }
  const bool inBlock = scope_level(p) > 0;
  SymbolRecord* m = new_symbol(p, inBlock);
  place_symbol_texts(p, *m, !inBlock, name, {}, d.declarator.data(), d.declarator.size());
  m->line = current_line(p);
  finish_symbol_record(p, *m, SC_None);
  m->marks |= SM_Member;
  if (!name.empty()) dropMemberQualifiers(p, *m);
  st.members.push_back(m);
  return m;
}

// Null for the first member of a level: the last entry of the list, if there is one, then belongs
// to the enclosing level.
SymbolRecord* previousMember(Pass1& p) {
  const StructState& st = p.structs;
  return st.members.size() > level(p).member_start ? st.members.back() : nullptr;
}

// Gives an empty name when this frame has pushed none, so that a name of an enclosing frame is not
// taken by mistake.
std::string popMemberName(Pass1& p) {
  DeclState& d = p.decl;
  return d.names.size() > current_frame(p).names_depth ? pop_declarator_name(p).text : std::string();
}

void clearDeclarator(Pass1& p) {
  p.decl.declarator.clear();
  p.decl.last_derivation = DV_None;
}

// The type of a bit field: int or char, unsigned unless "signed" was written; false when
// its derivation is to be checked no further.
struct BitFieldType {
  std::uint8_t type_state;
  bool is_char;
};

// "signed int", "signed" and "signed char": a field that keeps its sign, as C wants of
// them (a plain int or char field is unsigned).
bool signedWritten(std::uint8_t type_state) { return type_state == 6 || type_state == 12 || type_state == 24; }

// Corrects the type in the top frame and not just in the result, because declareMember builds the
// symbol from that frame. "int a : 3" gets W4014 and becomes unsigned, "signed int a : 3" keeps
// its sign, and a float field is reported and goes on as unsigned int.
BitFieldType bitFieldType(Pass1& p) {
  DeclarationFrame& f = current_frame(p);
  const BaseType b = base_type_of_state(f.type_state);
  const bool intType = b.base_class == BC_Int && !b.is_short;
  if (b.base_class != BC_Char && !intType) {
    report_error(p, option_given(p, O_Za) ? E4052 : E4015);
    f.type_state = 7;  // unsigned int
    clearDeclarator(p);
    return {f.type_state, false};
  }
  const bool keepsSign = signedWritten(f.type_state);
  // A char field under O_Za is reported but still laid out as a char field.
  if (b.base_class == BC_Char && option_given(p, O_Za)) report_error(p, E4052);
  else if (!b.is_unsigned && !keepsSign) report_warning(p, W4014);
  if (!keepsSign) f.type_state = b.base_class == BC_Char ? TS_UnsignedChar : 7;
  if (!p.decl.declarator.empty()) {
    report_error(p, E4016);
    clearDeclarator(p);
  }
  return {f.type_state, b.base_class == BC_Char};
}

// Places a bit field of that width at the current position in a structure.
void placeBitField(Pass1& p, SymbolRecord* previous, bool is_char, std::uint16_t width) {
  // Decides whether the field shares the open unit. With 16-bit units "int a : 5" takes 5 bits;
  // "int b : 12" would bring the total to 17, so b starts a new unit 2 bytes further on.
  StructState& st = p.structs;
  const std::uint16_t unit = is_char ? 8 : 16;
  const bool previousIsField = previous && (previous->flags & SF_BitField);
  const bool sameClass = previousIsField && (base_class_of(*previous) == BC_Char) == is_char;
  if (previous && !sameClass) {
    if (st.bit_offset) {
      // A change of class ends the open unit. From char to int the next even offset is taken: a
      // char unit at 3 leads to 4, and one at 2 leads to 4 as well. After an int unit a char field
      // starts 2 bytes on.
      st.offset += (!is_char && (st.offset & 1)) ? 1 : 2;
      st.bit_offset = 0;
    } else if (!is_char) {
      // No unit is open, but an int unit has to start at an even offset.
      st.offset = (st.offset + 1) & ~1u;
    }
  } else if (st.bit_offset + width > unit) {
    st.offset += unit / 8;
    st.bit_offset = 0;
  }
}

void declareBitField(Pass1& p, const std::string& name, bool named) {
  StructState& st = p.structs;
  SymbolRecord* previous = previousMember(p);
  const BitFieldType type = bitFieldType(p);
  std::int32_t width = 1;
  const bool constant = integral_constant_expression(p, width);
  // A width that is not constant counts as 1, so the field is still declared.
  if (!constant) width = 1;
  const bool isUnion = level(p).base_class == BC_Union;
  if (!named) {
    if (isUnion) return;
    // A zero width declares nothing and only ends the unit: in "int a : 3; int : 0; int b : 2;"
    // the field b starts at offset 2.
    if (width == 0) return closeUnit(p, st.unit_class == BC_Char);
  }
  if (named && width == 0) {
    report_error(p, E4017);
    width = 1;
  }
  const std::uint16_t unit = type.is_char ? 8 : 16;
  bool inRange = true;
  if (width < 0 || width > unit) {
    report_error(p, E4018);
    width = 1;
    inRange = false;
  }
  if (inRange && !isUnion) {
    if (packed(p)) level(p).alignment = std::max<std::uint16_t>(level(p).alignment, type.is_char ? 1 : 2);
    placeBitField(p, previous, type.is_char, static_cast<std::uint16_t>(width));
  }
  SymbolRecord* m = declareMember(p, name);
  if (!m) return;
  m->flags |= SF_BitField;
  m->base_size = static_cast<std::uint16_t>(width);
  m->member_offset = isUnion ? 0 : static_cast<std::uint16_t>(st.offset);
  m->bit_position = isUnion ? 0 : st.bit_offset;
  if (isUnion) {
    // A union has no running unit: a field only makes sure that the size is at least 1 byte for
    // char or 2 for int.
    if (st.offset < 2) st.offset = std::max<std::uint32_t>(st.offset, type.is_char ? 1 : 2);
    return;
  }
  // Moved on only after the field's own position is recorded. It may reach exactly 16, or 8 for
  // char: the full unit then stays open until the next field or closeUnit steps past it.
  st.bit_offset = static_cast<std::uint16_t>(st.bit_offset + width);
  st.unit_class = type.is_char ? BC_Char : BC_Int;
}

bool hasDerivation(const SymbolRecord& m, bool pointer_only) {
  for (std::size_t i = 0; i < m.descriptor_length; i += entry_length(m.descriptor[i]))
    if (m.descriptor[i] == DV_Pointer || (!pointer_only && m.descriptor[i] == DV_Array)) return true;
  return false;
}

// Member steps before the member is sized: the open unit, the even offset, the alignment.
void placeMember(Pass1& p, SymbolRecord& m, SymbolRecord* previous) {
  // After "char a" at 0 an int goes to 2. "char t[3]" also goes to 2 without O_Zp but to 1 with
  // it, because then only pointers force an even offset on char types.
  StructState& st = p.structs;
  const std::uint8_t c = base_class_of(m);
  closeUnit(p, st.unit_class == BC_Char);
  if (hasDerivation(m, packed(p)) || (c != BC_Char && c != BC_Struct && c != BC_Union))
    st.offset = (st.offset + 1) & ~1u;
  // Raised first, since the O_Zp test below reads the level's alignment with this member included.
  raiseAlignment(p, m);
  if ((c == BC_Struct || c == BC_Union) && m.descriptor_length == 0 && previous) {
    const std::uint16_t own = tag_record(p, m.tag).size;
    const std::uint16_t before = symbol_size(p, *previous);
    bool round;
    // Without O_Zp the place of a nested structure depends on the size of the member before it:
    // after 3 bytes the offset is made even, after a single byte only if the structure itself is
    // not 1 byte long.
    if (!packed(p)) round = ((before & 1) && before != 1) || (before == 1 && own != 1);
    else round = level(p).alignment != 1 && tag_record(p, m.tag).alignment != 1 && (before != 1 || own != 1);
    if (round) st.offset = (st.offset + 1) & ~1u;
  }
}

// The body is complete: the tag record gets its members and its size.
void finishBody(Pass1& p, std::uint16_t tag) {
  StructState& st = p.structs;
  StructLevel& l = level(p);
  // Unions and enumerations do not open a unit, so only a structure can end with one partly
  // filled.
  if (l.base_class == BC_Struct && st.bit_offset) {
    const SymbolRecord* last = previousMember(p);
    closeUnit(p, last && base_class_of(*last) == BC_Char);
  }
  TagRecord& t = tag_record(p, tag);
  const std::size_t count = st.members.size() - l.member_start;
  t.member_count = static_cast<std::uint16_t>(count);
  if (count) {
    // closeLevel cuts the shared list, so the tag points into a copy of its own. member_arrays has
    // to keep that copy for as long as the tag's members are read.
    st.member_arrays.emplace_back(st.members.begin() + static_cast<std::ptrdiff_t>(l.member_start), st.members.end());
    t.members = st.member_arrays.back().data();
  }
  t.alignment = l.alignment;
  t.base_class = l.base_class;
  t.block = static_cast<std::uint16_t>(p.functions.block_number + 1);
  std::uint32_t size = st.offset;
  // A single byte keeps its size, and so does any size under O_Zp when the alignment is 1: three
  // chars stay 3 there and become 4 otherwise. 65535 rounds up to 65536, which is reported and
  // held at 65535.
  const bool round = size != 1 && (!packed(p) || l.alignment != 1);
  if (round) size = (size + 1) & ~1u;
  if (size > 65535) {
    report_error(p, E4022);
    size = 65535;
  }
  t.size = static_cast<std::uint16_t>(size);
}

// A typedef name read after "}" is an identifier there: it is the declarator.
void typedefNameAsIdentifier(Pass1& p) {
  // Has to run after closeLevel, which sets type_given and would undo the reset made here.
  if (p.lex.code == T_TypeSpecifier && p.lex.subvalue == 12) {
    p.lex.code = T_Identifier;
    p.lex.subvalue = 0;
    p.decl.type_given = false;
  }
}

std::uint8_t stateOf(std::uint8_t base_class) { return base_class == BC_Union ? TS_Union : TS_Struct; }

}  // namespace

// ---- Structures and unions ----

void su_open(Pass1& p) {
  const std::uint8_t c = rule_token(p, 1).code == T_Union ? BC_Union : BC_Struct;
  if (p.decl.type_state != TS_None) report_error(p, E4002);
  std::size_t open = 0;
  // Enumeration levels do not count towards the nesting limit.
  for (const StructLevel& l : p.structs.levels) open += l.base_class != BC_EnumTag;
  if (open >= kStructLevels) report_fatal(p, F4000);
  openLevel(p, c);
}

void su_tag(Pass1& p) {
  StructLevel& l = level(p);
  l.tag_name = rule_token(p, 2).text;
  // Before a body the tag is declared at once, so that in "struct node { struct node *next; }" the
  // member finds this tag while it is still incomplete. A tag that is already complete is left for
  // su_complete_named to report.
  if (p.lex.code != T_LeftBrace) return;
  SymbolRecord* t = findTag(p, l.tag_name, true);
  if (!t) t = newTag(p, l.tag_name, l.base_class, true);
  p.decl.current_tag = t->tag;
}

void su_complete_named(Pass1& p) {
  StructLevel& l = level(p);
  SymbolRecord* t = findTag(p, l.tag_name, true);
  bool redefined = false;
  // Normally su_tag has left the tag here, incomplete. One that is complete or of another class is
  // a redefinition: its record stays as it was, and closeLevel drops the new members.
  if (t && (!(t->marks & SM_IncompleteTag) || base_class_of(*t) != l.base_class)) {
    report_error(p, E4013, {l.tag_name});
    redefined = true;
  }
  if (!t) t = newTag(p, l.tag_name, l.base_class, false);
  if (!redefined) {
    t->marks &= static_cast<std::uint16_t>(~SM_IncompleteTag);
    finishBody(p, t->tag);
  }
  const std::uint8_t c = l.base_class;
  closeLevel(p, stateOf(c), t->tag);
  typedefNameAsIdentifier(p);
}

void su_complete_anonymous(Pass1& p) {
  const std::uint8_t c = level(p).base_class;
  const std::uint16_t index = new_tag_record(p);
  finishBody(p, index);
  closeLevel(p, stateOf(c), index);
  typedefNameAsIdentifier(p);
}

void su_reference(Pass1& p) {
  StructLevel& l = level(p);
  const std::uint8_t c = l.base_class;
  SymbolRecord* t = findTag(p, l.tag_name, true);
  if (t && base_class_of(*t) != c) report_error(p, E4013, {l.tag_name});
  // "struct s;" declares a tag of its own in this scope even when an outer one exists. Other uses
  // take an outer tag of the same class; failing that, a new incomplete tag is made in the current
  // scope.
  if (!t && p.lex.code != T_Semicolon) {
    SymbolRecord* outer = findTag(p, l.tag_name, false);
    if (outer && base_class_of(*outer) == c) t = outer;
  }
  if (!t) t = newTag(p, l.tag_name, c, true);
  closeLevel(p, stateOf(c), t->tag);
}

void su_member(Pass1& p) {
  finish_declarator(p);
  const std::string name = popMemberName(p);
  // Read before declareMember appends the new member, which would otherwise be its own
  // predecessor.
  SymbolRecord* previous = previousMember(p);
  SymbolRecord* m = declareMember(p, name);
  if (m) {
    const bool isUnion = level(p).base_class == BC_Union;
    if (!isUnion) placeMember(p, *m, previous);
    else raiseAlignment(p, *m);
    // Taken after placeMember has rounded the offset and before addToSize moves it on: "char a;
    // int b; char c;" gives 0, 2 and 4.
    m->member_offset = isUnion ? 0 : static_cast<std::uint16_t>(p.structs.offset);
    addToSize(p, symbol_size(p, *m));
  }
  clearDeclarator(p);
  p.decl.memory = 0;
}

void su_bit_field(Pass1& p) {
  finish_declarator(p);
  // There is no addToSize for bit fields: a structure gains the unit's bytes when the unit is
  // closed or left.
  declareBitField(p, popMemberName(p), true);
  clearDeclarator(p);
  p.decl.memory = 0;
}

void su_unnamed_bit_field(Pass1& p) {
  declareBitField(p, {}, false);
  clearDeclarator(p);
}

void su_member_declaration_end(Pass1& p) {
  pop_frame(p);
  p.decl.type_given = false;
}

// ---- Enumerations ----

void enum_open(Pass1& p) {
  if (p.decl.type_state != TS_None) report_error(p, E4002);
  openLevel(p, BC_EnumTag);
  level(p).enum_value = 0;
}

namespace {

// An enumerator becomes an ordinary name in the symbol table and also joins the members list, from
// which finishBody fills the tag record. "{ A, B = 7, C }" gives 0, 7 and 8.
void declareEnumerator(Pass1& p, const ShiftedToken& name) {
  StructLevel& l = level(p);
  std::int32_t value = l.enum_value;
  if (value > 32767 || value < -32768) report_error(p, E4023);
  // The next value wraps as a 32-bit word: after 2147483647 it is out of range anyway.
  l.enum_value = static_cast<std::int32_t>(static_cast<std::uint32_t>(value) + 1u);
  DeclState& d = p.decl;
  d.type_state = TS_EnumConstant;
  close_specifiers(p);
  current_frame(p).type_state = TS_EnumConstant;
  // A name already taken gets no second symbol, but the count has moved on and the frame is still
  // popped below.
  if (find_declared_symbol(p, name.text, SC_None, true) == 0) {
    const bool inBlock = scope_level(p) > 0;
    SymbolRecord* s = new_symbol(p, inBlock);
    place_symbol_texts(p, *s, !inBlock, name.text, {}, nullptr, 0);
    s->line = name.line;
    finish_symbol_record(p, *s, SC_None);
    // A value outside the range was reported above and is cut to its low 16 bits here.
    s->value = static_cast<std::int16_t>(value);
    lookup_symbol(p, name.text);
    p.symbols.current = s;
    link_symbol(p);
    p.structs.members.push_back(s);
  }
  pop_frame(p);
  d.type_state = TS_None;
}

void closeEnumeration(Pass1& p, std::uint16_t tag) {
  // Directly before a semicolon the specifier stands for the tag alone; otherwise what follows is
  // declared with type int.
  closeLevel(p, p.lex.code == T_Semicolon ? TS_EnumTag : TS_Int, tag);
  p.decl.enum_tagged = true;
}

}  // namespace

void enum_constant(Pass1& p) { declareEnumerator(p, rule_token(p, 1)); }

void enum_constant_valued(Pass1& p) {
  std::int32_t value = 0;
  // Set first, because declareEnumerator takes its value from the level and counts on from there.
  // If the expression is not constant, the running count stands.
  if (integral_constant_expression(p, value)) level(p).enum_value = value;
  declareEnumerator(p, rule_token(p, 1));
}

void enum_complete_named(Pass1& p) {
  const std::string name = rule_token(p, 1).text;
  SymbolRecord* t = findTag(p, name, true);
  std::uint16_t index = 0;
  // Any tag of this name in the scope clashes, a structure's included. finishBody is then skipped,
  // so the earlier tag keeps its record, while the enumerators stay declared.
  if (t) {
    report_error(p, E4013, {name});
    index = t->tag;
  } else {
    t = newTag(p, name, BC_EnumTag, false);
    index = t->tag;
    finishBody(p, index);
  }
  closeEnumeration(p, index);
}

void enum_complete_anonymous(Pass1& p) {
  const std::uint16_t index = new_tag_record(p);
  finishBody(p, index);
  closeEnumeration(p, index);
}

void enum_reference(Pass1& p) {
  const std::string name = rule_token(p, 1).text;
  SymbolRecord* t = findTag(p, name, true);
  std::uint16_t index = 0;
  // A tag of another class in this scope is reported, yet its index is still used below.
  if (t && base_class_of(*t) != BC_EnumTag) {
    report_error(p, E4013, {name});
  } else if (!t) {
    t = findTag(p, name, false);
    // Unlike su_reference this makes no incomplete tag: an enumeration has to be defined before it
    // is named, and after E4026 the index stays 0.
    if (!t || base_class_of(*t) != BC_EnumTag) {
      report_error(p, E4026, {name});
      t = nullptr;
    }
  }
  if (t) index = t->tag;
  closeEnumeration(p, index);
}

}  // namespace yelta
