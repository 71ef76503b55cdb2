// The flow graph after the tree passes: blocks that nothing reaches are emptied (their
// scope nodes move on to a successor), and local jump rules run to a fixed point: a
// conditional jump to where control falls anyway, a conditional jump over a jump to the
// same place, a jump to the label that follows, and a jump to the next block go; a jump
// to a later block brings that block and the rest of the function up behind it; jumps to
// a label that only other labels precede go to the first of them. A conditional jump is a
// compare-and-branch tree followed by a jump node at the end of a block; a label is a
// control node at a block's start. The block of a switch's jump table and the labels such
// a table names are left alone.
#include <algorithm>
#include <vector>

#include "FlowFacts.h"
#include "Optimiser.h"
#include "Pass1.h"

namespace yelta {

namespace {

FlowState& flow(Pass1& p) { return p.semantics.flow; }

bool isScope(const TreeItem* t) { return t->tree && t->tree->node_class == NC_Scope; }
bool isControl(const OperandNode* n) { return n && n->node_class == NC_Control; }
bool isLabel(const OperandNode* n) { return isControl(n) && n->op == CC_Label; }
bool isJump(const OperandNode* n) { return isControl(n) && n->op != CC_Label && n->op != CC_Return; }
bool isGoto(const OperandNode* n) { return isControl(n) && n->op == CC_Jump; }
bool isReturn(const OperandNode* n) { return isControl(n) && n->op == CC_Return; }
bool isCompare(const OperandNode* n) {
  return n && n->node_class == NC_Operator && n->op >= OP_BranchFirst && n->op <= OP_BranchLast;
}

// Statements of a block other than scope nodes.
TreeItem* firstStatement(BasicBlock& b) {
  for (TreeItem* t = b.trees; t; t = t->next)
    if (t->tree && !isScope(t)) return t;
  return nullptr;
}
TreeItem* lastStatement(BasicBlock& b) {
  TreeItem* last = nullptr;
  for (TreeItem* t = b.trees; t; t = t->next)
    if (t->tree && !isScope(t)) last = t;
  return last;
}
TreeItem* statementBefore(BasicBlock& b, const TreeItem* item) {
  TreeItem* before = nullptr;
  for (TreeItem* t = b.trees; t && t != item; t = t->next)
    if (t->tree && !isScope(t)) before = t;
  return before;
}
bool onlyLabels(BasicBlock& b) {
  for (TreeItem* t = b.trees; t; t = t->next)
    if (t->tree && !isScope(t) && !isLabel(t->tree)) return false;
  return true;
}

struct JumpRules {
  Pass1& p;
  std::vector<std::uint16_t>& order;

  BasicBlock& at(std::size_t pos) { return block_at(p, order[pos]); }
  bool tableBlock(std::uint16_t block) const {
    for (const JumpTable& t : p.semantics.flow.tables)
      if (t.block == block) return true;
    return false;
  }
  bool inTable(std::size_t pos) const { return tableBlock(order[pos]); }
  // The position of the next block after pos that holds more than labels, or the end.
  std::size_t nextWithCode(std::size_t pos) {
    std::size_t q = pos + 1;
    while (q < order.size() && onlyLabels(at(q))) ++q;
    return q;
  }
  // Whether control falling out of pos reaches block s without code in between.
  bool fallsInto(std::size_t pos, std::uint16_t s) {
    for (std::size_t q = pos + 1; q < order.size(); ++q) {
      if (order[q] == s) return true;
      if (!onlyLabels(at(q))) return false;
    }
    return false;
  }

  // A compare goes, or leaves its left operand for what that operand does.
  void removeCompare(std::uint16_t block, TreeItem* item) {
    OperandNode* left = item->tree->left;
    const bool needed = left && left->node_class == NC_Operator && !statement_is_removable(*item);
    if (needed) item->tree = left;
    else unlink_item(p, block, item);
  }
  // The jump at the block's end and the compare before it.
  void removeBranch(std::uint16_t block, TreeItem* jump) {
    BasicBlock& b = block_at(p, block);
    TreeItem* compare = statementBefore(b, jump);
    unlink_item(p, block, jump);
    if (compare && isCompare(compare->tree)) removeCompare(block, compare);
  }

  // A conditional jump to where control falls anyway.
  unsigned jumpToFallThrough(std::size_t pos) {
    BasicBlock& b = at(pos);
    TreeItem* last = lastStatement(b);
    if (!last || !isJump(last->tree) || isGoto(last->tree) || !b.successor[0] || !b.successor[1]) return 0;
    const std::uint16_t next = pos + 1 < order.size() ? order[pos + 1] : 0;
    const std::uint16_t target = b.successor[0] == next ? b.successor[1] : b.successor[0];
    if (!fallsInto(pos, target)) return 0;
    removeBranch(order[pos], last);
    remove_flow_edge(p, order[pos], target);
    return 1;
  }

