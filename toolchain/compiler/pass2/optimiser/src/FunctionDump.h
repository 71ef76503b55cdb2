// A readable dump of the function being compiled, for the tests: its blocks with their
// edges and dominators, each statement's tree (operators, classes, use counts, shared
// nodes by number), its destination chain, and the data-flow sets by name.
#pragma once

#include <string>

namespace yorva {

struct Pass2;

// Lines:
//   function nvars=N D=d rows=V/D/B
//   block b succ a c pred x dom {0 b} live_in {..} live_out {..} rd_in {..} rd_out {..}
//     sN: tree -> destinations
// A tree: a name "x:3/2" (class 3, two uses), a constant "#5:3/1", an operator
// "(add:3/1 left right)"; a destination "x:3.2" (class 3, two bytes); a node with more than one use is "<k>tree" where it first
// appears and "<k>" after. Definitions: "x?" the undetermined value, "x#k" the k-th.
std::string dump_function(Pass2& p);

}  // namespace yorva
