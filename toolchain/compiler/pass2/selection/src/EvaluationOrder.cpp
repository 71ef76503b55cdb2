/*
 * Labels operator trees bottom-up with the bytes their operands need, then turns the two needs of
 * a node into an order when selection reaches it. Labelling must be finished first, since
 * set_evaluation_order leaves unlabelled nodes alone.
 */
#include "EvaluationOrder.h"

#include <vector>

#include "Operations.h"
#include "Pass2.h"

namespace yorva {

namespace {

bool isDouble(const OperandTreeNode* n) { return n && n->value && (n->value->flags & kClassMask) == OC_Double; }

void labelOperand(const OperandTreeNode* n, OperandTreeNode* c) {
  if (!c || c->need_done) return;
  // Under an address operator the leaf costs the width of the address, not of the object: a
  // 100-byte array counts as its pointer.
  if (n->op == TO_Address) c->need = n->value ? n->value->width : 0;
  else if (c->kind != NK_Operator && c->value) c->need = c->value->width;
  c->need_done = 1;
}

void labelNode(OperandTreeNode* n) {
  labelOperand(n, n->left);
  labelOperand(n, n->right);
  if (n->left && n->right) {
    const std::uint16_t l = n->left->need, r = n->right->need;
    // Equal needs cost one more, as one result is held while the other is computed: 2 and 2 give
    // 3, but 4 and 2 give 4.
    n->need = static_cast<std::uint16_t>(l == r ? l + 1 : (l > r ? l : r));
  } else if (const OperandTreeNode* only = n->left ? n->left : n->right) {
    n->need = only->need;
  }
  n->need_done = 1;
}

// Operator nodes, children before parents, each once (nodes are shared inside a block).
void labelTree(OperandTreeNode* root) {
  std::vector<std::pair<OperandTreeNode*, bool>> stack{{root, false}};
  std::vector<OperandTreeNode*> visited;
  while (!stack.empty()) {
    auto [n, expanded] = stack.back();
    stack.pop_back();
    // Tested on both visits, so a shared node that was pushed twice is labelled once.
    if (!n || n->kind != NK_Operator || n->need_done) continue;
    if (!expanded) {
      stack.push_back({n, true});
      stack.push_back({n->right, false});
      stack.push_back({n->left, false});
      continue;
    }
    labelNode(n);
  }
}

void setLeaf(OperandTreeNode* c, std::uint8_t order) {
  if (c && c->kind != NK_Operator) c->order = order;
}

}  // namespace

void label_evaluation_order(Pass2& p) {
  for (std::uint16_t i = 0; i < block_count(p); ++i)
    for (StatementItem* s = block_statements(p, p.tables.block_order.blocks[i]); s; s = s->next)
      if (s->tree) labelTree(s->tree);
}

void set_evaluation_order(OperandTreeNode* n) {
  if (!n || n->kind != NK_Operator || !n->need_done || !n->left) return;
  if (!n->right) {
    // The mark is read when the address node itself is reached, so a parent must be ordered before
    // its child. It forces left first there, whatever the needs.
    if (n->op == TO_Indirect) n->left->address_operand = 1;
    n->order = 1;
    setLeaf(n->left, 1);
    return;
  }
  if (n->address_operand) {
    n->order = n->left->order = n->right->order = 1;
    return;
  }
  // Ties go left; needs of 2 and 4 give order 2.
  const std::uint8_t order = n->left->need >= n->right->need ? 1 : 2;
  n->order = order;
  setLeaf(n->left, order);
  setLeaf(n->right, order);
}

bool right_operand_first(const OperandTreeNode* n) {
  return n->order == 2 && !isDouble(n) && !isDouble(n->left) && !isDouble(n->right) && n->op != TO_BitAccess;
}

}  // namespace yorva
