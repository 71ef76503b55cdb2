#include "IntermediateOptimiser.h"

#include "BranchConditions.h"
#include "ConstantPropagation.h"
#include "ConversionRewrites.h"
#include "DataFlow.h"
#include "DeadStatements.h"
#include "Diag.h"
#include "FlowCleanup.h"
#include "Identities.h"
#include "OptimiserSteps.h"
#include "Options.h"
#include "Pass2.h"

namespace yorva {

namespace {

// A walk repeated until it changes nothing; its changes are counted.
template <class Walk>
void repeatWalk(Pass2& p, unsigned& changes, Walk walk) {
  for (int n = walk(p); n != 0; n = walk(p)) {
    changes += static_cast<unsigned>(n);
    check_interrupt(p);
  }
}

void deadStatementsAfterBuild(Pass2& p) {
  build_dataflow(p);
  remove_dead_statements(p);
}

// One iteration of the main loop; returns the rewrites of the identity, conversion and
// width walks.
unsigned mainIteration(Pass2& p, bool og) {
  unsigned changes = 0;
  check_interrupt(p);
  ++p.dataflow.main_loop_iterations;
  recount_uses(p);
  repeatWalk(p, changes, identity_walk);
  build_dataflow(p);
  propagate_pointer_values(p);
  build_dataflow(p);
  ComputeDominators(p);
  if (og) propagate_constants(p);
  remove_dead_statements(p);
  remove_unreachable_blocks(p);
  if (p.options.marker_mode) narrow_byte_compares(p);
  reset_expression_keys(p);
  if (og) eliminate_common_subexpressions(p);
  deadStatementsAfterBuild(p);
  repeatWalk(p, changes, rewrite_conversions);
  repeatWalk(p, changes, narrow_operands);
  return changes;
}

void afterMainLoop(Pass2& p) {
  unsigned changes = 0;
  deadStatementsAfterBuild(p);
  build_dataflow(p);
  if ((p.options.table[O_Og].flags & OF_Given) || option_given(p, O_Om) || option_given(p, O_Ot)) {
    merge_join_statements(p);
    hoist_forks(p);
    eliminate_common_subexpressions(p);
  }
  remove_unreachable_blocks(p);
  if (p.options.marker_mode) straighten_flow(p);
  repeatWalk(p, changes, identity_walk);
  remove_unreachable_blocks(p);
  deadStatementsAfterBuild(p);
  if (p.options.marker_mode) straighten_flow(p);
  repeatWalk(p, changes, rewrite_conversions);
  repeatWalk(p, changes, narrow_operands);
  order_operands(p);
  remove_unreachable_blocks(p);
  deadStatementsAfterBuild(p);
  repeatWalk(p, changes, simplify_branch_conditions);
  build_dataflow(p);
  // Last, so that no rewrite meets the copies: they are for the allocation of registers.
  split_variable_webs(p);
}

}  // namespace

void drop_register_destinations(Pass2& p) {
  for (std::uint16_t b : p.dataflow.graph.order) {
    StatementItem* previous = nullptr;
    for (StatementItem* s = block_statements(p, b); s; s = s->next) {
      bool drop = false;
      if (is_walkable(s->tree)) {
        for (OperandValueRecord** at = &s->tree->value->next; *at; at = &(*at)->next) {
          if (!belongs_to(*at, s) || !(*at)->name || !is_register_name((*at)->name)) continue;
          *at = (*at)->next;
          drop = true;
          break;
        }
      }
      if (!drop) {
        previous = s;
        continue;
      }
      if (previous) previous->next = s->next;
      else set_block_statements(p, b, s->next);
    }
  }
}

void ir_optimize_function(Pass2& p) {
  // The function starts from empty sets, whatever ran before it. (Every later build empties
  // what it fills; the dominators stay to the end, for the dump.)
  p.dataflow.sets.clear();
  describe_block_graph(p);
  reset_expression_keys(p);
  drop_register_destinations(p);
  if (option_given(p, O_Od)) {
    deadStatementsAfterBuild(p);
    build_dataflow(p);
    return;
  }
  const bool og = option_given(p, O_Og);
  const bool repeat = option_given(p, O_Om) || option_given(p, O_Ot);
  while (mainIteration(p, og) != 0 && repeat) {
  }
  afterMainLoop(p);
}

}  // namespace yorva
