// The data-flow problems that both passes' optimisers solve over a function's blocks, on
// the bit rows of FlowSets: live variables (backwards), reaching definitions (forwards)
// and dominators. The pass describes its flow graph once per solve as a BlockGraph; rows
// are indexed by block number, sweeps follow the layout order.
#pragma once

#include <cstdint>
#include <vector>

#include "compiler/FlowSets.h"

namespace compiler {

struct BlockGraph {
  std::vector<std::uint16_t> order;                      // the layout order
  std::vector<std::vector<std::uint16_t>> successors;    // by block number
  std::vector<std::vector<std::uint16_t>> predecessors;
};

// live_out := live_out united with live_in of every successor; live_in := live_use united
// with (live_out minus live_def); reverse layout order, to a fixed point.
void solve_liveness(FlowSets& sets, const BlockGraph& graph);
// rd_in := rd_in united with rd_out of every predecessor; rd_out := rd_gen united with
// (rd_in minus rd_kill); layout order, to a fixed point.
void solve_reaching(FlowSets& sets, const BlockGraph& graph);
// The entry (block 0) dominates itself only; every other block the intersection of its
// predecessors' sets and itself, to a fixed point. The working set ends cleared.
void compute_dominators(FlowSets& sets, const BlockGraph& graph);

}  // namespace compiler