  std::uint16_t labelOf(std::uint16_t block) {
    TreeItem* first = firstStatement(block_at(p, block));
    return first && isLabel(first->tree) ? first->tree->uses : 0;
  }

  // A conditional jump over a jump to the same label.
  unsigned jumpOverJump(std::size_t pos) {
    BasicBlock& b = at(pos);
    TreeItem* last = lastStatement(b);
    if (!last || !isJump(last->tree) || isGoto(last->tree) || !b.successor[1]) return 0;
    const std::size_t q = nextWithCode(pos);
    if (q >= order.size() || inTable(q)) return 0;
    TreeItem* jump = nullptr;
    for (TreeItem* t = at(q).trees; t; t = t->next)
      if (t->tree && !isScope(t) && !isLabel(t->tree)) {
        jump = t;
        break;
      }
    if (!jump || !isGoto(jump->tree) || jump->tree->uses != last->tree->uses) return 0;
    std::uint16_t target = 0;
    for (std::uint16_t s : b.successor)
      if (s && labelOf(s) == last->tree->uses) target = s;
    const std::uint16_t other = b.successor[0] == target ? b.successor[1] : b.successor[0];
    if (!target || !fallsInto(pos, other)) return 0;
    removeBranch(order[pos], last);
    remove_flow_edge(p, order[pos], target);
    return 1;
  }

  // A jump to the label that follows; the label goes when only the fall-through reaches it.
  unsigned jumpToNextLabel(std::size_t pos) {
    if (pos == 0) return 0;
    BasicBlock& b = at(pos);
    TreeItem* first = firstStatement(b);
    if (!first || !isLabel(first->tree)) return 0;
    std::size_t before = pos - 1;
    while (before > 0 && !firstStatement(at(before))) --before;
    unsigned changes = 0;
    TreeItem* last = lastStatement(at(before));
    if (last && isGoto(last->tree) && last->tree->uses == first->tree->uses && !inTable(before)) {
      unlink_item(p, order[before], last);
      ++changes;
    }
    if (b.predecessors.size() != 1 || is_switch_target(p, first->tree->uses)) return changes;
    // The one predecessor only falls into the block: nothing names its label.
    const std::uint16_t from = b.predecessors[0];
    std::size_t q = 0;
    while (q < pos && order[q] != from) ++q;
    if (q == pos || !fallsInto(q, order[pos])) return changes;
    TreeItem* lastFrom = lastStatement(at(q));
    if (!(lastFrom && isJump(lastFrom->tree) && lastFrom->tree->uses == first->tree->uses)) {
      unlink_item(p, order[pos], first);
      ++changes;
    }
    return changes;
  }

  // A jump to the next block.
  unsigned jumpToNextBlock(std::size_t pos) {
    BasicBlock& b = at(pos);
    TreeItem* last = lastStatement(b);
    if (!last || !isJump(last->tree) || !b.successor[0] || b.successor[1]) return 0;
    if (!fallsInto(pos, b.successor[0])) return 0;
    removeBranch(order[pos], last);
    return 1;
  }

  // Whether control never falls from the blocks before `end` into the block at `end`
  // (blocks that nothing reaches are passed over: they are empty).
  bool closedBefore(std::size_t end) {
    std::size_t pos = end;
    while (pos > 0) {
      BasicBlock& c = at(--pos);
      if (!c.successor[0] && !c.successor[1] && c.predecessors.empty() && !firstStatement(c)) continue;
      if (!c.successor[0] && !c.successor[1]) return true;
      TreeItem* last = lastStatement(c);
      return last && (isGoto(last->tree) || isReturn(last->tree));
    }
    return true;
  }
  std::uint16_t singleTargetLabel(std::uint16_t block) {
    BasicBlock& s = block_at(p, block);
    const std::uint16_t label = labelOf(block);
    return s.predecessors.size() == 1 && label && !is_switch_target(p, label) ? label : 0;
  }

  // A jump to a later block: when nothing falls into that block, it and the blocks after it
  // move up behind the jump as one run, and the blocks they passed go to the end.
  unsigned jumpToLaterBlock(std::size_t pos) {
    BasicBlock& b = at(pos);
    TreeItem* last = lastStatement(b);
    if (!last || !isJump(last->tree) || !b.successor[0] || b.successor[1]) return 0;
    const std::uint16_t s = b.successor[0];
    const std::size_t end = order.size();
    std::size_t q = pos + 1;
    while (q < end && order[q] != s) ++q;
    if (q >= end || q == pos + 1 || !closedBefore(q) || !closedBefore(end)) return 0;
    for (std::size_t r = pos + 1; r < end; ++r)
      if (inTable(r)) return 0;
    const auto at = [&](std::size_t i) { return order.begin() + static_cast<std::ptrdiff_t>(i); };
    std::rotate(at(pos + 1), at(q), at(end));
    removeBranch(order[pos], last);
    if (singleTargetLabel(s)) unlink_item(p, s, firstStatement(block_at(p, s)));
    return 1;
  }

