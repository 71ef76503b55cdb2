// Loop-test merging: a loop whose entry test equals its bottom test enters with a jump to
// the bottom test, so the test is laid out once.
#include <algorithm>
#include <vector>

#include "Expressions.h"
#include "FlowFacts.h"
#include "Optimiser.h"
#include "Pass1.h"

namespace yelta {

namespace {

bool isCompareBranch(const OperandNode* n) {
  return n && n->node_class == NC_Operator && n->op >= OP_BranchFirst && n->op <= OP_BranchLast;
}

std::vector<TreeItem*> statements(BasicBlock& b) {
  std::vector<TreeItem*> out;
  for (TreeItem* t = b.trees; t; t = t->next)
    if (t->tree && t->tree->node_class != NC_Scope) out.push_back(t);
  return out;
}

bool sameItem(ExpressionKeyer& keyer, OperandNode* a, OperandNode* b) {
  if (a->node_class != b->node_class) return false;
  if (a->node_class == NC_Control) return a->op != CC_Label && b->op != CC_Label;
  if (isCompareBranch(a) != isCompareBranch(b)) return false;
  if (isCompareBranch(a)) {
    for (auto [x, y] : {std::pair{a->left, b->left}, std::pair{a->right, b->right}}) {
      if (!x || !y) return x == y;
      const std::uint16_t k = tree_key(keyer, x);
      if (!k || k != tree_key(keyer, y)) return false;
    }
    return true;
  }
  const std::uint16_t k = tree_key(keyer, a);
  return k && k == tree_key(keyer, b);
}

bool equalTests(ExpressionKeyer& keyer, const std::vector<TreeItem*>& a, const std::vector<TreeItem*>& b) {
  if (a.size() < 2 || a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!sameItem(keyer, a[i]->tree, b[i]->tree)) return false;
  return true;
}

void dropSuccessors(Pass1& p, std::uint16_t block) {
  BasicBlock& b = block_at(p, block);
  for (std::uint16_t s : {b.successor[1], b.successor[0]})
    if (s) remove_flow_edge(p, block, s);
}

OperandNode* controlNode(Pass1& p, std::uint8_t code, std::uint16_t label) {
  OperandNode* n = new_operand_node(p);
  n->node_class = NC_Control;
  n->op = code;
  n->uses = label;
  return n;
}

// The label that the entry's jump goes to: the bottom test's own, made when it has none
// (the block holds the test, so it is not empty).
std::uint16_t bottomLabel(Pass1& p, std::uint16_t bottom) {
  BasicBlock& b = block_at(p, bottom);
  for (TreeItem* t = b.trees; t && t->tree && t->tree->node_class >= NC_Control; t = t->next)
    if (t->tree->node_class == NC_Control && t->tree->op == CC_Label) return t->tree->uses;
  const std::uint16_t label = new_label(p);
  insert_statement(p, bottom, b.trees, controlNode(p, CC_Label, label), true);
  return label;
}

bool mergeLoop(Pass1& p, const LoopRecord& loop, ExpressionKeyer& keyer) {
  const std::uint16_t a = loop.head_block, b = loop.test_block;
  if (loop.condition_blocks != 1 || !a || !b || a == b || !loop.exit_test) return false;
  const std::vector<TreeItem*> entry = statements(block_at(p, a));
  const std::vector<TreeItem*> bottom = statements(block_at(p, b));
  if (bottom.empty() || !equalTests(keyer, entry, bottom)) return false;
  const std::uint16_t label = bottomLabel(p, b);
  BasicBlock& head = block_at(p, a);
  TreeItem* first = entry.front();
  first->tree = controlNode(p, CC_Jump, label);
  first->next = nullptr;
  head.trees = first;
  head.tail = &first->next;
  dropSuccessors(p, a);
  add_flow_edge(p, b, a);
  return true;
}

}  // namespace

unsigned merge_loop_tests(Pass1& p) {
  OptimiserState& d = p.optimiser;
  d.keys.reset();
  ExpressionKeyer keyer(d.keys);
  unsigned changes = 0;
  for (const LoopRecord& loop : p.semantics.flow.loops) changes += mergeLoop(p, loop, keyer) ? 1 : 0;
  if (changes) d.changed = true;
  return changes;
}

}  // namespace yelta
