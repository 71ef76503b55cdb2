#include "FlowCleanup.h"

#include <algorithm>
#include <cstring>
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

// Whether a node of the tree assigns a destination of statement s.
bool hasDestinationsIn(OperandTreeNode* tree, const StatementItem* s) {
  const auto assigns = [&](const OperandTreeNode* n) {
    for (const OperandValueRecord* r = n ? n->value->next : nullptr; r; r = r->next)
      if (belongs_to(r, s)) return true;
    return false;
  };
  if (assigns(tree)) return true;
  ExpressionWalk walk(0x08);
  walk.begin(tree);
  while (OperandTreeNode* n = walk.next())
    if (assigns(n->left) || assigns(n->right)) return true;
  return false;
}

bool hasOwnDestinations(const StatementItem* s) { return hasDestinationsIn(s->tree, s); }

void unlinkFrom(Pass2& p, std::uint16_t block, StatementItem* first) {
  StatementItem* before = nullptr;
  for (StatementItem* s = block_statements(p, block); s && s != first; s = s->next) before = s;
  if (before) before->next = nullptr;
  else set_block_statements(p, block, nullptr);
}

std::vector<std::uint16_t> successorsOf(Pass2& p, std::uint16_t block) {
  std::vector<std::uint16_t> out;
  for (std::uint16_t l = block_record(p, block)->succs; l; l = flow_edge(p, l)->next_succ) out.push_back(flow_edge(p, l)->to);
  return out;
}

std::uint16_t predecessorCount(Pass2& p, std::uint16_t block) {
  std::uint16_t n = 0;
  for (std::uint16_t l = block_record(p, block)->preds; l; l = flow_edge(p, l)->next_pred) ++n;
  return n;
}

bool isSourceLabel(const OperandTreeNode* t) {
  return is_label(t) && t->label && std::strncmp(t->label->name, "_$S", 3) == 0;
}

// The compare-and-branch right before the jump, when it can go without losing anything
// of its own: nothing volatile, no destinations.
StatementItem* removableCompare(Pass2& p, std::uint16_t b, StatementItem* jump) {
  StatementItem* compare = nullptr;
  for (StatementItem* s = block_statements(p, b); s && s != jump; s = s->next)
    if (s->tree && s->tree->kind == NK_Operator && s->tree->op == TO_Compare) compare = s;
  if (!compare || compare->next != jump || is_volatile_node(compare->tree->left) || is_volatile_node(compare->tree->right))
    return nullptr;
  return compare;
}

struct Straightening {
  Pass2& p;

  std::uint16_t at(std::uint16_t i) const { return p.tables.block_order.blocks[i]; }

  // if (c) goto L; L: the branch leads where control goes anyway. A left operand with
  // destinations of its own stays as a statement of its own.
  int branchToTheFallThrough(std::uint16_t i, std::uint16_t b) {
    StatementItem* last = last_statement(p, b);
    if (!last || last->tree->op != CO_ConditionalJump) return 0;
    const std::uint16_t t = targetOf(last->tree);
    if (t == 0xFFFF || !fallsInto(p, i, t)) return 0;
    StatementItem* compare = removableCompare(p, b, last);
    if (!compare || (compare->tree->right && hasDestinationsIn(compare->tree->right, compare))) return 0;
    OperandTreeNode* left = compare->tree->left;
    const bool keep = hasDestinationsIn(left, compare);
    if (keep && compare->tree->value->next) return 0;
    if (keep) {
      compare->tree = left;
      compare->next = nullptr;
    } else {
      unlinkFrom(p, b, compare);
    }
    remove_flow_edge(p, b, t);
    return 1;
  }

  // if (c) goto X; followed by goto X: the branch goes, the fall-through takes it there.
  int branchBesideAJump(std::uint16_t i, std::uint16_t b) {
    StatementItem* last = last_statement(p, b);
    if (!last || last->tree->op != CO_ConditionalJump || last->next || !last->tree->label) return 0;
    std::uint16_t k = static_cast<std::uint16_t>(i + 1);
    while (k < block_count(p) && passesThrough(p, at(k))) ++k;
    if (k >= block_count(p)) return 0;
    StatementItem* first = first_statement(p, at(k));
    if (is_label(first->tree)) first = first->next;
    while (first && !first->tree) first = first->next;
    if (!first || first->tree->kind != NK_Control || first->tree->op != CO_Jump || first->tree->label != last->tree->label) return 0;
    StatementItem* compare = removableCompare(p, b, last);
    if (!compare || hasOwnDestinations(compare)) return 0;
    const std::uint16_t target = targetOf(last->tree);
    if (target == 0xFFFF || !has_flow_edge(p, b, target)) return 0;
    unlinkFrom(p, b, compare);
    remove_flow_edge(p, b, target);
    return 1;
  }

