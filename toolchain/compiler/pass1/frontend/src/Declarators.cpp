// Declarators: the type descriptor of the declarator being built, from the identifier
// outwards. The direct declarator's derivations (arrays, functions) are appended as they
// are reduced; a run of pointers before it is held until the declarator is complete and
// then appended innermost first. A function declarator's parameter list is read with the
// declarator put aside, so declarators nest to any depth.
#include <algorithm>

#include "Declarations.h"
#include "Diag.h"
#include "ParameterLists.h"
#include "Parser.h"
#include "Pass1.h"
#include "SymbolRecord.h"
#include "TypeDescriptor.h"

namespace yelta {

void push_declarator_name(Pass1& p, std::string_view name, std::uint16_t line) {
  DeclState& d = p.decl;
  check_name_stack(p, d.names.size() + d.saved.size());
  d.names.push_back({std::string(name), line});
  d.last_derivation = DV_None;
}

DeclaratorName pop_declarator_name(Pass1& p) {
  DeclState& d = p.decl;
  if (d.names.empty()) internal_error(p);
  DeclaratorName n = std::move(d.names.back());
  d.names.pop_back();
  return n;
}

void append_declarator(Pass1& p, const std::uint8_t* bytes, std::size_t n) {
  DeclState& d = p.decl;
  for (std::size_t i = 0; i < n; ++i) check_declarator_buffer(p, d.declarator.size() + i);
  d.declarator.insert(d.declarator.end(), bytes, bytes + n);
}

void put_declarator_aside(Pass1& p) {
  DeclState& d = p.decl;
  push_specifier_words(p, 4);
  check_name_stack(p, d.names.size() + d.saved.size());
  d.saved.push_back({std::move(d.declarator), d.last_derivation, d.current_tag, d.in_parameters, d.type_given,
                     d.memory, d.memory_reported});
  d.declarator.clear();
  d.last_derivation = DV_None;
  d.in_parameters = true;
  d.type_given = false;
  d.memory = 0;
}

void take_declarator_back(Pass1& p) {
  DeclState& d = p.decl;
  if (d.saved.empty()) internal_error(p);
  SavedDeclarator s = std::move(d.saved.back());
  d.saved.pop_back();
  pop_specifier_words(p, 4);
  d.declarator = std::move(s.bytes);
  d.last_derivation = s.last_derivation;
  d.current_tag = s.tag;
  d.in_parameters = s.in_parameters;
  d.type_given = s.type_given;
  d.memory = s.memory;
  d.memory_reported = s.memory_reported;
}

void add_function_derivation(Pass1& p, std::uint16_t parameter_list) {
  DeclState& d = p.decl;
  if (d.last_derivation == DV_Function) {
    report_error(p, E4011);
    return;
  }
  if (d.last_derivation == DV_Array) {
    report_error(p, E4012);
    return;
  }
  std::uint8_t entry[3] = {DV_Function, 0, 0};
  put_le16(entry + 1, parameter_list);
  append_declarator(p, entry, 3);
  d.last_derivation = DV_Function;
  d.variadic_function = parameter_list_record(p, parameter_list).variadic != 0;
}

namespace {

// The typedef named in the specifiers lends its derivations to the declarator.
void appendTypedef(Pass1& p, const DeclarationFrame& f) {
  DeclState& d = p.decl;
  const SymbolRecord& t = *f.typedef_symbol;
  if (t.descriptor_length == 0) return;
  const std::uint8_t first = t.descriptor[0];
  if (d.last_derivation == DV_Array && first == DV_Function) report_error(p, E4012);
  if (d.last_derivation == DV_Function && first == DV_Array) report_error(p, E4003);
  if (d.last_derivation == DV_Function && first == DV_Function) report_error(p, E4011);
  const std::size_t at = d.declarator.size();
  append_declarator(p, t.descriptor, t.descriptor_length);
  // The two declarations must not share a parameter list.
  for (std::size_t i = at; i < d.declarator.size(); i += entry_length(d.declarator[i]))
    if (d.declarator[i] == DV_Function)
      put_le16(&d.declarator[i + 1], copy_parameter_list(p, get_le16(&d.declarator[i + 1])));
  if (first == DV_Pointer) {
    std::uint8_t& q = d.declarator[at + 1];
    check_qualifier_combination(p, q & Q_Memory, d.memory, d.memory_reported);
    q = static_cast<std::uint8_t>(q | d.memory | f.typedef_qualifiers);
    d.memory = 0;
  }
  check_qualifier_combination(p, d.memory, d.typedef_memory, d.memory_reported);
  d.memory |= d.typedef_memory;
  d.typedef_memory = 0;
}

bool missingSubscript(Pass1& p) {
  const std::vector<std::uint8_t>& b = p.decl.declarator;
  std::uint8_t previous = DV_None;
  for (std::size_t i = 0; i < b.size(); i += entry_length(b[i])) {
    if (b[i] == DV_Array && previous == DV_Array && get_le16(&b[i + 1]) == 0) {
      report_error(p, E4014);
      return true;
    }
    previous = b[i];
  }
  return false;
}

bool pointsToFunction(const std::vector<std::uint8_t>& b) {
  return b.size() >= 5 && b[0] == DV_Pointer && b[2] == DV_Function;
}

}  // namespace

void finish_declarator(Pass1& p, bool type_name) {
  DeclState& d = p.decl;
  DeclarationFrame& f = current_frame(p);
  if (f.typedef_symbol) appendTypedef(p, f);
  if (d.memory_before_paren && pointsToFunction(d.declarator)) report_missing_paren(p);
  d.memory_before_paren = false;
  if (missingSubscript(p)) return;
  const bool isTypedef = f.storage == SC_Typedef;
  if (!d.declarator.empty() && d.declarator[0] == DV_Function && f.typedef_names_function &&
      p.lex.code == T_LeftBrace && !d.names.empty())
    report_error(p, E4040, {d.names.back().text});
  // A cast to void is no void object.
  const std::uint8_t last = last_entry(d.declarator.data(), d.declarator.size());
  if (!type_name && base_type_of_state(f.type_state).base_class == BC_Void && !isTypedef &&
      (last == DV_None || last == DV_Array)) {
    report_error(p, E4004);
    f.type_state = TS_Int;
  }
  // The own level's qualifiers: the memory ones pending, const from the specifiers.
  std::uint8_t own = static_cast<std::uint8_t>(d.memory | ((f.qualifiers & 0x200) ? Q_Const : 0));
  DeclaratorQualifiers q{d.declarator, own, d.variadic_function};
  if (isTypedef) apply_default_qualifiers(p, q);
  else check_memory_qualifiers(p, q);
  d.memory = static_cast<std::uint8_t>(own & Q_Memory);
  d.defaulted = q.defaulted;
  d.defaulted_first = q.defaulted_first;
  d.variadic_function = false;
}

}  // namespace yelta
