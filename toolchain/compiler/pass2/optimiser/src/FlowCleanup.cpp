#include "FlowCleanup.h"

#include <vector>

#include "FlowGraph.h"
#include "Labels.h"
#include "TreeEdits.h"

namespace yorva {

namespace {

std::vector<bool> reachableBlocks(Pass2& p) {
  std::vector<bool> reached(table_count(p, TK_Blocks), false);
  std::vector<std::uint16_t> stack{0};
  if (reached.empty()) return reached;
  reached[0] = true;
  while (!stack.empty()) {
    const std::uint16_t b = stack.back();
    stack.pop_back();
    for (std::uint16_t l = block_record(p, b)->succs; l; l = flow_edge(p, l)->next_succ) {
      const std::uint16_t to = flow_edge(p, l)->to;
      if (reached[to]) continue;
      reached[to] = true;
      stack.push_back(to);
    }
  }
  return reached;
}

}  // namespace

void remove_unreachable_blocks(Pass2& p) {
  const std::vector<bool> reached = reachableBlocks(p);
  for (std::uint16_t i = 0; i < block_count(p); ++i) {
    const std::uint16_t b = p.tables.block_order.blocks[i];
    if (reached[b] || b == p.trees.exit_block) continue;
    BlockRecord* r = block_record(p, b);
    while (r->succs) remove_flow_edge(p, b, flow_edge(p, r->succs)->to);
    r->preds = 0;
    r->succ1 = r->succ2 = 0;
    set_block_statements(p, b, nullptr);
  }
}

void straighten_flow(Pass2&) {}

}  // namespace yorva
