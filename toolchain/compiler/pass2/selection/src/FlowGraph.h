// The flow graph of a function: its basic blocks (table kind 2) and the edges between them
// (kind 3). An edge is on two lists, the predecessors of its target and the successors of
// its source, so a block keeps every predecessor and every successor however many there
// are; the first two successors also stand in the block itself. List heads and links hold
// edge numbers plus one, so 0 ends a list. The block order is the layout of the function.
#pragma once

#include <cstdint>

namespace yorva {

struct Pass2;

struct BlockRecord {
  std::uint16_t succ1;        // the first two successors, as block numbers plus one (0: none)
  std::uint16_t succ2;
  std::uint16_t preds;        // head of the predecessor edges
  std::uint16_t succs;        // head of the successor edges
  void* stmts;                // the statement list (its owner's record)
  std::uint16_t reached;
  std::uint16_t first_marker; // the block's start and end in the target instruction list
  std::uint16_t last_marker;
  std::uint16_t switch_target;
};

struct FlowEdge {
  std::uint16_t from;
  std::uint16_t to;
  std::uint16_t next_pred;  // the next edge into `to`
  std::uint16_t next_succ;  // the next edge out of `from`
};

struct BlockOrder {
  std::uint16_t* blocks = nullptr;
  std::uint16_t capacity = 0;
  std::uint16_t used = 0;
};

BlockRecord* block_record(Pass2& p, std::uint16_t block);
// An edge from block a to block b.
void add_flow_edge(Pass2& p, std::uint16_t a, std::uint16_t b);
// The edge behind a list link (a link is the edge number plus one, never 0).
FlowEdge* flow_edge(Pass2& p, std::uint16_t link);
// Room for n more entries in the block order, which grows by 256 entries at a time.
void reserve_block_order(Pass2& p, std::uint16_t n);

}  // namespace yorva
