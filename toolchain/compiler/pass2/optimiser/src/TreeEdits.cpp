/*
 * Edits expression trees and the block graph in place. Folding asks fold_constants for a value and
 * writes it into the same node, so parents keep their pointers; SettledFolds marks nodes to skip
 * on later walks and remembers them so that the marks can be taken off. Replacing a node also has
 * to look after the destination records chained behind its value. The graph edits keep the
 * successor list, the predecessor list and the succ1/succ2 pair of a block in step, and splitting
 * a block is built on them.
 */
#include "TreeEdits.h"

#include <cstring>
#include <vector>

#include "FlowGraph.h"
#include "Operations.h"
#include "Tables.h"

namespace yorva {

bool is_volatile_node(const OperandTreeNode* n) { return n && (n->value->flags & kVolatileBit); }

std::uint32_t class_of(const OperandTreeNode* n) { return n->value->flags & kClassMask; }

bool is_unsigned_class(std::uint32_t cls) { return cls == OC_UnsignedByte || cls == OC_UnsignedWord || cls == OC_UnsignedLong; }

bool is_commutative_operator(std::uint8_t op) {
  return op == TO_Add || op == TO_Multiply || op == TO_And || op == TO_Or || op == TO_Xor || op == TO_Equal ||
         op == TO_NotEqual || op == TO_LogicalAnd || op == TO_LogicalOr;
}

double floating_value(std::uint64_t bits, std::uint32_t cls) {
  if (cls == OC_Double) {
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
  }
  const auto low = static_cast<std::uint32_t>(bits);
  float f;
  std::memcpy(&f, &low, sizeof f);
  return f;
}

// The value record is reused and its next link is left alone, which is what keeps the
// destinations. The unsigned flag is derived from the class again, since fold_in_place reads it
// from the node.
void make_constant(OperandTreeNode* n, std::uint64_t value, std::uint32_t cls) {
  n->kind = NK_Constant;
  n->op = 0;
  n->left = n->right = nullptr;
  OperandValueRecord* v = n->value;
  v->value_kind = VK_Constant;
  v->constant = value;
  v->name = nullptr;
  v->var = 0;
  v->tree = nullptr;
  v->flags = (v->flags & ~(kClassMask | kUnsignedBit | kVolatileBit)) | cls | (is_unsigned_class(cls) ? kUnsignedBit : 0);
  v->width = operand_class_bytes(cls);
}

bool fold_in_place(Pass2& p, OperandTreeNode* n) {
  // A unary operator passes with a null right operand; a compare stays an operator even over two
  // constants.
  if (n->kind != NK_Operator || n->op == TO_Compare || !n->left) return false;
  const FoldResult f = fold_constants(p, n->op, n->left, n->right, (n->value->flags & kUnsignedBit) != 0);
  if (!f.folded) return false;
  make_constant(n, f.value, f.result_class);
  return true;
}

// Children come first, so one walk folds nested constants: in (2 + 3) * 4 the sum is already the
// leaf 5 when the product is reached, which becomes 20.
void fold_tree(Pass2& p, OperandTreeNode* tree) {
  ExpressionWalk walk(0x20);
  walk.begin(tree);
  while (OperandTreeNode* n = walk.next()) fold_in_place(p, n);
}

void SettledFolds::fold(Pass2& p, OperandTreeNode* tree) {
  // The node whose slot changed was settled by the fold after a change in its other slot.
  tree->marks = static_cast<std::uint8_t>(tree->marks & ~kSettled);
  ExpressionWalk walk(0x20);
  walk.begin(tree);
  auto stops = [](OperandTreeNode* n) { return (n->marks & kSettled) != 0; };
  while (OperandTreeNode* n = walk.next_shallow(stops)) {
    // The walk can stop at a settled node and still return it, hence the test before folding.
    if (stops(n) || fold_in_place(p, n)) continue;
    // Constant operands may fold later, in another state of the pass (a pointer difference).
    const bool constant_operands = n->left && n->left->kind == NK_Constant && (!n->right || n->right->kind == NK_Constant);
    // A compare with constant operands may settle because fold_in_place never folds it. An
    // unsettled operator child keeps its parent unsettled, so the next walk still gets down to
    // that child.
    if ((constant_operands && n->op != TO_Compare) || !settled(n->left) || !settled(n->right)) continue;
    n->marks = static_cast<std::uint8_t>(n->marks | kSettled);
    settled_.push_back(n);
  }
}

// A node unmarked by fold and settled again is listed twice; clearing its bit twice does no harm.
// The listed nodes must still exist here.
void SettledFolds::forget() {
  for (OperandTreeNode* n : settled_) n->marks = static_cast<std::uint8_t>(n->marks & ~kSettled);
  settled_.clear();
}

void replace_in_slot(OperandTreeNode** slot, OperandTreeNode* by, std::uint16_t stmt) {
  OperandTreeNode* n = *slot;
  if (class_of(by) == class_of(n)) {
    // The node's own destinations follow the operand that now stands in its place.
    OperandValueRecord** keep = &n->value->next;
    OperandValueRecord** end = &by->value->next;
    while (*end) end = &(*end)->next;
    // Only the records of stmt move to the end of the operand's chain. With records of statements
    // 5, 7, 5 and stmt 5, the operand gains two and the node keeps the one of 7. After an unlink,
    // keep already points at the following record, so it does not advance.
    while (*keep) {
      OperandValueRecord* r = *keep;
      if (r->stmt != stmt) {
        keep = &r->next;
        continue;
      }
      *keep = r->next;
      r->next = nullptr;
      *end = r;
      end = &r->next;
    }
    *slot = by;
    return;
  }
  // Saved first, because the two copies below overwrite both the node's value pointer and its
  // record's next link. The use count is kept too, as the same parents still point at this node.
  OperandValueRecord* chain = n->value->next;
  OperandValueRecord* own = n->value;
  const std::uint16_t uses = n->uses;
  *n = *by;
  *own = *by->value;
  n->value = own;
  n->uses = uses;
  // A settled mark copied from the operand would not be in the settled_ list, so forget would
  // never clear it.
  n->marks = 0;
  own->next = chain;
}

StatementItem* first_statement(Pass2& p, std::uint16_t block) {
  for (StatementItem* s = block_statements(p, block); s; s = s->next)
    if (s->tree) return s;
  return nullptr;
}

StatementItem* last_statement(Pass2& p, std::uint16_t block) {
  StatementItem* last = nullptr;
  for (StatementItem* s = block_statements(p, block); s; s = s->next)
    if (s->tree) last = s;
  return last;
}

// Kinds 2, 4, 6, 8 become 1, 3, 5, 7; the odd kinds stay, so a second call changes nothing.
void make_jump_unsigned(OperandTreeNode* jump) {
  if (jump->condition >= 1 && jump->condition <= 8 && jump->condition % 2 == 0) --jump->condition;
}

bool is_label(const OperandTreeNode* t) { return t && t->kind == NK_Control && t->op == CO_Label; }

bool is_jump(const OperandTreeNode* t) {
  return t && t->kind == NK_Control && (t->op == CO_Jump || t->op == CO_ConditionalJump);
}

bool has_flow_edge(Pass2& p, std::uint16_t a, std::uint16_t b) {
  for (std::uint16_t l = block_record(p, a)->succs; l; l = flow_edge(p, l)->next_succ)
    if (flow_edge(p, l)->to == b) return true;
  return false;
}

void remove_flow_edge(Pass2& p, std::uint16_t a, std::uint16_t b) {
  BlockRecord* from = block_record(p, a);
  BlockRecord* to = block_record(p, b);
  // The loop holds the address of the link, so the head of the list and a later edge are unlinked
  // alike. It stops at the first match, leaving a parallel edge to the same block in place.
  for (std::uint16_t* l = &from->succs; *l; l = &flow_edge(p, *l)->next_succ) {
    if (flow_edge(p, *l)->to != b) continue;
    *l = flow_edge(p, *l)->next_succ;
    break;
  }
  for (std::uint16_t* l = &to->preds; *l; l = &flow_edge(p, *l)->next_pred) {
    if (flow_edge(p, *l)->from != a) continue;
    *l = flow_edge(p, *l)->next_pred;
    break;
  }
  const auto plus_one = static_cast<std::uint16_t>(b + 1);
  // These fields hold the block number plus one, with 0 for none: block 3 is stored as 4. Testing
  // succ2 first means that when both name b, succ1 survives; when succ1 goes, succ2 moves down so
  // that no gap is left.
  if (from->succ2 == plus_one) {
    from->succ2 = 0;
  } else if (from->succ1 == plus_one) {
    from->succ1 = from->succ2;
    from->succ2 = 0;
  }
}

std::uint16_t split_block_after(Pass2& p, std::uint16_t block, StatementItem* last) {
  table_new(p, TK_Blocks);
  const auto added = static_cast<std::uint16_t>(table_count(p, TK_Blocks) - 1);
  BlockOrder& order = p.tables.block_order;
  reserve_block_order(p, 1);
  std::uint16_t at = 0;
  while (at < order.used && order.blocks[at] != block) ++at;
  // Shifted from the end so that no entry is overwritten before it is copied: splitting block 1 in
  // the order 0, 1, 2 with new block 3 gives 0, 1, 3, 2.
  for (std::uint16_t i = order.used; i > at + 1; --i) order.blocks[i] = order.blocks[i - 1];
  order.blocks[at + 1] = added;
  ++order.used;
  // The tail is handed over before last->next is cleared, or it would be lost. When last is the
  // final statement, the new block starts empty.
  set_block_statements(p, added, last->next);
  last->next = nullptr;
  // The successors in the order they were added: a branch's fall-through stays first.
  std::vector<std::uint16_t> successors;
  for (std::uint16_t l = block_record(p, block)->succs; l; l = flow_edge(p, l)->next_succ)
    successors.insert(successors.begin(), flow_edge(p, l)->to);
  // The old edges go before the one to the new block is added, which leaves that block as the only
  // successor. A block that looped to itself is now entered again from the new block.
  for (std::uint16_t s : successors) remove_flow_edge(p, block, s);
  for (std::uint16_t s : successors) add_flow_edge(p, added, s);
  add_flow_edge(p, block, added);
  if (p.trees.exit_block == block) p.trees.exit_block = added;
  return added;
}

}  // namespace yorva
