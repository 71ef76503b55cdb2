// The actions of expressions, statements and initializers, as far as the front end needs
// them: identifiers are looked up and marked as used, constants are pushed, and every other
// rule keeps the semantic stack balanced (it takes the operands of its right side and
// leaves one for an expression). The error productions report and recover.
#include "Declarations.h"
#include "Diag.h"
#include "GrammarRules.h"
#include "Lex.h"
#include "Parser.h"
#include "Pass1.h"
#include "SemanticStack.h"
#include "Semantics.h"
#include "SymbolRecord.h"
#include "SymbolTable.h"

namespace yelta {

void balance_rule_operands(Pass1& p, bool erroneous) {
  const GrammarRule& r = current_rule(p);
  cut_operands(p, operand_count(p) >= r.operands ? operand_count(p) - r.operands : 0);
  if (!r.yields_operand) return;
  Operand o;
  if (erroneous) {
    o = constant_one();
    o.flags |= OPF_Erroneous;
  }
  push_operand(p, o);
}

void expr_identifier(Pass1& p) {
  Operand o;
  if (lookup_symbol(p, rule_token(p, 1).text)) {
    SymbolRecord* s = p.symbols.current;
    s->referenced = 1;
    o.symbol = s;
    o.descriptor = s->descriptor;
    o.descriptor_length = s->descriptor_length;
  }
  push_operand(p, o);
}

void expr_constant(Pass1& p) {
  const ShiftedToken& t = rule_token(p, 1);
  Operand o;
  o.flags = OPF_Constant;
  o.value = t.int_value;
  o.floating = t.double_value;
  o.value_type = t.constant_type;
  push_operand(p, o);
}

#define PLACEHOLDER_ACTIONS \
  X(expr_add) \
  X(expr_address) \
  X(expr_assign) \
  X(expr_bit_and) \
  X(expr_bit_or) \
  X(expr_bit_xor) \
  X(expr_call) \
  X(expr_call_open) \
  X(expr_cast) \
  X(expr_comma) \
  X(expr_complement) \
  X(expr_compound_assign) \
  X(expr_conditional) \
  X(expr_divide) \
  X(expr_equal) \
  X(expr_first_argument) \
  X(expr_first_string) \
  X(expr_greater) \
  X(expr_greater_equal) \
  X(expr_indirection) \
  X(expr_less) \
  X(expr_less_equal) \
  X(expr_logical_and) \
  X(expr_logical_not) \
  X(expr_logical_or) \
  X(expr_member) \
  X(expr_multiply) \
  X(expr_negate) \
  X(expr_next_argument) \
  X(expr_next_string) \
  X(expr_not_equal) \
  X(expr_parenthesized) \
  X(expr_pointer_member) \
  X(expr_post_decrement) \
  X(expr_post_increment) \
  X(expr_pre_decrement) \
  X(expr_pre_increment) \
  X(expr_remainder) \
  X(expr_segbase_far) \
  X(expr_segbase_near) \
  X(expr_segsize) \
  X(expr_shift_left) \
  X(expr_shift_right) \
  X(expr_sizeof_expression) \
  X(expr_sizeof_type) \
  X(expr_string) \
  X(expr_subscript) \
  X(expr_subtract) \
  X(expr_unary_plus) \
  X(init_expression) \
  X(init_first_element) \
  X(init_list_close) \
  X(init_list_open) \
  X(init_next_element) \
  X(stmt_break) \
  X(stmt_case) \
  X(stmt_case_label) \
  X(stmt_compound) \
  X(stmt_continue) \
  X(stmt_default) \
  X(stmt_default_label) \
  X(stmt_do) \
  X(stmt_do_while) \
  X(stmt_else) \
  X(stmt_empty) \
  X(stmt_expression) \
  X(stmt_for) \
  X(stmt_for_head) \
  X(stmt_for_initial) \
  X(stmt_for_no_initial) \
  X(stmt_for_no_step) \
  X(stmt_for_no_test) \
  X(stmt_for_step) \
  X(stmt_for_test) \
  X(stmt_goto) \
  X(stmt_if) \
  X(stmt_if_condition) \
  X(stmt_if_else) \
  X(stmt_label) \
  X(stmt_labeled) \
  X(stmt_return) \
  X(stmt_return_value) \
  X(stmt_switch) \
  X(stmt_switch_expression) \
  X(stmt_while) \
  X(stmt_while_condition)

#define X(name) \
  void name(Pass1& p) { balance_rule_operands(p); }
PLACEHOLDER_ACTIONS
#undef X

namespace {

// Tokens up to the next ";" are passed over; at the end of the input the parse stops.
void skipToSemicolon(Pass1& p) {
  while (p.lex.code != T_Semicolon && p.lex.code != T_End) next_token(p);
  if (p.lex.code == T_End) stop_parse(p);
}

}  // namespace

void error_production_action(Pass1& p) {
  report_syntax_error(p);
  skipToSemicolon(p);
  balance_rule_operands(p, true);
}

void prefix_error_production_action(Pass1& p) {
  report_syntax_error(p);
  skipToSemicolon(p);
  balance_rule_operands(p);
}

void unclosed_call_error_action(Pass1& p) {
  report_syntax_error(p);
  balance_rule_operands(p, true);
}

void argument_list_error_action(Pass1& p) { error_production_action(p); }

void statement_error_production_action(Pass1& p) {
  error_production_action(p);
  p.diag.syntax_reported = false;
}

}  // namespace yelta
