// The actions of the statement rules: each hands its point of the statement to the
// statement semantics. A statement head cut short by a syntax error still opens its
// statement, with an erroneous condition, so that its end finds the row it closes.
#include <string_view>

#include "Diag.h"
#include "GrammarRules.h"
#include "Pass1.h"
#include "SemanticStack.h"
#include "Semantics.h"
#include "Statements.h"
#include "Switches.h"

namespace yelta {

void statement_error_production_action(Pass1& p);

void stmt_label(Pass1& p) { label_statement(p); }
void stmt_goto(Pass1& p) { goto_statement(p); }
void stmt_if_condition(Pass1& p) { if_condition(p); }
void stmt_else(Pass1& p) { else_part(p); }
void stmt_if(Pass1& p) { end_if(p); }
// Closes through the same end_if as an if without else; end_if tells the two apart by
// else_or_default, which else_part set.
void stmt_if_else(Pass1& p) { end_if(p); }
void stmt_while_keyword(Pass1& p) { while_keyword(p); }
void stmt_while_condition(Pass1& p) { while_condition(p); }
void stmt_while(Pass1& p) { end_while(p); }
void stmt_do(Pass1& p) { do_keyword(p); }
void stmt_do_while_keyword(Pass1& p) { do_while_keyword(p); }
void stmt_do_while(Pass1& p) { end_do(p); }
void stmt_for_no_initial(Pass1& p) { for_initial(p, false); }
void stmt_for_initial(Pass1& p) { for_initial(p, true); }
void stmt_for_no_test(Pass1& p) { for_test(p, false); }
void stmt_for_test(Pass1& p) { for_test(p, true); }
void stmt_for_no_step(Pass1& p) { for_step(p, false); }
void stmt_for_step(Pass1& p) { for_step(p, true); }
void stmt_for_head(Pass1&) {}
void stmt_for(Pass1& p) { end_for(p); }
void stmt_break(Pass1& p) { break_statement(p); }
void stmt_continue(Pass1& p) { continue_statement(p); }
void stmt_return(Pass1& p) { return_statement(p, false); }
void stmt_return_value(Pass1& p) { return_statement(p, true); }
void stmt_switch_expression(Pass1& p) { switch_expression(p); }
void stmt_switch(Pass1& p) { end_switch(p); }
void stmt_case_label(Pass1& p) { case_label(p); }
void stmt_default_label(Pass1& p) { default_label(p); }
// The label actions have already opened the block and placed the label, so nothing is left to do
// once the labelled statement is complete.
void stmt_case(Pass1&) {}
void stmt_default(Pass1&) {}
void stmt_labeled(Pass1&) {}
void stmt_compound(Pass1&) {}
void stmt_empty(Pass1&) {}

// Recovers from a syntax error in a statement head. Every path has to use up the operand pushed
// here, either in the handler chosen or in the final pop, or the operand stack would stay one
// entry too high.
void statement_head_error_action(Pass1& p) {
  statement_error_production_action(p);
  const std::string_view rule = current_rule(p).text;
  // The constant 1 stands in for the condition that was never read. Being marked erroneous, it
  // keeps follow-on messages down: switch_expression, for one, skips its type checks and stores no
  // value, so end_switch builds no dispatch.
  push_int_constant(p, 1);
  mark_error(top_operand(p));
  // The rule text selects the handler by its beginning. The if and switch handlers push the row
  // that end_if and end_switch will later pop; without it those would close the row of an
  // enclosing statement.
  if (rule.starts_with("if_head")) return if_condition(p);
  if (rule.starts_with("while_head")) return while_condition(p);
  if (rule.starts_with("switch_head")) return switch_expression(p);
  if (rule.starts_with("for_step")) return for_step(p, true);
  if (rule.starts_with("iteration_statement")) return end_do(p);
  pop_operand(p);
}

}  // namespace yelta
