// Global constant propagation: a variable read where every definition that reaches it
// assigned one and the same constant becomes that constant; operators of constants fold;
// a compare-and-branch of constants decides its branch, and the edge it can no longer
// take goes. Each block is walked with the definitions that reach its entry, updated
// statement by statement as the definitions were numbered.
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "ConstantFolding.h"
#include "Diag.h"
#include "FlowFacts.h"
#include "Optimiser.h"
#include "Pass1.h"
#include "RunningDefinitions.h"
#include "Semantics.h"
#include "SourceReader.h"

namespace yelta {

namespace {

using compiler::test_bit;

bool isMovableOperator(std::uint8_t op) { return (op >= 1 && op <= 21) || (op >= 24 && op <= 30) || op >= 41; }
bool isCompareBranch(const OperandNode* n) {
  return n && n->node_class == NC_Operator && n->op >= OP_BranchFirst && n->op <= OP_BranchLast;
}
bool isCommutative(std::uint8_t op) {
  switch (op) {
    case 1: case 2: case 11: case 12: case 13: case 20: case 21: case 37: case 38: return true;
    default: return false;
  }
}
bool hasRecords(const OperandNode* n) { return n && n->value && n->value->next; }

struct Propagator {
  Pass1& p;
  OptimiserState& d;
  RunningDefinitions running;  // R
  std::uint16_t statement = 0;
  unsigned changes = 0;
  std::vector<std::size_t> definitions;
  // A node walked before in this round is not walked again: what is below it was counted
  // first by an earlier statement, whose walk already gave its leaves their constants, and
  // folding and operand order give nothing more on a second visit.
  std::unordered_set<const OperandNode*> walked{};