  // goto L; L: the jump goes. goto L with L further on: the blocks from L to the end follow
  // the jump, which then goes, when what stood before L and what ends the function jump away.
  int jumpToTheNextBlock(std::uint16_t i, std::uint16_t b) {
    StatementItem* last = last_statement(p, b);
    if (!last || last->tree->kind != NK_Control || last->tree->op != CO_Jump || i + 1 >= block_count(p)) return 0;
    const std::uint16_t s = targetOf(last->tree);
    const std::vector<std::uint16_t> successors = successorsOf(p, b);
    if (s == 0xFFFF || successors.size() != 1 || successors[0] != s) return 0;
    const bool next = s == at(i + 1);
    if (!next && !moveBehind(i, s)) return 0;
    unlinkFrom(p, b, last);
    if (!next && predecessorCount(p, s) == 1) {
      StatementItem* first = first_statement(p, s);
      if (first && is_label(first->tree) && !isSourceLabel(first->tree) && first == block_statements(p, s))
        set_block_statements(p, s, first->next);
    }
    return 1;
  }

  // The order becomes 0..i, k..end, i + 1..k - 1, with s at k.
  bool moveBehind(std::uint16_t i, std::uint16_t s) {
    // A switch's dispatch stands for the blocks of its chain in their order.
    if (!p.writer.function.switches.records.empty()) return false;
    const std::uint16_t n = block_count(p);
    std::uint16_t k = static_cast<std::uint16_t>(i + 1);
    while (k < n && at(k) != s) ++k;
    if (k >= n) return false;
    const std::uint16_t before = at(k - 1);
    StatementItem* jump = last_statement(p, before);
    if (!block_record(p, before)->succs || has_flow_edge(p, before, s) || !jump || jump->tree->kind != NK_Control ||
        jump->tree->op != CO_Jump)
      return false;
    // The blocks of i + 1..k - 1 come after the old end, from which nothing may fall.
    StatementItem* end = last_statement(p, at(n - 1));
    if (!end || end->tree->kind != NK_Control || (end->tree->op != CO_Jump && end->tree->op != CO_Return)) return false;
    std::uint16_t* order = p.tables.block_order.blocks;
    std::vector<std::uint16_t> moved(order + i + 1, order + n);
    std::rotate(moved.begin(), moved.begin() + (k - i - 1), moved.end());
    std::copy(moved.begin(), moved.end(), order + i + 1);
    return true;
  }

  // A jump to a label that only jumps on to Y jumps to Y.
  int threadJump(std::uint16_t b) {
    StatementItem* last = last_statement(p, b);
    if (!last || !is_jump(last->tree)) return 0;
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
      // A branch to the block it falls into has two edges there, as the graph is built:
      // removing the branch later then keeps the fall-through's.
      add_flow_edge(p, b, y);
      return 1;
    }
    return 0;
  }

  // A run of label-only blocks: jumps to the later labels go to the first, into which
  // control falls anyway.
  int mergeLabels(std::uint16_t i, std::uint16_t b) {
    StatementItem* label = first_statement(p, b);
    if (!label || !is_label(label->tree) || isSourceLabel(label->tree) || last_statement(p, b) != label ||
        !block_record(p, b)->preds || !p.writer.function.switches.records.empty())
      return 0;
    int redirected = 0;
    for (std::uint16_t k = static_cast<std::uint16_t>(i + 1); k < block_count(p); ++k) {
      const std::uint16_t q = at(k);
      StatementItem* first = first_statement(p, q);
      if (!first) continue;
      const std::vector<std::uint16_t> into = successorsOf(p, at(k - 1));
      if (q == p.trees.exit_block || last_statement(p, q) != first || !is_label(first->tree) || into.size() != 1 ||
          into[0] != q || !redirectOne(at(k - 1), q, b, label->tree->label))
        break;
      ++redirected;
    }
    return redirected;
  }

  // The first jump into q, other than from `before`, goes to b's label instead.
  bool redirectOne(std::uint16_t before, std::uint16_t q, std::uint16_t b, LabelEntry* to) {
    for (std::uint16_t l = block_record(p, q)->preds; l; l = flow_edge(p, l)->next_pred) {
      const std::uint16_t from = flow_edge(p, l)->from;
      StatementItem* jump = from == before ? nullptr : last_statement(p, from);
      if (!jump || !is_jump(jump->tree) || jump->tree->label == to || targetOf(jump->tree) != q) continue;
      jump->tree->label = to;
      ++to->uses;
      remove_flow_edge(p, from, q);
      add_flow_edge(p, from, b);
      return true;
    }
    return false;
  }

  int sweep() {
    int applied = 0;
    for (std::uint16_t i = 0; i < block_count(p); ++i) {
      const std::uint16_t b = at(i);
      if (!first_statement(p, b)) continue;
      applied += branchToTheFallThrough(i, b);
      applied += branchBesideAJump(i, b);
      applied += jumpToTheNextBlock(i, b);
      applied += threadJump(b);
      applied += mergeLabels(i, b);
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
