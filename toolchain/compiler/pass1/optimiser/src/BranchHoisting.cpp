// Hoisting at two-way branches: statements that both arms of a branch begin with, equal
// in tree and assignment, run once before the branch.
#include <algorithm>
#include <functional>
#include <vector>

#include "Expressions.h"
#include "FlowFacts.h"
#include "Optimiser.h"
#include "Pass1.h"

namespace yelta {

namespace {

bool isJumpNode(const OperandNode* n) { return n && n->node_class == NC_Control && n->op != CC_Label; }
bool isCompareBranch(const OperandNode* n) {
  return n && n->node_class == NC_Operator && n->op >= OP_BranchFirst && n->op <= OP_BranchLast;
}

// One arm: its statements in order, on into a block that only this arm reaches.
struct ArmCursor {
  Pass1& p;
  std::uint16_t block;
  TreeItem* item;
  // Blocks this arm has already walked, the start included. A cycle of blocks with one predecessor
  // each would otherwise keep settle() going round forever.
  std::vector<std::uint16_t> entered;

  ArmCursor(Pass1& p, std::uint16_t start) : p(p), block(start), item(block_at(p, start).trees), entered{start} {
    settle(true);
  }
  // Over empty items and leading labels; out of the block when it ends.
  void settle(bool leading) {
    for (;;) {
      // Labels are passed over only at the start of a block. After take() a label stops the
      // cursor, and hoistable() then refuses it, which ends the hoisting.
      while (item && (!item->tree || item->tree->node_class == NC_Scope ||
                      (leading && item->tree->node_class == NC_Control && item->tree->op == CC_Label)))
        item = item->next;
      if (item) return;
      const BasicBlock& b = block_at(p, block);
      const std::uint16_t next = b.successor[0];
      // The arm goes on only along a sole successor that nothing else enters. At a fork, a join or
      // a block already entered, item stays null and the caller's loop ends.
      if (!next || b.successor[1] || block_at(p, next).predecessors.size() != 1 ||
          std::find(entered.begin(), entered.end(), next) != entered.end())
        return;
      entered.push_back(next);
      block = next;
      item = block_at(p, next).trees;
      leading = true;
    }
  }
  // The statement leaves its block; the cursor moves on.
  void take() {
    TreeItem* gone = item;
    // The cursor steps off the item before it is unlinked.
    item = item->next;
    unlink_item(p, block, gone);
    settle(false);
  }
};

}  // namespace

TreeItem* branch_item(BasicBlock& block) {
  TreeItem* branch = block.trees;
  while (branch && !(branch->tree && (isJumpNode(branch->tree) || isCompareBranch(branch->tree)))) branch = branch->next;
  return branch;
}

std::vector<std::uint16_t> condition_reads(TreeItem* branch) { return variables_read(branch->tree); }

namespace {

bool hoistable(Pass1& p, TreeItem* first, TreeItem* second, const std::vector<std::uint16_t>& reads, ExpressionKeyer& keyer) {
  OperandNode* t = first->tree;
  if (!t || t->node_class >= NC_Control || (t->node_class == NC_Operator && (t->op == OP_Call || t->op == OP_Argument)))
    return false;
  const ValueRecord* r = single_assignment(t, first);
  // eliminate_common_subexpressions() sets cse_variables before it makes its temporaries, so an
  // assignment to one of those stays in its arm. A tree with more than one use is shared with
  // another place and cannot leave alone.
  if (!r || r->variable >= p.optimiser.cse_variables || t->uses > 1 || !tree_moves_whole(t)) return false;
  // The statement will run before the compare. With a < 3 as the condition and a = 5 opening both
  // arms, hoisting would make the compare read 5.
  if (std::find(reads.begin(), reads.end(), r->variable) != reads.end()) return false;
  return same_statement(keyer, first, second);
}

unsigned hoistStatements(Pass1& p, std::uint16_t b, ExpressionKeyer& keyer) {
  BasicBlock& block = block_at(p, b);
  TreeItem* branch = branch_item(block);
  if (!branch) return 0;
  const std::vector<std::uint16_t> reads = condition_reads(branch);
  ArmCursor one(p, block.successor[0]), two(p, block.successor[1]);
  unsigned changes = 0;
  // Statements go in directly before the branch one after another, so x = 1; y = 2 keeps its
  // order. The first unequal pair ends the loop, because a later equal pair would have to move
  // past it.
  while (one.item && two.item && hoistable(p, one.item, two.item, reads, keyer)) {
    // Only the first arm's tree is kept. Its records belong to a statement by sequence number, so
    // the new item takes over the old number.
    insert_statement(p, b, branch, one.item->tree, true)->sequence = one.item->sequence;
    ++changes;
    one.take();
    two.take();
  }
  return changes;
}

}  // namespace

void for_each_branch_block(Pass1& p, const std::function<void(std::uint16_t)>& callback) {
  const std::vector<std::uint16_t> order = p.semantics.flow.layout;
  // Going backwards lets a statement hoisted out of a later branch be hoisted again when that
  // branch's block is itself an arm of an earlier one.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    const BasicBlock& b = block_at(p, *it);
    if (!b.successor[0] || !b.successor[1] || dispatches_jump_table(p, *it)) continue;
    // An arm that can be entered from elsewhere would lose the statement on that other path.
    if (block_at(p, b.successor[0]).predecessors.size() != 1 || block_at(p, b.successor[1]).predecessors.size() != 1) continue;
    callback(*it);
  }
}

unsigned hoist_at_branches(Pass1& p) {
  if (has_inline_assembly(p)) return 0;
  OptimiserState& d = p.optimiser;
  d.keys.reset();
  ExpressionKeyer keyer(d.keys);
  unsigned changes = 0;
  for_each_branch_block(p, [&](std::uint16_t b) { changes += hoistStatements(p, b, keyer); });
  // The second arm's trees are gone, so the use counts must be right before the next step looks at
  // them.
  if (changes) count_uses(p);
  changes += hoist_very_busy_expressions(p);
  if (changes) {
    count_uses(p);
    d.changed = true;
  }
  return changes;
}

}  // namespace yelta
