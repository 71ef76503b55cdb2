#include "Semantics.h"

#include "Diag.h"
#include "Pass1.h"

namespace yelta {

void append_tree(Pass1&, TreeNode*) {}
void build_call(Pass1&) {}
void check_labels(Pass1&, int) {}
void check_missing_return(Pass1&) {}
void complete_operand_value(Pass1&, std::uint16_t) {}
void emit_label_node(Pass1&, std::uint16_t, int) {}
void error_production_action(Pass1&) {}
int expand_inline_calls(Pass1&) { return 1; }
void flush_pending_asm_statements(Pass1&) {}
int fold_constants(Pass1&, TreeNode*) { return 0; }
void generate_intermediate_code(Pass1&) {}
void grammar_action(Pass1&) {}
int lookup_symbol(Pass1&, std::string_view) { return 0; }
void number_variable(Pass1&) {}
void push_constant(Pass1&) {}
void push_identifier(Pass1&) {}
void push_string_literal(Pass1&) {}
void record_inline_candidate(Pass1&, SymbolRecord*) {}
void report_type_error(Pass1& p, ErrorMessage row, std::string_view text) { report_error(p, row, {text}); }
int returns_in_memory(Pass1&, const SymbolRecord*) { return 0; }
std::uint16_t semantic_stack_top(const Pass1& p) { return p.semantics.stack.top; }
void start_basic_block(Pass1&) {}
void start_function_flow(Pass1&) {}

}  // namespace yelta
