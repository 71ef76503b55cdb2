/*
 * Edges and blocks refer to each other by number, and this code keeps both edge lists and the
 * growing layout array consistent.
 */
#include "FlowGraph.h"

#include "Diag.h"
#include "Pass2.h"
#include "Tables.h"

namespace yorva {

BlockRecord* block_record(Pass2& p, std::uint16_t block) { return table_item_as<BlockRecord>(p, TK_Blocks, block); }

FlowEdge* flow_edge(Pass2& p, std::uint16_t link) { return table_item_as<FlowEdge>(p, TK_FlowEdges, link - 1); }

void add_flow_edge(Pass2& p, std::uint16_t a, std::uint16_t b) {
  auto* edge = table_new_as<FlowEdge>(p, TK_FlowEdges);
  // The count after the insertion is the new edge's number plus one, which is the link form: the
  // first edge gets 1. Edges go in at the list heads, so the newest comes first.
  const std::uint16_t link = table_count(p, TK_FlowEdges);
  BlockRecord* from = block_record(p, a);
  BlockRecord* to = block_record(p, b);
  edge->from = a;
  edge->to = b;
  edge->next_pred = to->preds;
  to->preds = link;
  edge->next_succ = from->succs;
  from->succs = link;
  if (from->succ1 == 0) from->succ1 = static_cast<std::uint16_t>(b + 1);
  else if (from->succ2 == 0) from->succ2 = static_cast<std::uint16_t>(b + 1);
}

void reserve_block_order(Pass2& p, std::uint16_t n) {
  BlockOrder& order = p.tables.block_order;
  // Growth starts when the array would be exactly full: 250 used plus 6 at capacity 256 grows to
  // 512. The used count is left to the caller.
  while (!order.blocks || order.used + n >= order.capacity) {
    if (order.capacity + 256u > 0xFFFF) report_fatal(p, F1003);
    const std::size_t old = order.capacity * sizeof(std::uint16_t);
    order.blocks = static_cast<std::uint16_t*>(xrealloc(p, order.blocks, old + 256 * sizeof(std::uint16_t), old));
    order.capacity = static_cast<std::uint16_t>(order.capacity + 256);
  }
}

}  // namespace yorva