  // A block of only a label that falls into the labels after it takes the jumps to them.
  unsigned labelChain(std::size_t pos) {
    const std::uint16_t chain = order[pos];
    if (!labelOf(chain) || !onlyLabels(at(pos)) || at(pos).predecessors.empty()) return 0;
    unsigned changes = 0;
    std::size_t prev = pos;
    for (std::size_t q = pos + 1; q < order.size(); ++q) {
      BasicBlock& c = at(q);
      if (!c.trees) continue;
      BasicBlock& before = at(prev);
      const std::uint16_t label = labelOf(order[q]);
      if (before.successor[0] != order[q] || before.successor[1] || !label || is_switch_target(p, label) || inTable(q)) break;
      TreeItem* after = firstStatement(c)->next;
      while (after && (!after->tree || isScope(after))) after = after->next;
      if (after && isReturn(after->tree)) break;
      for (std::uint16_t from : std::vector<std::uint16_t>(c.predecessors))
        if (from != order[q] && from != order[prev] && redirectJump(from, order[q], chain)) ++changes;
      for (LoopRecord& loop : p.semantics.flow.loops)
        if (changes && loop.first_position == q) loop.first_position = static_cast<std::uint16_t>(pos);
      if (!onlyLabels(c)) break;
      prev = q;
    }
    return changes;
  }
  // The jump of `from` to block `to` goes to the label of block `chain` instead.
  bool redirectJump(std::uint16_t from, std::uint16_t to, std::uint16_t chain) {
    BasicBlock& f = block_at(p, from);
    TreeItem* last = lastStatement(f);
    if (tableBlock(from) || !last || !isJump(last->tree) || last->tree->uses != labelOf(to)) return false;
    if (f.successor[0] == chain || f.successor[1] == chain) return false;
    last->tree->uses = labelOf(chain);
    for (std::uint16_t& s : f.successor)
      if (s == to) s = chain;
    std::vector<std::uint16_t>& preds = block_at(p, to).predecessors;
    preds.erase(std::find(preds.begin(), preds.end(), from));
    block_at(p, chain).predecessors.push_back(from);
    return true;
  }

  unsigned sweep() {
    unsigned changes = 0;
    for (std::size_t pos = 0; pos < order.size(); ++pos) {
      if (!at(pos).trees || inTable(pos)) continue;
      changes += jumpToFallThrough(pos);
      changes += jumpOverJump(pos);
      changes += jumpToNextLabel(pos);
      changes += jumpToNextBlock(pos);
      changes += jumpToLaterBlock(pos);
      changes += labelChain(pos);
    }
    return changes;
  }
};

}  // namespace

void remove_flow_edge(Pass1& p, std::uint16_t from, std::uint16_t to) {
  BasicBlock& b = block_at(p, from);
  if (b.successor[0] == to) {
    b.successor[0] = b.successor[1];
    b.successor[1] = 0;
  } else if (b.successor[1] == to) {
    b.successor[1] = 0;
  } else {
    return;
  }
  std::vector<std::uint16_t>& preds = block_at(p, to).predecessors;
  auto it = std::find(preds.begin(), preds.end(), from);
  if (it != preds.end()) preds.erase(it);
}

unsigned remove_unreachable_blocks(Pass1& p) {
  FlowState& f = flow(p);
  const std::uint16_t mark = mark_reached_blocks(p);
  unsigned changes = 0;
  for (std::uint16_t block : f.layout) {
    BasicBlock& b = block_at(p, block);
    if (b.walk_mark == mark || block == f.exit_block) continue;
    if (!b.trees && !b.successor[0] && !b.successor[1] && b.predecessors.empty()) continue;
    // Scope nodes stay with the code that follows.
    for (TreeItem* t = b.trees; t;) {
      TreeItem* next = t->next;
      if (isScope(t)) {
        const std::uint16_t to = b.successor[0] ? b.successor[0] : b.successor[1];
        if (to) {
          unlink_item(p, block, t);
          TreeItem** end = &block_at(p, to).trees;
          while (*end) end = &(*end)->next;
          *end = t;
          block_at(p, to).tail = &t->next;
        }
      }
      t = next;
    }
    for (std::uint16_t s : {b.successor[1], b.successor[0]})
      if (s) remove_flow_edge(p, block, s);
    for (std::uint16_t pred : std::vector<std::uint16_t>(b.predecessors)) remove_flow_edge(p, pred, block);
    b.trees = nullptr;
    b.tail = &b.trees;
    ++changes;
  }
  return changes;
}

unsigned optimise_jumps(Pass1& p) {
  JumpRules rules{p, flow(p).layout};
  unsigned total = 0;
  while (unsigned n = rules.sweep()) total += n;
  return total;
}

}  // namespace yelta
