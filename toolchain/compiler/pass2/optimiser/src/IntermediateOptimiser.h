// The intermediate-level optimiser of a function, run at its ENDFN before code selection:
// the passes in their fixed order, the switches that enable each, and the change count that
// decides whether the main loop runs again. Under /Od only dead statements go (in their
// /Od form) and the data-flow sets are built for code selection.
#pragma once

namespace yorva {

struct Pass2;

void ir_optimize_function(Pass2& p);
// The statements whose first destination (after the root's own) is an "@R" register made
// by them: the register's readers hold the tree, so the statement itself goes.
void drop_register_destinations(Pass2& p);

}  // namespace yorva
