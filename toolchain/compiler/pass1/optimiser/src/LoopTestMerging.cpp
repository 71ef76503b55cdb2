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

// The entry test jumped to the exit label; when only the bottom test's fall-through
// reaches the exit now, its label goes.
void dropExitLabel(Pass1& p, std::uint16_t bottom) {
  const std::vector<std::uint16_t>& layout = p.semantics.flow.layout;
  const auto at = std::find(layout.begin(), layout.end(), bottom);
  if (at == layout.end() || at + 1 == layout.end()) return;
  const std::uint16_t exit = *(at + 1);
  BasicBlock& x = block_at(p, exit);
  if (x.predecessors.size() != 1 || x.predecessors[0] != bottom) return;
  TreeItem* first = x.trees;
  while (first && first->tree && first->tree->node_class == NC_Scope) first = first->next;
  if (!first || !first->tree || first->tree->node_class != NC_Control || first->tree->op != CC_Label) return;
  const std::uint16_t label = first->tree->uses;
  if (is_switch_target(p, label) || exit == p.semantics.flow.exit_block) return;
  for (const auto& [key, c] : p.semantics.flow.labels)
    if (c.label == label) return;
  unlink_item(p, exit, first);
}

bool mergeLoop(Pass1& p, const LoopRecord& loop, ExpressionKeyer& keyer) {
  const std::uint16_t a = loop.head_block, b = loop.test_block;
  // A preheader runs between the entry test and the body: the entry may not jump past it.
  if (loop.condition_blocks != 1 || !a || !b || a == b || !loop.exit_test || loop.has_preheader || loop.entered_at_test)
    return false;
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
  dropExitLabel(p, b);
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
