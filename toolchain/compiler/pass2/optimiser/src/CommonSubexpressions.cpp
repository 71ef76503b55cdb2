// Global common subexpressions by available expressions: an expression that every path to
// a block has computed, with nothing it reads changed since, is read from the "@T"
// temporary that those computations also assign. A call or a store through a pointer
// changes every external variable and every local whose address is taken.
#include <vector>

#include "Expressions.h"
#include "OptimiserSteps.h"
#include "Pass2.h"

namespace yorva {

void reset_expression_keys(Pass2& p) { p.dataflow.keys.reset(); }

void eliminate_common_subexpressions(Pass2& p) {
  if (keeps_expressions_in_place(p)) return;
  DataFlowState& d = p.dataflow;
  d.keys.reset();
  ExpressionKeyer keyer(d.keys);
  ExpressionCollection c;
  collect_expressions(p, keyer, c);
  if (c.count == 0) return;
  size_expression_sets(p, c);
  compiler::apply_expression_events(d.sets, c.events, d.nvars);
  compiler::solve_available(d.sets, d.graph, false);
  const std::vector<bool> repeat = compiler::available_repeats(d.sets, c.events, d.nvars);
  std::vector<bool> needed(c.count + 1u);
  for (std::size_t i = 0; i < repeat.size(); ++i)
    if (repeat[i]) needed[c.events[i].expression] = true;
  bool changed = false;
  for (std::size_t i = 0; i < c.events.size(); ++i) {
    const compiler::ExpressionEvent& e = c.events[i];
    if (e.kind != compiler::EE_Computed || !e.candidate || !needed[e.expression]) continue;
    compiler::ExpressionKey& key = d.keys.by_number(e.expression);
    OperandTreeNode* n = c.sites[i].node;
    if (!key.temporary) key.temporary = new_temporary_for(p, n);
    if (repeat[i]) make_temporary_leaf(p, n, key.temporary);
    else store_in_temporary(p, e.block, c.sites[i].statement, n, key.temporary);
    changed = true;
  }
  if (changed) build_dataflow(p);
}

}  // namespace yorva
