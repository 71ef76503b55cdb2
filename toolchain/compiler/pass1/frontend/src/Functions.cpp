// Function declarators and definitions: parameter lists (prototypes, identifier lists,
// empty parentheses), the start of a definition, old-style parameter declarations, and the
// blocks of a body with their scope levels.
#include "Functions.h"
#include "Statements.h"

#include <algorithm>
#include <string>

#include "Declarations.h"
#include "Diag.h"
#include "GrammarRules.h"
#include "IntermediateWriter.h"
#include "Optimiser.h"
#include "ParameterLists.h"
#include "Parser.h"
#include "Pass1.h"
#include "Pools.h"
#include "PragmaOptimization.h"
#include "Prototypes.h"
#include "SemanticStack.h"
#include "Semantics.h"
#include "SymbolRecord.h"
#include "SymbolTable.h"
#include "TypeDescriptor.h"

namespace yelta {

namespace {

constexpr std::uint8_t kDeepestLevel = 31;

void closeParameterList(Pass1& p, bool with_parameters, bool identifiers) {
  const std::uint16_t index = new_parameter_list(p, with_parameters);
  take_declarator_back(p);
  add_function_derivation(p, index);
  p.decl.identifier_list = identifiers;
}

bool hasParameterNamed(const std::vector<SymbolRecord*>& list, std::string_view name) {
  return !name.empty() && std::any_of(list.begin(), list.end(), [&](const SymbolRecord* s) { return s->name == name; });
}

// A parameter symbol from the top frame and the declarator buffer: never entered in the
// table while its list is only declared.
SymbolRecord* makeParameter(Pass1& p, const std::string& name) {
  DeclState& d = p.decl;
  DeclarationFrame& f = current_frame(p);
  if (f.storage != SC_None && f.storage != SC_Register) {
    if (name.empty()) report_error(p, E5040);
    else report_error(p, E5039, {name});
    f.storage = SC_None;
  }
  // A function parameter is a pointer to it; an array parameter a pointer to its elements.
  std::vector<std::uint8_t>& b = d.declarator;
  if (!b.empty() && b[0] == DV_Function) {
    if (name.empty()) report_warning(p, W5001);
    else report_warning(p, W5000, {name});
    b.insert(b.begin(), {DV_Pointer, 0});
  } else if (!b.empty() && b[0] == DV_Array) {
    b.erase(b.begin(), b.begin() + 3);
    b.insert(b.begin(), {DV_Pointer, 0});
  }
  SymbolRecord* s = new_symbol(p, false);
  place_symbol_texts(p, *s, true, name, {}, b.data(), b.size());
  s->line = current_line(p);
  const bool nearWritten = (d.memory & Q_Near) != 0;
  finish_symbol_record(p, *s, f.storage);
  set_scope_level(*s, 1);
  const std::uint8_t c = base_class_of(*s);
  if ((c == BC_Struct || c == BC_Union) && tag_record(p, s->tag).size == 0 && tag_record(p, s->tag).symbol)
    report_warning(p, W4024, {tag_record(p, s->tag).symbol->name + 1});
  make_own_level_near(p, *s, nearWritten, true);
  return s;
}

void appendParameter(Pass1& p, std::vector<SymbolRecord*>& list, SymbolRecord* s) {
  if (hasParameterNamed(list, s->name)) report_error(p, E4005, {s->name});
  else list.push_back(s);
}

}  // namespace

std::uint8_t scope_level(const Pass1& p) { return static_cast<std::uint8_t>(p.symbols.level_marks.size()); }

// ---- Parameter lists ----

void fn_open_parameter_list(Pass1& p) {
  // The list's first token is read already. A typedef name there is the first parameter's
  // type, and the lexer marked the type given (it takes one only while none is): that
  // mark belongs to the list, not to the declarator put aside, which would bring it back
  // after ")" and keep the body's first casts to typedef names from being types.
  const bool typedefFirst = p.lex.code == T_TypeSpecifier && p.lex.subvalue == 12;
  if (typedefFirst) p.decl.type_given = false;
  put_declarator_aside(p);
  if (typedefFirst) p.decl.type_given = true;
  open_parameter_list(p);
}

void fn_empty_parameter_list(Pass1& p) { closeParameterList(p, false, false); }
void fn_prototype_list(Pass1& p) { closeParameterList(p, true, false); }
void fn_identifier_list(Pass1& p) { closeParameterList(p, false, true); }
void fn_variadic(Pass1& p) { current_parameter_list(p).variadic = true; }
void fn_first_parameter(Pass1&) {}
void fn_next_parameter(Pass1&) {}

void fn_parameter(Pass1& p) {
  DeclState& d = p.decl;
  const bool named = d.names.size() > current_frame(p).names_depth;
  // An unnamed parameter is a type name: a lone "void" is no void object.
  finish_declarator(p, !named);
  const std::string name = named ? pop_declarator_name(p).text : std::string();
  appendParameter(p, current_parameter_list(p).parameters, makeParameter(p, name));
  d.declarator.clear();
  d.last_derivation = DV_None;
  d.memory = 0;
  d.type_given = false;
  pop_frame(p);
}

void fn_first_identifier(Pass1& p) { current_parameter_list(p).identifiers.push_back(rule_token(p, 1).text); }

void fn_next_identifier(Pass1& p) {
  std::vector<std::string>& ids = current_parameter_list(p).identifiers;
  const std::string& name = rule_token(p, 3).text;
  if (std::find(ids.begin(), ids.end(), name) != ids.end()) report_error(p, E4005, {name});
  else ids.push_back(name);
}

// ---- Definitions ----

void start_function_definition(Pass1& p) {
  DeclState& d = p.decl;
  FunctionState& fn = p.functions;
  if (d.names.empty()) internal_error(p);
  if (d.declarator.empty() || d.declarator[0] != DV_Function) {
    report_error(p, E5001, {d.names.back().text});
    return stop_parse(p);
  }
  const std::uint16_t list = get_le16(&d.declarator[1]);
  std::vector<std::string> identifiers = d.identifier_list ? p.parameter_lists.last_identifiers : std::vector<std::string>();
  // The definition's own parameters: the comparison with a declaration may lend the
  // declaration's list to the record.
  std::vector<SymbolRecord*> parameters;
  for (SymbolRecord* a = parameter_list_record(p, list).parameters; a; a = a->next) parameters.push_back(a);
  finish_declarator(p);
  if (current_frame(p).storage == SC_Extern) current_frame(p).storage = SC_None;
  p.parameter_lists.comparing_definition = true;
  SymbolRecord* s = declare_identifier(p);
  p.parameter_lists.comparing_definition = false;
  d.declarator.clear();
  d.last_derivation = DV_None;
  d.identifier_list = false;
  if (!s) return;
  if (s->marks & SM_HasBody) report_error(p, E4030, {s->name});
  s->marks |= SM_HasBody;
  fn = FunctionState{};
  fn.symbol = s;
  fn.parameter_list = list;
  fn.in_header = true;
  fn.identifiers = std::move(identifiers);
  fn.parameters = std::move(parameters);
  if (s->pragma_kind != PA_Inline) s->segment = function_segment(p, *s);
  if (s->segment) s->segment->holds_code = true;
  optimization_enter_function(p);
  open_scope(p);
  start_function_flow(p);
  writer_function_begins(p);
  if (option_given(p, O_CT)) start_function_node(p, get_le16(s->descriptor + 1), internal_name(*s));
  if (std::string_view(internal_name(*s)) == "_main") {
    if (s->attributes & SA_Noreg) report_warning(p, W4021);
    s->attributes |= SA_Noreg;
  }
}

// A declaration between the declarator of a definition and its "{" declares parameters.
SymbolRecord* declare_old_style_parameter(Pass1& p) {
  FunctionState& fn = p.functions;
  const DeclaratorName n = pop_declarator_name(p);
  const bool listed = std::find(fn.identifiers.begin(), fn.identifiers.end(), n.text) != fn.identifiers.end();
  if (!listed) {
    if (hasParameterNamed(fn.parameters, n.text)) report_error(p, E4007, {n.text});
    else report_error(p, E4008, {n.text});
    return nullptr;
  }
  SymbolRecord* s = makeParameter(p, n.text);
  appendParameter(p, fn.declared, s);
  return s;
}

namespace {

bool returnsInMemory(const SymbolRecord& f) {
  const std::uint8_t c = base_class_of(f);
  return last_entry(f.descriptor, f.descriptor_length) == DV_Function &&
         (c == BC_Double || c == BC_Struct || c == BC_Union);
}

bool structureByValue(const SymbolRecord& a) {
  const std::uint8_t c = base_class_of(a);
  return (c == BC_Struct || c == BC_Union) && a.descriptor_length == 0;
}

// The parameters in their passing order: those that fit the 4-byte register area first,
// then the stack ones; the register area's size is recorded on the function.
std::vector<SymbolRecord*> passingOrder(Pass1& p, SymbolRecord& f, const std::vector<SymbolRecord*>& declared) {
  if (f.attributes & SA_Noreg) {
    f.register_area = 0;
    return declared;
  }
  std::vector<SymbolRecord*> registers, stack;
  unsigned r = returnsInMemory(f) ? 2 : 0;
  for (SymbolRecord* a : declared) {
    bool fits = false;
    const unsigned size = structureByValue(*a) ? 0 : symbol_size(p, *a);
    if (structureByValue(*a)) {
      fits = false;  // a structure goes on the stack
    } else if (size == 1 && r <= 3) {
      fits = true, r += 1;
    } else if (size == 2 && r == 1) {
      fits = true, r += 3;
    } else if (!(r & 1) && r + size <= 4) {
      fits = true, r += size;
    }
    if (fits) a->attributes |= SA_RegisterArgument;
    (fits ? registers : stack).push_back(a);
  }
  f.register_area = static_cast<std::uint16_t>((r + 1) & ~1u);
  registers.insert(registers.end(), stack.begin(), stack.end());
  return registers;
}

// Each parameter gets its offset and its name "a<name>$<offset> <number>" and is entered
// at level 1.
void allocateParameters(Pass1& p, SymbolRecord& f, const std::vector<SymbolRecord*>& declared) {
  if (declared.size() == 1 && is_lone_void(declared[0])) return;
  const bool noreg = (f.attributes & SA_Noreg) != 0;
  unsigned offset = returnsInMemory(f) ? 2 : 0;
  const std::vector<SymbolRecord*> order = passingOrder(p, f, declared);
  for (std::size_t i = 0; i < order.size(); ++i) {
    SymbolRecord* a = order[i];
    if (!a->name || !*a->name) {
      if (a->descriptor_length || base_class_of(*a) != BC_Void || order.size() > 1) report_error(p, E4021);
      return;
    }
    const unsigned size = symbol_size(p, *a);
    if (!(size == 1 && !structureByValue(*a) && offset <= 3 && !noreg)) offset = (offset + 1) & ~1u;
    const std::size_t number = static_cast<std::size_t>(std::find(declared.begin(), declared.end(), a) - declared.begin()) + 1;
    std::string internal(1, 'a');
    internal.append(a->name).append(1, '$').append(std::to_string(offset)).append(1, ' ').append(std::to_string(number));
    SymbolRecord* entered = new_symbol(p, true);
    *entered = *a;
    entered->next = nullptr;
    place_symbol_texts(p, *entered, false, a->name, internal, a->descriptor, a->descriptor_length);
    entered->member_offset = static_cast<std::uint16_t>(offset);
    entered->block = 1;
    offset += size;
    lookup_symbol(p, entered->name);
    p.symbols.current = entered;
    link_symbol(p);
  }
}

// The end of the header: the parameters in their list's order (for an identifier list, an
// undeclared identifier is an int) are allocated and entered.
void enterParameters(Pass1& p) {
  FunctionState& fn = p.functions;
  std::vector<SymbolRecord*> order = fn.parameters;
  for (const std::string& name : fn.identifiers) {
    auto it = std::find_if(fn.declared.begin(), fn.declared.end(), [&](const SymbolRecord* s) { return s->name == name; });
    if (it != fn.declared.end()) {
      order.push_back(*it);
      continue;
    }
    push_default_specifiers(p);
    order.push_back(makeParameter(p, name));
    pop_frame(p);
  }
  ParameterListRecord& record = parameter_list_record(p, fn.parameter_list);
  record.kind = PL_Defined;
  // The function's own record (an earlier declaration's) takes the definition's parameters.
  ParameterListRecord& own = parameter_list_record(p, get_le16(fn.symbol->descriptor + 1));
  own.kind = PL_Defined;
  if (!fn.parameters.empty()) {
    own.parameters = own.defined_parameters = record.parameters;
  } else if (!fn.identifiers.empty()) {
    // An identifier list settles only the list as defined, in the list's order.
    for (std::size_t i = 0; i < order.size(); ++i) order[i]->next = i + 1 < order.size() ? order[i + 1] : nullptr;
    own.defined_parameters = order.empty() ? nullptr : order[0];
  }
  allocateParameters(p, *fn.symbol, order);
  fn.in_header = false;
  fn.stack_check = option_given(p, O_ST);
  if (option_given(p, O_Zg)) write_prototype(p, *fn.symbol);
}

void endFunction(Pass1& p) {
  end_function_body(p);
  writer_body_ends(p);
  append_function_return(p);
  close_scope(p);
  check_labels(p, 1);
  // A body kept for expansion is compiled now, but its code waits for the end of the unit.
  const bool held = keep_inline_body(p);
  optimise_function(p);
  generate_function_code(p);
  if (held) hold_function_block(p, write_function_block);
  else write_function_block(p);
  optimization_leave_function(p);
  reset_tree_pools(p);
  p.functions = FunctionState{};
  p.decl.frame_size = 0;
}

}  // namespace

void fn_block_open(Pass1& p) {
  FunctionState& fn = p.functions;
  if (fn.in_header) {
    enterParameters(p);
    // Block 1 is the parameters' level, 2 the body.
    fn.block_number = fn.next_block = 2;
    writer_block_opens(p, 2);
    return;
  }
  if (scope_level(p) >= kDeepestLevel) report_fatal(p, F4002);
  fn.enclosing_blocks.push_back(fn.block_number);
  fn.block_number = ++fn.next_block;
  open_scope(p);
  writer_block_opens(p, fn.block_number);
}

void fn_block_close(Pass1& p) {
  FunctionState& fn = p.functions;
  if (fn.enclosing_blocks.empty()) return endFunction(p);
  close_scope(p);
  writer_block_closes(p, fn.block_number);
  fn.block_number = fn.enclosing_blocks.back();
  fn.enclosing_blocks.pop_back();
}

// ---- __asm, __EI and __DI ----

void fn_asm_string(Pass1& p) { p.writer.asm_strings.push_back(last_shifted(p).text); }

void fn_file_asm(Pass1& p) {
  p.lex.raw_string = false;
  writer_asm_statement(p, p.writer.asm_strings);
  p.writer.asm_strings.clear();
}

void fn_asm_statement(Pass1& p) {
  p.lex.raw_string = false;
  writer_asm_statement(p, p.writer.asm_strings);
  p.writer.asm_strings.clear();
}
void fn_interrupt_name(Pass1&) {}
void fn_interrupt_call(Pass1& p) { balance_rule_operands(p); }

}  // namespace yelta