  // The one constant that every reaching definition of v assigns, or null.
  const OperandNode* reachingConstant(std::uint16_t v, std::uint8_t base) {
    if (!running.statement_definitions(v, definitions)) return nullptr;
    const OperandNode* found = nullptr;
    for (std::size_t k : definitions) {
      const OperandNode* n = d.definition_nodes[k];
      if (!n || n->node_class != NC_Constant) return nullptr;
      if (found && !sameConstant(*found, *n)) return nullptr;
      found = n;
    }
    if (found && found->value->next && value_base(*found->value->next) != base) return nullptr;
    return found;
  }
  static bool sameConstant(const OperandNode& a, const OperandNode& b) {
    if (value_base(*a.value) >= BT_Double || value_base(*b.value) >= BT_Double) {
      double x, y;
      std::uint64_t u = a.value->word[0] | static_cast<std::uint64_t>(a.value->word[1]) << 32;
      std::uint64_t w = b.value->word[0] | static_cast<std::uint64_t>(b.value->word[1]) << 32;
      std::memcpy(&x, &u, 8);
      std::memcpy(&y, &w, 8);
      return value_base(*a.value) == value_base(*b.value) && x == y;
    }
    return a.value->word[0] == b.value->word[0];
  }
  // The node becomes a constant leaf of its own type with the value of `c`; its
  // destination records stay.
  void takeConstant(OperandNode* n, const ValueRecord& c) {
    ValueRecord& v = *n->value;
    n->node_class = NC_Constant;
    n->op = hasRecords(n) ? 1 : 0;
    n->left = n->right = nullptr;
    v.kind = VK_Constant;
    v.word[0] = c.word[0];
    v.word[1] = c.word[1];
    v.name = nullptr;
    v.symbol = nullptr;
    v.variable = 0;
    v.flags &= ~VF_Lvalue;
    ++changes;
  }
  bool leafRule(OperandNode* leaf) {
    if (!leaf || leaf->node_class != NC_Variable) return false;
    ValueRecord& v = *leaf->value;
    if (v.statement != statement || !v.variable || v.variable >= d.nvars || (v.flags & VF_Volatile)) return false;
    const OperandNode* c = reachingConstant(v.variable, value_base(v));
    if (!c) return false;
    takeConstant(leaf, *c->value);
    return true;
  }
  // Folds the node into a constant of its own type when its operands are constants.
  bool foldNode(OperandNode* n) {
    if (!isMovableOperator(n->op) || hasRecords(n->left) || hasRecords(n->right)) return false;
    if (!fold_constants(p, n->op, n->left, n->right)) return false;
    takeConstant(n, *p.semantics.current_node->value);
    return true;
  }
  void foldStatement(OperandNode* root) {
    if (!root || root->node_class != NC_Operator) return;
    std::vector<OperandNode*> order;
    const auto walkedBefore = [&](const OperandNode* n) { return walked.count(n) != 0; };
    OperatorWalk walk;
    walk.begin(root);
    while (OperandNode* n = walk.next_shallow(walkedBefore))
      if (walked.insert(n).second) order.push_back(n);
    for (OperandNode* n : order) {
      const std::uint8_t op = n->op;
      if (op == OP_Address || op == OP_ArrayElement || op == OP_BitFieldNear || op == OP_Indirect || op == OP_BitFieldFar) continue;
      leafRule(n->left);
      leafRule(n->right);
      if (isCompareBranch(n) || foldNode(n)) continue;
      if (n->left && n->right && n->left->node_class == NC_Constant && n->right->node_class != NC_Constant && isCommutative(op)) {
        std::swap(n->left, n->right);
        ++changes;
      }
    }
  }
  bool statementOf(TreeItem* item) {
    OperandNode* t = item->tree;
    if (!t || t->node_class >= NC_Control) return false;
    statement = item->sequence;
    // The reader is past the function by now: what folding reports belongs to the statement.
    const SavedLine at(p, item->line ? item->line : current_line(p));
    if (t->node_class == NC_Variable) leafRule(t);
    else foldStatement(t);
    for (ValueRecord* r = t->value->next; r; r = r->next)
      if (record_of(r, item) && r->kind == VK_Result && r->target) foldStatement(r->target->left);
    running.update(item);
    return true;
  }
};

TreeItem* itemAfter(TreeItem* t) {
  for (TreeItem* n = t->next; n; n = n->next)
    if (n->tree) return n;
  return nullptr;
}

bool startsWithLabel(Pass1& p, std::uint16_t block, std::uint16_t label) {
  for (TreeItem* t = block_at(p, block).trees; t; t = t->next) {
    if (!t->tree || t->tree->node_class == NC_Scope) continue;
    return t->tree->node_class == NC_Control && t->tree->op == CC_Label && t->tree->uses == label;
  }
  return false;
}

// A compare-and-branch of two constants: the branch it always takes stays.
bool resolveBranch(Pass1& p, std::uint16_t block, TreeItem* item) {
  OperandNode* c = item->tree;
  if (!isCompareBranch(c) || !c->left || !c->right || c->left->node_class != NC_Constant ||
      c->right->node_class != NC_Constant)
    return false;
  std::uint32_t truth = 0;
  if (!fold_constants(p, c->op, c->left, c->right, false, &truth)) return false;
  TreeItem* jump = itemAfter(item);
  if (!jump || jump->tree->node_class != NC_Control || jump->tree->op == CC_Label || jump->tree->op == CC_Return) return false;
  BasicBlock& b = block_at(p, block);
  if (!b.successor[0] || !b.successor[1]) internal_error(p);
  const std::uint16_t label = jump->tree->uses;
  std::uint16_t target = 0;
  for (std::uint16_t s : b.successor)
    if (startsWithLabel(p, s, label)) target = s;
  if (!target) internal_error(p);
  const std::uint16_t other = b.successor[0] == target ? b.successor[1] : b.successor[0];
  if (truth == 1) {
    if (jump->tree->op == 8) return false;
    remove_flow_edge(p, block, other);
    jump->tree->op = CC_Jump;
    item->tree = jump->tree;
    unlink_item(p, block, jump);
  } else {
    remove_flow_edge(p, block, target);
    unlink_item(p, block, jump);
    unlink_item(p, block, item);
  }
  return true;
}

}  // namespace

unsigned propagate_constants(Pass1& p) {
  OptimiserState& d = p.optimiser;
  if (has_inline_assembly(p)) return 0;
  unsigned total = 0;
  for (bool again = true; again;) {
    Propagator s{p, d, RunningDefinitions(p), 0, 0, {}};
    bool branches = false;
    for (std::uint16_t b : p.semantics.flow.layout) {
      s.running.enter(b);
      for (TreeItem* t = block_at(p, b).trees; t; t = t->next) {
        s.statementOf(t);
        if (resolveBranch(p, b, t)) {
          branches = true;
          break;
        }
      }
    }
    clear_operand_cache(p);
    total += s.changes + (branches ? 1 : 0);
    again = s.changes != 0 || branches;
    if (again) {
      count_uses(p);
      refresh_flow_facts(p);
    }
  }
  if (total) d.changed = true;
  return total;
}

}  // namespace yelta
