// The actions of expressions, statements and initializers: the grammar's rules call the
// semantic actions of their operators. The error productions report and recover, keeping
// the semantic stack balanced (they take the operands of their right side and leave one
// for an expression).
#include "ArithmeticOperators.h"
#include "Assignment.h"
#include "Calls.h"
#include "Casts.h"
#include "ConditionalOperator.h"
#include "Conditions.h"
#include "Declarations.h"
#include "Diag.h"
#include "Identifiers.h"
#include "GrammarRules.h"
#include "Lex.h"
#include "ObjectOperators.h"
#include "OperatorNodes.h"
#include "Parser.h"
#include "Pass1.h"
#include "SegmentOperands.h"
#include "SegmentPragmas.h"
#include "SemanticStack.h"
#include "Semantics.h"
#include "StringLiterals.h"
#include "SymbolRecord.h"
#include "SymbolTable.h"

namespace yelta {

void balance_rule_operands(Pass1& p, bool erroneous) {
  const GrammarRule& r = current_rule(p);
  cut_operands(p, operand_count(p) >= r.operands ? operand_count(p) - r.operands : 0);
  if (!r.yields_operand) return;
  if (erroneous) {
    push_int_constant(p, 1);
    return mark_error(top_operand(p));
  }
  // A phrase whose semantics are not built yet has no node: the operators around it stay
  // silent rather than compute with a made-up value.
  SemanticEntry e;
  e.flags = std::uint32_t{BT_Int} | EF_Error;
  push_operand(p, e);
}

void expr_identifier(Pass1& p) { push_identifier(p); }
void expr_constant(Pass1& p) { push_constant(p); }
void expr_parenthesized(Pass1&) {}
void expr_add(Pass1& p) { add_operands(p); }
void expr_subtract(Pass1& p) { subtract_operands(p); }
void expr_multiply(Pass1& p) { multiply_action(p); }
void expr_divide(Pass1& p) { divide_action(p, false); }
void expr_remainder(Pass1& p) { divide_action(p, true); }
void expr_bit_and(Pass1& p) { bit_and_action(p); }
void expr_bit_or(Pass1& p) { bit_or_action(p); }
void expr_bit_xor(Pass1& p) { xor_operands(p); }
void expr_shift_left(Pass1& p) { shift_operands(p, OP_ShiftLeft); }
void expr_shift_right(Pass1& p) { shift_operands(p, OP_ShiftRight); }
void expr_less(Pass1& p) { relational_operands(p, 0); }
void expr_greater(Pass1& p) { relational_operands(p, 1); }
void expr_less_equal(Pass1& p) { relational_operands(p, 2); }
void expr_greater_equal(Pass1& p) { relational_operands(p, 3); }
void expr_equal(Pass1& p) { relational_operands(p, 4); }
void expr_not_equal(Pass1& p) { relational_operands(p, 5); }
void expr_cast(Pass1& p) { cast_expression(p); }
void expr_sizeof_open(Pass1& p) { ++p.semantics.unevaluated_depth; }
void expr_sizeof_expression(Pass1& p) { sizeof_expression(p); }
void expr_sizeof_type(Pass1& p) { sizeof_expression(p); }
void expr_complement(Pass1& p) { complement_action(p); }
void expr_unary_plus(Pass1& p) { unary_plus_action(p); }
void expr_negate(Pass1& p) { negate_action(p); }
void expr_logical_not(Pass1& p) { logical_not_action(p); }
void expr_indirection(Pass1& p) { indirect_operand(p); }
void expr_address(Pass1& p) { address_of(p); }
void expr_member(Pass1& p) { member_of(p); }
void expr_call_open(Pass1& p) { open_argument_list(p); }
void expr_call(Pass1& p) { finish_call(p); }
void expr_first_argument(Pass1& p) { check_operand(p); }
void expr_next_argument(Pass1& p) { check_operand(p); }
void expr_pointer_member(Pass1& p) { member_through_pointer(p); }
void expr_subscript(Pass1& p) { subscript(p); }
void expr_pre_increment(Pass1& p) { pre_increment(p, false); }
void expr_pre_decrement(Pass1& p) { pre_increment(p, true); }
void expr_post_increment(Pass1& p) { post_increment(p, false); }
void expr_post_decrement(Pass1& p) { post_increment(p, true); }
void expr_assign(Pass1& p) { assign_action(p); }
void expr_compound_assign(Pass1& p) { compound_assign(p, rule_token(p, 2).subvalue); }
void stmt_expression(Pass1& p) { end_expression_statement(p); }
void expr_logical_and(Pass1& p) { logical_action(p, OP_LogicalAnd); }
void expr_logical_or(Pass1& p) { logical_action(p, OP_LogicalOr); }

void expr_first_string(Pass1& p) { begin_string_literal(p); }
void expr_next_string(Pass1& p) { continue_string_literal(p); }
void expr_string(Pass1& p) { push_string_literal(p); }
void expr_conditional_condition(Pass1& p) { conditional_condition(p); }
void expr_conditional_true(Pass1& p) { conditional_true_done(p); }
void expr_conditional(Pass1& p) { conditional_result(p); }

namespace {

void segmentBuiltin(Pass1& p, SegmentBuiltin which) {
  std::string name = rule_token(p, 3).text;
  if (!check_segment_builtin(p, which, name)) return balance_rule_operands(p, true);
  const GrammarRule& r = current_rule(p);
  cut_operands(p, operand_count(p) >= r.operands ? operand_count(p) - r.operands : 0);
  push_segment_operand(p, which, name);
}

}  // namespace

void expr_segsize(Pass1& p) { segmentBuiltin(p, SB_Size); }
void expr_segbase_near(Pass1& p) { segmentBuiltin(p, SB_BaseNear); }
void expr_segbase_far(Pass1& p) { segmentBuiltin(p, SB_BaseFar); }

// The left operand of "," is computed for its effects alone (a logical value for the
// stores of its right operand), and its increments happen before the right is read.
void expr_comma_left(Pass1& p) {
  const SemanticEntry& left = top_operand(p);
  if (!(left.flags & EF_Error) && is_logical_value(left.node) && p.semantics.flow.right_operand_code.count(left.node))
    logical_value(p);
  run_increments_before_right_operand(p, false);
}

// The value is the right operand's, no object any more: an array stands for its address
// (sizeof gives a pointer's size).
void expr_comma(Pass1& p) {
  SemanticEntry right = pop_operand(p);
  const SemanticEntry left = pop_operand(p);
  if (right.node && !(right.flags & EF_Error)) decay_designator(p, right);
  right.lvalue = 0;
  right.flags |= left.flags & (EF_SideEffect | EF_Error);
  push_operand(p, right);
}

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
  forget_abandoned_calls(p);
}

void conditional_error_action(Pass1& p) {
  conditional_abandoned(p);
  error_production_action(p);
}

void prefix_error_production_action(Pass1& p) {
  report_syntax_error(p);
  skipToSemicolon(p);
  balance_rule_operands(p);
}

void unclosed_call_error_action(Pass1& p) {
  report_syntax_error(p);
  abandon_call(p);
  push_int_constant(p, 1);
  mark_error(top_operand(p));
}

void argument_list_error_action(Pass1& p) { error_production_action(p); }

void statement_error_production_action(Pass1& p) {
  error_production_action(p);
  p.diag.syntax_reported = false;
}

}  // namespace yelta
