// Small edits that the intermediate-level rewrites share: a node made a constant in place,
// a node replaced by one of its operands, the slots of every statement's trees visited
// children first, and edges of the flow graph taken away.
#pragma once

#include <cstdint>
#include <vector>

#include "DataFlow.h"
#include "OperandTrees.h"
#include "Pass2.h"

namespace yorva {

bool is_volatile_node(const OperandTreeNode* n);
std::uint32_t class_of(const OperandTreeNode* n);
bool is_unsigned_class(std::uint32_t cls);
bool is_commutative_operator(std::uint8_t op);
// The node becomes a constant leaf of the class; its destinations stay.
void make_constant(OperandTreeNode* n, std::uint64_t value, std::uint32_t cls);
// A floating constant's value: a double by its 8 bytes, a float by its low 4.
double floating_value(std::uint64_t bits, std::uint32_t cls);
// An operator over constants becomes their value; false when it does not fold.
bool fold_in_place(Pass2& p, OperandTreeNode* n);
// Every foldable operator node of the tree becomes its value (compares stay).
void fold_tree(Pass2& p, OperandTreeNode* tree);

// fold_tree over the trees of one children-first walk that replaces nodes in the slots of
// the node it is at: a subtree found with nothing to fold is not walked again (a long
// chain is folded once, not once per link). A node settled so is an operator whose
// operands are not all constants and whose operator children are settled too: no slot
// replacement below it can happen later in the walk, and no fold can reach it. Any other
// change (a node rewritten in place, whose other parents may be settled) needs `forget`.
class SettledFolds {
 public:
  SettledFolds() = default;
  ~SettledFolds() { forget(); }
  SettledFolds(const SettledFolds&) = delete;
  SettledFolds& operator=(const SettledFolds&) = delete;
  // After a replacement in a slot of `tree` (or of the root, by `tree`), as fold_tree on it.
  void fold(Pass2& p, OperandTreeNode* tree);
  // Nothing is taken as settled any more.
  void forget();

 private:
  static constexpr std::uint8_t kSettled = 0x02;
  static bool settled(const OperandTreeNode* n) { return !n || n->kind != NK_Operator || (n->marks & kSettled); }
  std::vector<OperandTreeNode*> settled_;
};
// The node in the slot is replaced by `by` (one of its operands): of the same class, the
// slot takes it with the node's destinations; otherwise the node becomes a copy of it.
void replace_in_slot(OperandTreeNode** slot, OperandTreeNode* by, std::uint16_t stmt);

// visit(slot, parent, statement) for each statement's root (parent null), the two child
// slots of every operator node of its trees, children first, and the tree of each
// expression destination; returns the sum of what visit returns.
template <class Visit>
unsigned for_each_slot(Pass2& p, Visit visit) {
  unsigned sum = 0;
  for (std::uint16_t i = 0; i < block_count(p); ++i) {
    const std::uint16_t b = p.tables.block_order.blocks[i];
    for (StatementItem* s = block_statements(p, b); s; s = s->next) {
      if (!is_walkable(s->tree)) continue;
      auto walkTree = [&](OperandTreeNode** root) {
        ExpressionWalk walk(0x40);
        walk.begin(*root);
        while (OperandTreeNode* n = walk.next()) {
          if (n->left) sum += visit(&n->left, n, s);
          if (n->right) sum += visit(&n->right, n, s);
        }
        sum += visit(root, static_cast<OperandTreeNode*>(nullptr), s);
      };
      walkTree(&s->tree);
      if (!is_walkable(s->tree)) continue;
      for (OperandValueRecord* r = s->tree->value->next; r; r = r->next)
        if (belongs_to(r, s) && r->value_kind == VK_Expression && r->tree) walkTree(&r->tree);
    }
  }
  return sum;
}

// The first and the last statement with a tree.
StatementItem* first_statement(Pass2& p, std::uint16_t block);
StatementItem* last_statement(Pass2& p, std::uint16_t block);
bool is_label(const OperandTreeNode* t);
// A signed jump kind (2, 4, 6, 8) becomes its unsigned kind, once its operands are unsigned.
void make_jump_unsigned(OperandTreeNode* jump);
bool is_jump(const OperandTreeNode* t);
// One edge from a to b goes from both lists and from a's first two successors (a branch
// to the next block and the fall-through are two edges).
void remove_flow_edge(Pass2& p, std::uint16_t a, std::uint16_t b);
bool has_flow_edge(Pass2& p, std::uint16_t a, std::uint16_t b);
// The statements after `last` go to a new block laid out right after the block, which
// takes over the block's successors (and its being the exit); the block falls through
// into it. Returns the new block's number.
std::uint16_t split_block_after(Pass2& p, std::uint16_t block, StatementItem* last);

}  // namespace yorva
