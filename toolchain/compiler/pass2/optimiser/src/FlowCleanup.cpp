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

namespace {

// A block with nothing but (at most) a label: control passes through it.
bool passesThrough(Pass2& p, std::uint16_t block) {
  for (StatementItem* s = block_statements(p, block); s; s = s->next)
    if (s->tree && !is_label(s->tree)) return false;
  return true;
}

std::uint16_t targetOf(const OperandTreeNode* jump) {
  return jump->label && jump->label->block ? static_cast<std::uint16_t>(jump->label->block - 1) : 0xFFFF;
}

// Whether the block at order position `to` is reached from position `from` by falling
// through blocks that hold at most a label.
bool fallsInto(Pass2& p, std::uint16_t from, std::uint16_t to) {
  const std::uint16_t* order = p.tables.block_order.blocks;
  for (std::uint16_t i = static_cast<std::uint16_t>(from + 1); i < block_count(p); ++i) {
    if (order[i] == to) return true;
    if (!passesThrough(p, order[i])) return false;
  }
  return false;
}

bool hasOwnDestinations(const StatementItem* s) {
  ExpressionWalk walk(0x08);
  walk.begin(s->tree);
  while (OperandTreeNode* n = walk.next())
    for (const OperandValueRecord* r = n->value->next; r; r = r->next)
      if (belongs_to(r, s)) return true;
  for (const OperandTreeNode* leaf : {s->tree->left, s->tree->right})
    for (const OperandValueRecord* r = leaf ? leaf->value->next : nullptr; r; r = r->next)
      if (belongs_to(r, s)) return true;
  return false;
}

void unlinkFrom(Pass2& p, std::uint16_t block, StatementItem* first) {
  StatementItem* before = nullptr;
  for (StatementItem* s = block_statements(p, block); s && s != first; s = s->next) before = s;
  if (before) before->next = nullptr;
  else set_block_statements(p, block, nullptr);
}

struct Straightening {
  Pass2& p;

  // if (c) goto L; L: the branch leads where control goes anyway.
  int branchToTheFallThrough(std::uint16_t i, std::uint16_t b, StatementItem* last) {
    if (last->tree->op != CO_ConditionalJump) return 0;
    const std::uint16_t t = targetOf(last->tree);
    if (t == 0xFFFF || !fallsInto(p, i, t)) return 0;
    StatementItem* compare = nullptr;
    for (StatementItem* s = block_statements(p, b); s && s != last; s = s->next)
      if (s->tree && s->tree->kind == NK_Operator && s->tree->op == TO_Compare) compare = s;
    if (!compare || compare->next != last || is_volatile_node(compare->tree->left) ||
        is_volatile_node(compare->tree->right) || hasOwnDestinations(compare))
      return 0;
    unlinkFrom(p, b, compare);
    remove_flow_edge(p, b, t);
    return 1;
  }

  // goto L; L: the jump goes.
  int jumpToTheNextBlock(std::uint16_t i, std::uint16_t b, StatementItem* last) {
    if (last->tree->op != CO_Jump || i + 1 >= block_count(p)) return 0;
    if (targetOf(last->tree) != p.tables.block_order.blocks[i + 1]) return 0;
    unlinkFrom(p, b, last);
    return 1;
  }

  // A jump to a label that only jumps on to Y jumps to Y.
  int threadJump(std::uint16_t b, StatementItem* last) {
    OperandTreeNode* j = last->tree;
    const std::uint16_t s = targetOf(j);
    if (s == 0xFFFF) return 0;
    std::uint16_t at = 0;
    while (at < block_count(p) && p.tables.block_order.blocks[at] != s) ++at;
    for (; at < block_count(p); ++at) {
      const std::uint16_t q = p.tables.block_order.blocks[at];
      StatementItem* first = first_statement(p, q);
      if (!first) continue;
      StatementItem* content = is_label(first->tree) ? first->next : first;
      while (content && !content->tree) content = content->next;
      if (!content) continue;
      if (content->tree->kind != NK_Control || content->tree->op != CO_Jump) return 0;
      const std::uint16_t y = targetOf(content->tree);
      if (y == 0xFFFF || y == s || content->tree->label == j->label) return 0;
      j->label = content->tree->label;
      ++j->label->uses;
      remove_flow_edge(p, b, s);
      if (!has_flow_edge(p, b, y)) add_flow_edge(p, b, y);
      return 1;
    }
    return 0;
  }

  int sweep() {
    int applied = 0;
    for (std::uint16_t i = 0; i < block_count(p); ++i) {
      const std::uint16_t b = p.tables.block_order.blocks[i];
      StatementItem* last = last_statement(p, b);
      if (!last || !is_jump(last->tree)) continue;
      if (branchToTheFallThrough(i, b, last) || jumpToTheNextBlock(i, b, last)) {
        ++applied;
        continue;
      }
      applied += threadJump(b, last);
    }
    return applied;
  }
};

}  // namespace

void straighten_flow(Pass2& p) {
  Straightening s{p};
  // Jumps that thread around a loop of empty jumps would go on for ever: at most one sweep
  // a block.
  for (std::uint16_t n = 0; n <= block_count(p) && s.sweep() != 0; ++n) {
  }
}

}  // namespace yorva
