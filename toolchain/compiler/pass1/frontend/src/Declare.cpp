// Declaring an identifier: the redeclaration rules against the record already in the
// table, a new record filled from the declaration's specifiers and declarator, its
// assembler name, the rules for objects of a block, and the automatic frame.
#include <string>

#include "Declarations.h"
#include "Diag.h"
#include "Functions.h"
#include "ParameterLists.h"
#include "Pass1.h"
#include "Semantics.h"
#include "SymbolRecord.h"
#include "SymbolTable.h"
#include "TypeDescriptor.h"

namespace yelta {

namespace {

std::uint32_t baseQualifierFlags(std::uint16_t qualifiers) {
  return ((qualifiers & 0x100) ? SF_Volatile : 0u) | ((qualifiers & 0x200) ? SF_Const : 0u);
}

bool declaratorIsFunction(const DeclState& d) { return !d.declarator.empty() && d.declarator[0] == DV_Function; }

// The rules of the same base type: class, qualifiers, unsigned, derivations, tag, typedef.
bool sameType(Pass1& p, SymbolRecord& r, const DeclarationFrame& f, std::uint8_t storage) {
  const BaseType b = base_type_of_state(f.type_state);
  const std::uint32_t mask = SF_Volatile | SF_Const | SF_Unsigned;
  std::uint32_t flags = baseQualifierFlags(f.qualifiers) | (b.is_unsigned ? SF_Unsigned : 0u);
  if (base_class_of(r) != b.base_class || (r.flags & mask) != flags) return false;
  if (!compare_descriptors(p, r.descriptor, r.descriptor_length, p.decl.declarator.data(), p.decl.declarator.size()))
    return false;
  if ((b.base_class == BC_Struct || b.base_class == BC_Union) && r.tag != f.tag) return false;
  return is_typedef(r) == (storage == SC_Typedef);
}

bool variadicDiffers(Pass1& p, const SymbolRecord& r) {
  if (!is_function(r)) return false;
  const std::uint16_t old = get_le16(r.descriptor + 1), now = get_le16(&p.decl.declarator[1]);
  return parameter_list_record(p, old).variadic != parameter_list_record(p, now).variadic;
}

}  // namespace

void make_unsized_array_extern(SymbolRecord& s) {
  if (s.descriptor_length >= 3 && s.descriptor[0] == DV_Array && get_le16(s.descriptor + 1) == 0)
    set_storage(s, SC_Extern);
}

int find_declared_symbol(Pass1& p, std::string_view name, std::uint8_t storage, bool enumeration_constant) {
  if (!lookup_symbol(p, name)) return 0;
  SymbolRecord& r = *p.symbols.current;
  const DeclarationFrame& f = current_frame(p);
  const std::uint8_t level = scope_level(p);
  const bool function = declaratorIsFunction(p.decl);
  const bool otherLevel = scope_level_of(r) != level;
  if (otherLevel && !((scope_level_of(r) == 0 && storage == SC_Extern) || function)) return 0;
  // Every error stops the intermediate file, so the first record stays as it was.
  auto redefinition = [&](int result) {
    report_error(p, E4007, {name});
    return result;
  };
  if (enumeration_constant) return redefinition(1);
  if (level != 0 && storage != SC_Extern && !function && !otherLevel) return redefinition(1);
  if (!(function && otherLevel) && !sameType(p, r, f, storage)) return redefinition(1);
  if (function && otherLevel) return is_function(r) ? 0 : redefinition(0);
  if (storage != SC_Typedef) {
    const std::uint8_t written = storage ? storage : static_cast<std::uint8_t>(SC_Auto);
    if (storage_of(r) == SC_Extern) {
      if (storage != SC_Extern) set_storage(r, storage);
    } else if (storage != SC_Extern && storage_of(r) != written && !is_function(r)) {
      return redefinition(1);
    }
  }
  // A function's __noreg comes with a variable argument list, which the comparison of the
  // parameter lists has already warned about.
  const std::uint32_t noreg = function && variadicDiffers(p, r) ? static_cast<std::uint32_t>(SA_Noreg) : 0u;
  if (!memory_qualifiers_agree(p, r.attributes & ~noreg, p.decl.memory & ~noreg)) return redefinition(1);
  record_inline_candidate(p, &r);
  return 1;
}

void finish_symbol_record(Pass1& p, SymbolRecord& s, std::uint8_t storage) {
  DeclState& d = p.decl;
  const DeclarationFrame& f = current_frame(p);
  const BaseType b = base_type_of_state(f.type_state);
  s.block = p.functions.block_number;
  set_base_class(s, b.base_class);
  if (b.is_unsigned) s.flags |= SF_Unsigned;
  if (b.is_short) s.flags |= SF_Short;
  if (b.long_double) s.flags |= SF_LongDouble;
  s.flags |= baseQualifierFlags(f.qualifiers);
  set_scope_level(s, scope_level(p));
  if (storage >= SC_Auto && storage <= SC_Register) set_storage(s, storage);
  else if (storage == SC_None && scope_level(p) == 0) make_unsized_array_extern(s);
  s.base_size = base_class_size(b.base_class);
  s.attributes = (s.attributes & ~(SA_ImplicitNearOwn | SA_ImplicitNearFirst)) | (d.memory & SA_MemoryBits);
  d.memory = 0;
  d.memory_list_position = 0;
  if ((s.attributes & SA_Huge) && option_given(p, O_nofar)) report_error(p, E4059);
  if (b.base_class == BC_Struct || b.base_class == BC_Union) s.tag = f.tag;
  if (f.enum_tagged && b.base_class == BC_Int) {
    s.tag = f.tag;
    s.attributes |= SA_TaggedEnum;
  }
}

bool check_unknown_tag_use(Pass1& p, std::uint8_t storage, std::string_view name) {
  const DeclarationFrame& f = current_frame(p);
  const std::uint8_t c = base_type_of_state(f.type_state).base_class;
  if (c != BC_Struct && c != BC_Union) return true;
  if (storage == SC_Extern || storage == SC_Typedef) return true;
  const std::vector<std::uint8_t>& b = p.decl.declarator;
  std::size_t i = 0;
  while (i < b.size() && b[i] == DV_Array) i += 3;
  if (i < b.size()) return true;  // a pointer, or a function returning one
  if (tag_size(p, f.tag) != 0) return true;
  report_error(p, E4026, {name});
  return false;
}

namespace {

}  // namespace

void make_own_level_near(Pass1& p, SymbolRecord& s, bool near_written, bool parameter) {
  std::size_t i = 0;
  while (i < s.descriptor_length && s.descriptor[i] == DV_Array) i += 3;
  if (i < s.descriptor_length && s.descriptor[i] == DV_Function) return;
  const bool pointer = i < s.descriptor_length;
  std::uint8_t q = pointer ? s.descriptor[i + 1] : own_qualifiers(s);
  // A parameter keeps its const under /Za, silently.
  if ((q & Q_Const) && !(parameter && option_given(p, O_Za))) {
    if (parameter) report_warning(p, W4002);
    else report_warning(p, W4012, {s.name});
    q = static_cast<std::uint8_t>(q & ~Q_Const);
    if (!pointer) s.flags &= ~static_cast<std::uint32_t>(SF_Const);
  }
  const bool defaulted = pointer ? p.decl.defaulted_first : p.decl.defaulted;
  if (defaulted) q = static_cast<std::uint8_t>(q & ~(Q_Near | Q_Far));
  if (q & Q_Far) {
    report_warning(p, parameter ? W4019 : W4018, {s.name});
    q = static_cast<std::uint8_t>(q & ~Q_Far);
  }
  const bool nearWritten = (q & Q_Near) && near_written;
  q |= Q_Near;
  if (pointer) {
    s.descriptor[i + 1] = q;
    if (!nearWritten) s.attributes |= SA_ImplicitNearFirst;
  } else {
    s.attributes = (s.attributes & ~static_cast<std::uint32_t>(SA_Far)) | SA_Near;
    if (!nearWritten) s.attributes |= SA_ImplicitNearOwn;
  }
}

namespace {

std::string internalNameOf(Pass1& p, std::string_view name, std::uint8_t storage) {
  if (scope_level(p) == 0 || storage == SC_Extern || storage == SC_Typedef || declaratorIsFunction(p.decl)) return {};
  if (storage == SC_Static) return std::string("_$ST").append(std::to_string(p.decl.static_count++));
  std::string local(1, 'l');
  local.append(name).append(1, '$').append(std::to_string(p.decl.frame_size));
  return local;
}

// An array bound left out (already reported when it may not be).
bool hasUnsizedArray(const SymbolRecord& s) {
  for (std::size_t i = 0; i < s.descriptor_length; i += entry_length(s.descriptor[i]))
    if (s.descriptor[i] == DV_Array && get_le16(s.descriptor + i + 1) == 0) return true;
  return false;
}

// A file-scope or static object goes to the segment the pragmas select.
void placeStaticObject(Pass1& p, SymbolRecord& s, std::uint8_t storage) {
  if (is_function(s) || is_typedef(s) || storage == SC_Extern || storage_of(s) == SC_Extern) return;
  if (scope_level(p) > 0 && storage != SC_Static) return;
  place_object(p, s, p.segments.initialising);
  if (!hasUnsizedArray(s)) account_placed_object(p, s);
}

// A record filled from the declarator and the top frame, not yet entered in the table.
SymbolRecord* newRecord(Pass1& p, const DeclaratorName& n, std::uint8_t storage, bool in_file_store) {
  SymbolRecord* s = new_symbol(p, !in_file_store);
  place_symbol_texts(p, *s, in_file_store, n.text, internalNameOf(p, n.text, storage), p.decl.declarator.data(),
                     p.decl.declarator.size());
  s->line = n.line;
  finish_symbol_record(p, *s, storage);
  return s;
}

}  // namespace

SymbolRecord* declare_identifier(Pass1& p) {
  if (p.functions.in_header) return declare_old_style_parameter(p);
  DeclState& d = p.decl;
  DeclarationFrame& f = current_frame(p);
  const DeclaratorName n = pop_declarator_name(p);
  const bool function = declaratorIsFunction(d);
  const std::uint8_t level = scope_level(p);
  std::uint8_t storage = f.storage;
  if (level == 0 && (storage == SC_Auto || storage == SC_Register)) {
    if (function) report_error(p, E5039, {n.text});
    else report_warning(p, W4000);
    storage = SC_None;
  } else if (function && (storage == SC_Auto || storage == SC_Register)) {
    report_error(p, E5039, {n.text});
    storage = SC_None;
  }
  const std::uint16_t errors = p.diag.errors;
  if (find_declared_symbol(p, n.text, storage, false) == 1) {
    SymbolRecord* s = p.symbols.current;
    // A body given to a name that is no function (reported): the definition is read
    // against a record of its own, left out of the table, which keeps the first one.
    if (p.parameter_lists.comparing_definition && !is_function(*s)) return newRecord(p, n, storage, true);
    s->marks |= SM_Redeclared;
    d.memory = 0;
    if (p.diag.errors == errors) placeStaticObject(p, *s, storage);
    return s;
  }
  if (!check_unknown_tag_use(p, storage, n.text)) return nullptr;
  const bool nearWritten = (d.memory & Q_Near) != 0;
  const bool inFileStore = level == 0 || storage == SC_Extern || function;
  SymbolRecord* s = newRecord(p, n, storage, inFileStore);
  if (option_given(p, O_nofar) && function && (s->attributes & SA_Far) && !(s->attributes & SA_Huge))
    report_error(p, E4059);
  if (level > 0 && !function && storage != SC_Extern && storage != SC_Static && storage != SC_Typedef)
    make_own_level_near(p, *s, nearWritten, false);
  if (storage == SC_Typedef) {
    s->internal_offset = kTypedefMark;
    set_storage(*s, SC_None);
    if (d.defaulted) s->attributes |= SA_ImplicitNearOwn;
  }
  lookup_symbol(p, n.text);
  p.symbols.current = s;
  link_symbol(p);
  if (level == 0 || function) apply_pragma_to_declaration(p, *s);
  placeStaticObject(p, *s, storage);
  // A static object needs its size now, unless its initialiser sizes it (the "=" is
  // already read then); any other object of the file is sized where it is placed, a
  // block's where it is allocated.
  if (storage == SC_Static && !(p.segments.initialising && hasUnsizedArray(*s))) symbol_size(p, *s);
  else if (level == 0 && storage == SC_None && !function && storage_of(*s) != SC_Extern && !hasUnsizedArray(*s))
    symbol_size(p, *s);
  return s;
}

void allocate_automatic(Pass1& p, SymbolRecord& s) {
  const std::uint8_t storage = storage_of(s);
  if (p.functions.in_header || scope_level_of(s) == 0 || storage == SC_Extern || storage == SC_Static || is_typedef(s) || is_function(s)) return;
  std::uint32_t size = p.decl.frame_size + symbol_size(p, s);
  size = (size + 1) & ~1u;
  if (size > 32767) report_fatal(p, F4003);
  p.decl.frame_size = static_cast<std::uint16_t>(size);
}

}  // namespace yelta
