#include "Identifiers.h"

#include <cstdio>
#include <cstring>

#include "Conditions.h"
#include "ConstObjects.h"
#include "Diag.h"
#include "Functions.h"
#include "Lex.h"
#include "ObjectOperators.h"
#include "Options.h"
#include "ParameterLists.h"
#include "Parser.h"
#include "Pass1.h"
#include "Pools.h"
#include "Pragma.h"
#include "SemanticStack.h"
#include "SymbolRecord.h"
#include "SymbolTable.h"
#include "TypeDescriptor.h"

namespace yelta {

static_assert(sizeof(VariableEntry) <= kVariableNameSize);

namespace {

// An undeclared name is declared at once, as an int or a function returning int, so that
// its later uses are not reported again.
SymbolRecord* declareImplicitly(Pass1& p, const std::string& name, bool function) {
  const std::uint8_t level = scope_level(p);
  std::uint8_t descriptor[3] = {};
  std::size_t length = 0;
  if (function) {
    open_parameter_list(p);
    descriptor[0] = DV_Function;
    put_le16(descriptor + 1, new_parameter_list(p, false));
    length = 3;
  }
  lookup_symbol(p, name);
  SymbolRecord** slot = p.symbols.slot;
  const std::uint16_t bucket = p.symbols.slot_bucket;
  SymbolRecord* s = new_symbol(p, level > 0);
  place_symbol_texts(p, *s, level == 0, name, {}, descriptor, length);
  set_base_class(*s, BC_Int);
  set_storage(*s, SC_Extern);
  set_scope_level(*s, level);
  s->internal_offset = kNoInternalName;
  s->line = last_shifted(p).line;
  p.symbols.slot = slot;
  p.symbols.slot_bucket = bucket;
  p.symbols.current = s;
  link_symbol(p);
  return s;
}

// A variable node that another variable was assigned from still holds that value while
// the cache names the node for its own variable too. A leaf is read where it is used, so
// after `t = x; x = y;` the leaf of x no longer holds t.
bool variableIsCurrent(Pass1& p, OperandNode* n) {
  const char* name = n->value->name;
  if (name && name[0] == '@') return true;
  if (value_base(*n->value) >= BT_Struct || !name) return false;
  SemanticEntry probe;
  probe.name = name;
  CacheEntry** const slot = p.semantics.cache.slot;
  ValueRecord* const value = p.semantics.current_value;
  const bool current = cache_find_variable(p, probe) == n;
  p.semantics.cache.slot = slot;
  p.semantics.current_value = value;
  return current;
}

// A cached node still holds the variable when its chain names it; the record found is
// the current value, and each record passed on the way marks the node evaluated.
bool takeCachedNode(Pass1& p, OperandNode* n, const SemanticEntry& e) {
  if (n->node_class == NC_Variable && n->value->name && std::strcmp(n->value->name, e.name) != 0 &&
      !variableIsCurrent(p, n))
    return false;
  for (ValueRecord* v = n->value; v; v = v->next) {
    if (v->kind == VK_Variable && v->name && std::strcmp(v->name, e.name) == 0) {
      ++n->uses;
      p.semantics.current_node = n;
      p.semantics.current_value = v;
      if (n->node_class == NC_Constant) n->op = 1;
      return true;
    }
    n->evaluated = 1;
  }
  return false;
}

}  // namespace

namespace {

// Under /Za a parameter keeps its written const (its prototype shows it), yet inside its
// function it is read and written as an ordinary variable, as it is without /Za.
void dropParameterConst(Pass1& p, SemanticEntry& e) {
  if (!option_given(p, O_Za) || internal_name(*e.symbol)[0] != 'a') return;
  e.flags &= ~EF_ReadOnly;
  if (!e.descriptor_length || e.descriptor[0] != DV_Pointer) {
    e.flags &= ~EF_Const;
    return;
  }
  if (!(e.descriptor[1] & Q_Const)) return;
  auto* copy = reinterpret_cast<std::uint8_t*>(string_space(p, e.descriptor_length));
  std::memcpy(copy, e.descriptor, e.descriptor_length);
  copy[1] = static_cast<std::uint8_t>(copy[1] & ~Q_Const);
  e.descriptor = copy;
}

}  // namespace

void push_variable(Pass1& p, SymbolRecord& s) {
  SemanticEntry e;
  load_symbol_operand(p, s, e);
  dropParameterConst(p, e);
  if (!p.semantics.unevaluated_depth) s.referenced = 1;
  const std::uint8_t b = entry_base(e);
  const bool aggregate = !e.descriptor_length && (b == BT_Struct || b == BT_Union);
  OperandNode* hit = cache_find_variable(p, e);
  if (aggregate || !hit || (e.flags & EF_Volatile) || !takeCachedNode(p, hit, e)) {
    cache_find_variable(p, e);
    find_variable_node(p, e);
  }
  e.node = p.semantics.current_node;
  e.value = p.semantics.current_value;
  push_operand(p, e);
  number_variable(p);
}

namespace {

std::uint8_t variableKind(Pass1& p, const SymbolRecord& s, const SemanticEntry& e) {
  if (scope_level_of(s) == 0 || storage_of(s) == SC_Extern) return VT_External;
  if (storage_of(s) == SC_Static) return VT_LocalStatic;
  const std::uint8_t b = entry_base(e);
  const bool arrayOrFunction = e.descriptor_length && (e.descriptor[0] == DV_Array || e.descriptor[0] == DV_Function);
  const bool wide = !e.descriptor_length && (b == BT_Double || b == BT_Struct || b == BT_Union);
  if ((e.flags & EF_Volatile) || arrayOrFunction || wide || entry_size(p, e) > 4) return VT_InMemory;
  return storage_of(s) == SC_Register ? VT_Register : VT_Automatic;
}

}  // namespace

VariableEntry* variable_entry(Pass1& p, std::uint16_t number) {
  return compiler::pool_item_as<VariableEntry>(p.pools.pools, PK_Variables, number - 1);
}

std::uint16_t variable_number(Pass1& p, const char* name, std::uint16_t size, std::uint8_t kind) {
  const std::uint16_t count = p.pools.pools.pool_count(PK_Variables);
  for (std::uint16_t i = 1; i <= count; ++i)
    if (std::strcmp(variable_entry(p, i)->name, name) == 0) return i;
  VariableEntry* v = compiler::pool_new_as<VariableEntry>(p.pools.pools, PK_Variables);
  v->name = name;
  v->kind = kind;
  v->size = size;
  return static_cast<std::uint16_t>(count + 1);
}

void number_variable(Pass1& p) {
  const SemanticEntry& e = top_operand(p);
  ValueRecord* v = p.semantics.current_value;
  if (!v || !e.name || !e.symbol) return;
  v->variable = variable_number(p, e.name, entry_size(p, e), variableKind(p, *e.symbol, e));
}

const char* new_temporary_name(Pass1& p) {
  SemanticState& s = p.semantics;
  if (s.temporary_counter > 0xFFFF) report_fatal(p, F1003);
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "@T%u", static_cast<unsigned>(s.temporary_counter++));
  const std::size_t n = std::strlen(buffer) + 1;
  char* name = string_space(p, n);
  std::memcpy(name, buffer, n);
  return name;
}

