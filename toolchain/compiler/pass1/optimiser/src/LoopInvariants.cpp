// Invariant code motion: in the blocks that run on every pass through a loop, a
// computation whose operands no statement of the loop changes is made once in the
// preheader, into a temporary that the loop reads; an assignment of such a value to a
// variable that the loop neither reads first nor assigns again moves out whole.
#include <unordered_set>
#include <vector>

#include "Expressions.h"
#include "FlowFacts.h"
#include "Identifiers.h"
#include "Loops.h"
#include "Optimiser.h"
#include "Pass1.h"
#include "Statements.h"

namespace yelta {

namespace {

// Movable computations: arithmetic, bit operations and conversions. Loads through
// pointers, addresses, truth values, calls and compare-and-branch operators stay.
bool isMovableComputation(std::uint8_t op) {
  if (op == OP_Address || op == OP_Indirect || op == OP_Not || (op >= 16 && op <= 23)) return false;
  return (op >= 1 && op <= 15) || (op >= 24 && op <= 30) || (op >= 41 && op <= 58) || (op >= 61 && op <= 80);
}

struct Invariants {
  Pass1& p;
  LoopRegion& loop;
  std::unordered_set<const OperandNode*> shared;
  std::unordered_set<const OperandNode*> marked;
  TreeItem* item = nullptr;
  unsigned changes = 0;

  // One operand: a constant, a marked node, or a variable the loop leaves alone.
  bool operandPasses(const OperandNode* o, bool& variable) {
    if (!o) return true;
    if (o->node_class == NC_Constant) return !(o->value->flags & VF_Volatile);
    if (o->node_class == NC_Operator) return variable = marked.count(o) != 0;
    return variable = is_loop_invariant(p, loop, o);
  }
  bool invariantNode(const OperandNode* n) {
    // A node that later statements of its block read too stands for one value: they all
    // read the temporary. One that another block reads stays.
    if (!isMovableComputation(n->op) || shared.count(n) || n->value->statement != item->sequence) return false;
    if (n->value->flags & VF_Volatile) return false;
    bool variable = false;
    return operandPasses(n->left, variable) && operandPasses(n->right, variable) && variable;
  }
  bool allRecordsMovable(const OperandNode* n) {
    bool any = false;
    for (const ValueRecord* r = n->value->next; r; r = r->next) {
      if (!record_of(r, item)) return false;
      if (!record_moves_out(p, loop, r)) return false;
      any = true;
    }
    return any;
  }
  // The preheader computes `n` into a new temporary, which `n` becomes.
  void hoist(OperandNode* n) {
    TreeItem* t = new_preheader_statement(p, loop, *item, nullptr);
    t->tree = copy_statement_tree(p, n, t->sequence, t->sequence);
    const char* name = nullptr;
    const std::uint16_t temporary = new_temporary(p, *n->value, name);
    append_temporary_record(p, t->tree, temporary, t->sequence);
    make_variable_leaf(p, n, name, temporary);
    ++changes;
  }
  void markTree(OperandNode* root) {
    OperatorWalk walk;
    walk.begin(root);
    while (OperandNode* n = walk.next())
      if (invariantNode(n)) marked.insert(n);
  }
  // Every marked operand of an unmarked node goes; `keepRoot`: the root stays even when marked.
  void hoistMarkedOperands(OperandNode* root, bool keepRoot) {
    std::vector<OperandNode*> nodes;
    OperatorWalk walk;
    walk.begin(root);
    while (OperandNode* n = walk.next()) nodes.push_back(n);
    for (OperandNode* n : nodes) {
      if (marked.count(n) && !(n == root && keepRoot)) continue;
      for (OperandNode* o : {n->left, n->right})
        if (o && marked.count(o)) hoist(o);
    }
    if (!keepRoot && marked.count(root)) hoist(root);
  }
  // x = y with y unchanged by the loop: when x may move, the statement runs once in the
  // preheader instead. A leaf other statements read stays, as the value they read.
  bool leafStatement(std::uint16_t block) {
    OperandNode* t = item->tree;
    if (t->uses > 1 || t->value->statement != item->sequence || shared.count(t)) return false;
    if (!value_is_loop_invariant(p, loop, *t->value) || !allRecordsMovable(t)) return false;
    unlink_item(p, block, item);
    loop.hoisted.push_back(item);
    ++changes;
    return true;
  }
  // Returns whether the statement left its block.
  bool statement(std::uint16_t block) {
    OperandNode* t = item->tree;
    if (t && t->node_class == NC_Variable) return leafStatement(block);
    if (!t || t->node_class != NC_Operator || t->op == OP_Call || t->op == OP_Argument) return false;
    marked.clear();
    markTree(t);
    for (ValueRecord* r = t->value->next; r; r = r->next)
      if (record_of(r, item) && r->kind == VK_Result && r->target && r->target->left) markTree(r->target->left);
    if (marked.count(t) && allRecordsMovable(t) && tree_moves_whole(t)) {
      unlink_item(p, block, item);
      loop.hoisted.push_back(item);
      ++changes;
      return true;
    }
    // A root with assignments that must stay is read from its temporary by them.
    hoistMarkedOperands(t, !t->value->next);
    for (ValueRecord* r = t->value->next; r; r = r->next)
      if (record_of(r, item) && r->kind == VK_Result && r->target && r->target->left) {
        OperandNode* address = r->target->left;
        hoistMarkedOperands(address, false);
      }
    return false;
  }
};

}  // namespace

unsigned hoist_loop_invariants(Pass1& p, LoopRegion& loop) {
  Invariants inv{p, loop, nodes_shared_across_blocks(p), {}};
  for (std::uint16_t b : loop.blocks) {
    if (!dominates_exits(p, loop, b)) continue;
    for (TreeItem* t = block_at(p, b).trees; t;) {
      TreeItem* next = t->next;
      inv.item = t;
      inv.statement(b);
      t = next;
    }
  }
  return inv.changes;
}

}  // namespace yelta
