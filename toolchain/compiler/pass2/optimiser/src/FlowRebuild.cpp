// The blocks of the target list cut afresh: every instruction that ends straight-line flow
// (a branch, a call, a return, a named label) closes a block between two empty marker
// records, and the edges follow the branches' label names. Blocks that neither the entry,
// a public label nor a switch table's "_$S" label reaches lose their instructions; their
// line records and stasm lines stay.
#include <cstring>

#include "FlowGraph.h"
#include "FlowPasses.h"
#include "Pass2.h"

namespace yorva {

namespace {

// Cuts the list while it is walked: `current` is the block whose instructions are being passed.
// Its first marker is already set, and its last marker is filled in only when `close` ends it, so
// whoever stops the walk must end the final block by hand.
struct Builder {
  Pass2& p;
  std::uint16_t current = 0;

  // With `inLayout` false the block gets a number but no place in the order. That serves a label
  // named by a branch before it is met: `namedLabel` appends the block once the walk reaches the
  // label.
  std::uint16_t newBlock(bool inLayout) {
    table_new(p, TK_Blocks);
    const auto b = static_cast<std::uint16_t>(table_count(p, TK_Blocks) - 1);
    if (inLayout) appendToLayout(b);
    return b;
  }
  void appendToLayout(std::uint16_t b) {
    reserve_block_order(p, 1);
    p.tables.block_order.blocks[p.tables.block_order.used++] = b;
  }
  TargetInsn* marker() { return insn_at(p, insn_new_empty(p)); }

  // Ends the current block with a marker after `at` (or before it) and starts the next
  // block's marker after that one.
  void close(TargetInsn* at, bool before, std::uint16_t next) {
    // For records X, at, Y the list becomes X, at, end, start, Y, or X, end, start, at, Y when
    // `before` is set. The start marker is hung on the end marker, so nothing lies between two
    // neighbouring blocks.
    TargetInsn* end = marker();
    if (before) insn_insert_before(p, at, end->self);
    else insn_insert_after(p, at, end->self);
    block_record(p, current)->last_marker = end->self;
    block_record(p, current)->stmts = nullptr;
    TargetInsn* start = marker();
    insn_insert_after(p, end, start->self);
    block_record(p, next)->first_marker = start->self;
    current = next;
  }

  std::uint16_t labelBlock(const char* name) {
    auto [it, fresh] = p.target_passes.flow.labels.try_emplace(name);
    if (fresh) it->second.block = newBlock(false);
    return it->second.block;
  }

  void branch(TargetInsn* r) {
    // Taken before `close`, which moves `current` on to the next block; the edges must leave the
    // block that holds the branch.
    const std::uint16_t from = current;
    const std::uint16_t next = newBlock(true);
    close(r, false, next);
    if (op_is_conditional(r->opcode)) add_flow_edge(p, from, next);
    if (kind_of(r->op1) == OK_Named && insn_name_of(r)) {
      add_flow_edge(p, from, labelBlock(insn_name_of(r)));
      p.target_passes.flow.labels[insn_name_of(r)].referenced = true;
    } else if (kind_of(r->op1) == OK_Register) {
      // A jump through a register leaves by the way its block's first entry also leaves.
      const std::vector<std::uint16_t> preds = block_predecessors(p, from);
      // Only edges added so far are seen here, so a predecessor whose branch comes later in the
      // list does not count. With no predecessor yet, the block gets no successor.
      if (!preds.empty())
        for (std::uint16_t s : block_successors(p, preds.front()))
          if (s != from) add_flow_edge(p, from, s);
    }
  }

