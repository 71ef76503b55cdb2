/*
 * Resets the per-function state kept in SemanticState and forwards small requests to the modules
 * that do the work. Calling start_function_flow opens each function's flow, and the statement code
 * then builds its blocks and labels on it.
 */
#include "Semantics.h"

#include "Calls.h"
#include "Diag.h"
#include "Pass1.h"
#include "Pools.h"

namespace yelta {

void build_call(Pass1&) {}
void check_missing_return(Pass1&) {}
void complete_operand_value(Pass1&, std::uint16_t) {}
void emit_label_node(Pass1&, std::uint16_t, int) {}
void flush_pending_asm_statements(Pass1&) {}
void report_type_error(Pass1& p, ErrorMessage row, std::string_view text) { report_error(p, row, {text}); }
int returns_in_memory(Pass1& p, const SymbolRecord* symbol) {
  SemanticEntry e;
  load_symbol_operand(p, *const_cast<SymbolRecord*>(symbol), e);
  return returns_in_memory(p, entry_base(e), e.descriptor, e.descriptor_length);
}
std::uint16_t semantic_stack_top(const Pass1& p) { return static_cast<std::uint16_t>(p.semantics.stack.entries.size()); }
void start_basic_block(Pass1& p) { clear_operand_cache(p); }

void start_function_flow(Pass1& p) {
  SemanticState& s = p.semantics;
  const std::uint16_t labels = s.flow.label_counter;  // label names never repeat in a file
  s.flow = FlowState{};
  s.flow.label_counter = labels;
  // The variable pool is emptied together with the name index and its covered count: the index
  // maps names to numbers in that pool, so an index left over would give the new function stale
  // numbers.
  p.pools.pools.set_pool_count(PK_Variables, 0);
  s.variable_index.clear();
  s.variables_indexed = 0;
  s.chain_node = nullptr;
  start_block(p);
  s.flow.return_label = new_label(p);
}

}  // namespace yelta
