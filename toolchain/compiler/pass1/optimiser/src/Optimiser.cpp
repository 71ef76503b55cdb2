/*
 * Drives the optimiser passes over one function body in a fixed order. Under /Od only stored
 * constants are separated and dead assignments removed. Otherwise the main iteration runs once, or
 * until nothing changes under /Om or /Ot, and a closing sequence cleans up jumps, blocks and
 * trees. Passes share the sets and the changed flag in the optimiser state, so flow facts are
 * refreshed between groups of passes that rewrite statements and those that read the facts.
 */
#include "Optimiser.h"

#include "FlowFacts.h"
#include "Options.h"
#include "Pass1.h"
#include "Semantics.h"

namespace yelta {

namespace {

// The passes at joins and branches: /Og given on the command line, or /Om or /Ot.
bool branchPassesRun(const Pass1& p) {
  return (p.options.pragma_defaults[O_Og] & OF_Given) || option_given(p, O_Om) || option_given(p, O_Ot);
}

// One iteration of the main loop; whether a pass rewrote something.
bool mainIteration(Pass1& p) {
  OptimiserState& d = p.optimiser;
  d.changed = false;
  unsigned changes = 0;
  count_uses(p);
  changes += simplify_algebra(p);
  changes += propagate_pointer_copies(p);
  changes += propagate_temporaries(p);
  refresh_flow_facts(p);
  // Dominators are needed by optimise_loops, which also recomputes them itself whenever it inserts
  // a preheader.
  compute_dominator_sets(p);
  if (option_given(p, O_Og)) changes += propagate_constants(p);
  changes += remove_dead_assignments(p);
  changes += remove_unreachable_blocks(p);
  changes += narrow_compares(p, false);
  if (option_given(p, O_Ol)) changes += optimise_loops(p);
  clear_operand_cache(p);
  if (option_given(p, O_Og)) changes += eliminate_common_subexpressions(p);
  refresh_flow_facts(p);
  changes += remove_dead_assignments(p);
  changes += fold_conversions(p);
  changes += narrow_operations(p);
  // The flag is tested beside the count because some code, such as insert_preheader, reports its
  // change only through the flag.
  return d.changed || changes != 0;
}

}  // namespace

void optimise_function(Pass1& p) {
  FlowState& f = p.semantics.flow;
  if (f.layout.empty()) return;
  p.optimiser.sets.clear();
  clear_operand_cache(p);
  separate_stored_constants(p);
  if (option_given(p, O_Od)) {
    refresh_flow_facts(p);
    remove_dead_assignments(p);
    return;
  }
  const bool toFixedPoint = option_given(p, O_Om) || option_given(p, O_Ot);
  // The iteration stands first in the condition, so it runs once even without /Om or /Ot.
  while (mainIteration(p) && toFixedPoint) {
  }
  propagate_temporaries(p);
  refresh_flow_facts(p);
  remove_dead_assignments(p);
  refresh_flow_facts(p);
  if (branchPassesRun(p)) {
    merge_at_joins(p);
    hoist_at_branches(p);
    eliminate_common_subexpressions(p);
  }
  remove_unreachable_blocks(p);
  optimise_jumps(p);
  simplify_algebra(p);
  remove_unreachable_blocks(p);
  refresh_flow_facts(p);
  remove_dead_assignments(p);
  p.optimiser.sets.clear();
  optimise_jumps(p);
  fold_conversions(p);
  narrow_operations(p);
  order_operands(p);
  remove_unreachable_blocks(p);
  if (option_given(p, O_Ol)) {
    // Merging replaces entry tests by jumps and drops edges, so the jump rules and the removal of
    // unreachable blocks run again.
    merge_loop_tests(p);
    optimise_jumps(p);
    remove_unreachable_blocks(p);
  }
  refresh_flow_facts(p);
  remove_dead_assignments(p);
  narrow_compares(p, true);
  refresh_flow_facts(p);
}

}  // namespace yelta