  void namedLabel(TargetInsn* r) {
    const char* name = insn_name_of(r);
    TargetInsn* before = insn_prev(p, r);
    // A line record directly in front of the label goes into the label's block with it, because
    // the cut is made before that record.
    TargetInsn* at = before && before->opcode == IO_Label ? before : r;
    auto it = name ? p.target_passes.flow.labels.find(name) : p.target_passes.flow.labels.end();
    std::uint16_t next;
    if (it == p.target_passes.flow.labels.end()) {
      next = newBlock(true);
      if (name) p.target_passes.flow.labels[name].block = next;
    } else {
      // An earlier branch has already numbered this block and drawn edges to it, so that number is
      // kept and only its place in the layout is added.
      next = it->second.block;
      appendToLayout(next);
    }
    const std::uint16_t from = current;
    close(at, true, next);
    // Added however the code before the label ended. After an unconditional branch, `from` is the
    // new block that branch opened, which got no edge from it, so the label is not reached through
    // here by mistake.
    add_flow_edge(p, from, next);
    if (name && std::strlen(name) > 2 && name[2] == 'S') block_record(p, next)->switch_target = 1;
  }
};

bool endsFlow(const TargetInsn* r) { return insn_is_real(r) && op_ends_flow(r->opcode); }

void markReached(Pass2& p, std::uint16_t from) {
  std::vector<std::uint16_t> work{from};
  while (!work.empty()) {
    const std::uint16_t b = work.back();
    work.pop_back();
    BlockRecord* r = block_record(p, b);
    // Stops the walk on loops, and lets later roots skip what an earlier root has already marked.
    if (r->reached) continue;
    r->reached = 1;
    for (std::uint16_t s : block_successors(p, b)) work.push_back(s);
  }
}

// Drops the block's edges from its successors' predecessor lists and its own successors.
void cutOutgoingEdges(Pass2& p, std::uint16_t b) {
  BlockRecord* record = block_record(p, b);
  for (std::uint16_t link = record->succs; link; link = flow_edge(p, link)->next_succ) {
    BlockRecord* to = block_record(p, flow_edge(p, link)->to);
    // `at` points to the field that holds the link, the list head or an edge's `next_pred`, so
    // both are unlinked the same way. Two edges to one successor both go on the first visit, and
    // the second finds nothing left.
    std::uint16_t* at = &to->preds;
    while (*at) {
      FlowEdge* e = flow_edge(p, *at);
      if (e->from == b) *at = e->next_pred;
      else at = &e->next_pred;
    }
  }
  record->succs = 0;
  record->succ1 = record->succ2 = 0;
}

void emptyBlock(Pass2& p, std::uint16_t b) {
  const BlockRecord* record = block_record(p, b);
  if (!record->first_marker || !record->last_marker) return;
  for (TargetInsn* r = insn_at(p, record->first_marker); r; r = insn_next(p, r)) {
    // Records are blanked where they stand rather than unlinked, so the markers and the walk to
    // the next record stay valid.
    if (r->opcode != IO_Label && r->opcode != IO_Stasm) r->opcode = IO_Empty;
    if (r->self == record->last_marker) break;
  }
}

}  // namespace

std::vector<std::uint16_t> blocks_in_layout(Pass2& p) {
  const BlockOrder& order = p.tables.block_order;
  return std::vector<std::uint16_t>(order.blocks, order.blocks + order.used);
}

std::vector<std::uint16_t> block_predecessors(Pass2& p, std::uint16_t block) {
  std::vector<std::uint16_t> out;
  for (std::uint16_t link = block_record(p, block)->preds; link; link = flow_edge(p, link)->next_pred)
    out.push_back(flow_edge(p, link)->from);
  return out;
}

std::vector<std::uint16_t> block_successors(Pass2& p, std::uint16_t block) {
  std::vector<std::uint16_t> out;
  for (std::uint16_t link = block_record(p, block)->succs; link; link = flow_edge(p, link)->next_succ)
    out.push_back(flow_edge(p, link)->to);
  return out;
}

// An empty list returns before anything is reset, leaving the previous graph as it was. Otherwise
// blocks, edges, order and labels start again from nothing, while the public names are kept.
void rebuild_flow_graph(Pass2& p) {
  TargetInsn* first = insn_first(p);
  if (!first) return;
  set_table_count(p, TK_Blocks, 0);
  set_table_count(p, TK_FlowEdges, 0);
  p.tables.block_order.used = 0;
  p.target_passes.flow.labels.clear();
  Builder b{p};
  // Block 0 is the entry alone; the code starts in block 1.
  b.current = b.newBlock(true);
  TargetInsn* start = b.marker();
  insn_insert_before(p, first, start->self);
  block_record(p, 0)->first_marker = start->self;
  const std::uint16_t body = b.newBlock(true);
  // Gives block 0 its two markers and no instructions, and opens the body in front of the old
  // first record.
  b.close(start, false, body);
  add_flow_edge(p, 0, body);
  TargetInsn* r = insn_next(p, insn_at(p, block_record(p, body)->first_marker));
  while (r) {
    TargetInsn* following = insn_next(p, r);
    if (endsFlow(r)) {
      if (op_is_branch(r->opcode)) {
        b.branch(r);
      } else if (r->opcode == IO_NamedLabel) {
        b.namedLabel(r);
      } else {
        const std::uint16_t from = b.current;
        b.close(r, false, b.newBlock(true));
        // Control comes back after a call, so the next block follows it; after a return there is
        // no such edge.
        if (r->opcode != IO_Rt && r->opcode != IO_Rti) add_flow_edge(p, from, b.current);
      }
      // A named label has its markers in front of it, so one step is enough. Other closers are
      // followed by the end and start markers, so the third step lands on the next instruction.
      following = r->opcode == IO_NamedLabel ? insn_next(p, r) : insn_next(p, insn_next(p, insn_next(p, r)));
    }
    r = following;
  }
  TargetInsn* end = b.marker();
  insn_append(p, end->self);
  block_record(p, b.current)->last_marker = end->self;
}

void remove_unreachable_code(Pass2& p) {
  if (table_count(p, TK_Blocks) == 0) return;
  // All roots must be marked before the loop below empties anything: first the entry, then the
  // labels found by walking the whole list, even those inside blocks the entry does not reach.
  markReached(p, 0);
  FlowState& flow = p.target_passes.flow;
  for (TargetInsn* r = insn_first(p); r; r = insn_next(p, r)) {
    const char* name = r->opcode == IO_NamedLabel ? insn_name_of(r) : nullptr;
    if (!name) continue;
    auto it = flow.labels.find(name);
    if (it == flow.labels.end()) continue;
    const bool switchTarget = std::strncmp(name, "_$S", 3) == 0;
    if (!switchTarget && !flow.public_names.count(name)) continue;
    // These flags make `remove_redundant_markers` keep a public label that no branch names. Switch
    // labels need none, since that pass passes over them by their prefix.
    if (!switchTarget) it->second.referenced = it->second.is_public = true;
    markReached(p, it->second.block);
  }
  for (std::uint16_t b : blocks_in_layout(p)) {
    if (block_record(p, b)->reached) continue;
    emptyBlock(p, b);
    cutOutgoingEdges(p, b);
  }
}

}  // namespace yorva