namespace {

// A function of category 1 runs with interrupts held off: it may not name interrupt or
// software-interrupt functions.
bool inCategoryOneHandler(const Pass1& p) {
  const SymbolRecord* f = p.functions.symbol;
  return f && (f->pragma_kind == PA_Interrupt || f->pragma_kind == PA_Swi) && (f->placement >> 16) == 1;
}

void checkInterruptFunctionUse(Pass1& p, const SymbolRecord& s) {
  if (!is_function(s)) return;
  if (s.pragma_kind == PA_Interrupt) {
    report_warning(p, W8022, {s.name});
    if (inCategoryOneHandler(p)) report_error(p, E4057, {s.name, p.functions.symbol->name});
  } else if (s.pragma_kind == PA_Swi && inCategoryOneHandler(p)) {
    report_error(p, E4058, {s.name, p.functions.symbol->name});
  }
}

}  // namespace

void push_identifier(Pass1& p) {
  const ShiftedToken& t = rule_token(p, 1);
  const bool called = p.lex.code == T_LeftParen;
  SymbolRecord* s = lookup_symbol(p, t.text) ? p.symbols.current : nullptr;
  if (!s) {
    if (!called) report_error(p, E5002, {t.text});
    else if (t.code != T_InterruptControl) report_warning(p, W5031, {t.text});
    s = declareImplicitly(p, t.text, called);
  }
  checkInterruptFunctionUse(p, *s);
  if (is_function(*s)) note_function_name(p, *s, called);
  if (is_enumeration_constant(*s)) {
    s->referenced = 1;
    return push_int_constant(p, static_cast<std::uint32_t>(static_cast<std::int32_t>(s->value)));
  }
  if (fold_const_variable(p, *s)) return;
  run_pending_increment_of(p, *s);
  push_variable(p, *s);
}

void push_constant(Pass1& p) {
  const ShiftedToken& t = rule_token(p, 1);
  const auto base = static_cast<std::uint8_t>(t.constant_type);
  SemanticEntry e;
  e.flags = base | ((base == BT_UnsignedInt || base == BT_UnsignedLong) ? EF_Unsigned : 0u);
  std::uint32_t low = t.int_value, high = 0;
  if (base == BT_Float) std::memcpy(&low, &t.float_value, 4);
  if (base == BT_Double) {
    std::uint64_t bits;
    std::memcpy(&bits, &t.double_value, 8);
    low = static_cast<std::uint32_t>(bits);
    high = static_cast<std::uint32_t>(bits >> 32);
  }
  find_constant_node(p, low, high, base, e);
  e.node = p.semantics.current_node;
  e.value = p.semantics.current_value;
  e.node->op = 0;
  push_operand(p, e);
}

void end_expression_statement(Pass1& p) {
  if (operand_count(p) == 1) run_pending_increments(p);
  const SemanticEntry e = top_operand(p);
  OperandNode* n = e.node;
  const bool effectNode = n && (n->node_class >= NC_Control ||
                                (n->node_class == NC_Operator && n->op >= OP_Argument && n->op <= OP_BranchLast));
  if (!(e.flags & EF_Error) && !effectNode) {
    const std::uint16_t line = last_shifted(p).line;
    if (!(e.flags & EF_SideEffect)) report_warning_at_saved_line(p, W5027, line);
    else if (e.flags & EF_ValueUsed) report_warning_at_saved_line(p, W5026, line);
  }
  // "a && (x = b);": the store in the right operand happens only when a lets it.
  if (!(e.flags & EF_Error) && is_logical_value(n) && p.semantics.flow.right_operand_code.count(n)) logical_value(p);
  pop_operand(p);
  SemanticState& s = p.semantics;
  s.current_node = n;
  p.diag.syntax_reported = false;
  // A sizeof that a syntax error cut short leaves its depth open.
  s.unevaluated_depth = 0;
  s.cache.indirect_match = false;
  s.side_effect_seen = false;
  s.calls.clear();
  s.argument_bytes = 0;
  s.saved_values.clear();
  s.store_conflict = false;
}

}  // namespace yelta
