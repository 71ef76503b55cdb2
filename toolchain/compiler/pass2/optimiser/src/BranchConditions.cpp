/*
 * Simplifies a compare statement together with the conditional jump right after it. eachBranch
 * finds such pairs in block order and hands both to a rule, which may replace the compare's
 * operands and must then adjust the jump's condition to keep the same branch.
 * simplify_branch_conditions applies all the rules and returns the number of changes;
 * narrow_byte_compares applies the byte narrowing alone.
 */
#include "BranchConditions.h"

#include "BranchRules.h"
#include "ConversionForms.h"
#include "Operations.h"
#include "TreeEdits.h"

namespace yorva {

namespace {

bool isRelation(const OperandTreeNode* n) {
  return n && n->kind == NK_Operator && n->op >= TO_Less && n->op <= TO_NotEqual && n->left && n->right;
}

bool isIntegerClass(std::uint32_t cls) { return cls >= OC_SignedByte && cls <= OC_UnsignedLong; }

// A relation's 0 or 1 widened from its bit, used once; with `odd`, also that masked with an
// odd constant ((int)(a < b) & 1 is (int)(a < b)).
OperandTreeNode* widenedRelation(OperandTreeNode* n, bool odd) {
  // An odd mask keeps bit 0, the only bit a 0 or 1 can have set: 1 & 3 is still 1, while 1 & 2
  // would be 0.
  if (odd && n->op == TO_And && n->right && n->right->kind == NK_Constant && (n->right->value->constant & 1) &&
      is_removable(n))
    n = n->left;
  const bool widened = is_widening(n) && source_class_of(n) == OC_Bit && is_removable(n);
  return widened && isRelation(n->left) && is_removable(n->left) ? n->left : nullptr;
}

// The jump that a relation's truth takes, or its falsehood (`inverse`); odd kinds compare
// unsigned, the next even kind signed.
std::uint8_t jumpOf(std::uint8_t relation, bool inverse, bool is_signed) {
  // The inverse of a relation gets the code of its opposite: a signed a < b taken when false gives
  // 7 + 1 = 8, the same as a >= b taken when true. Equality returns early because signedness makes
  // no difference to it.
  std::uint8_t base = 0;
  switch (relation) {
    case TO_Less: base = inverse ? 7 : 1; break;
    case TO_Greater: base = inverse ? 5 : 3; break;
    case TO_LessEqual: base = inverse ? 3 : 5; break;
    case TO_GreaterEqual: base = inverse ? 1 : 7; break;
    case TO_Equal: return inverse ? kJumpNotEqual : kJumpEqual;
    default: return inverse ? kJumpEqual : kJumpNotEqual;
  }
  return static_cast<std::uint8_t>(base + (is_signed ? 1 : 0));
}

bool isConstant(const OperandTreeNode* n, std::uint64_t v) {
  // Only the low 32 bits of the node's constant take part.
  return n && n->kind == NK_Constant && static_cast<std::uint32_t>(n->value->constant) == v;
}

bool isByteVariable(const OperandTreeNode* n) {
  const std::uint32_t cls = n ? class_of(n) : 0;
  // The long classes pass as well as the byte ones; two-byte classes and volatile names do not.
  return n && n->kind == NK_Name && !is_volatile_node(n) &&
         (cls == OC_SignedByte || cls == OC_UnsignedByte || cls == OC_SignedLong || cls == OC_UnsignedLong);
}

bool isLogicalNot(const OperandTreeNode* n) { return n && n->kind == NK_Operator && n->op == TO_LogicalNot && n->left; }

struct Branches {
  Pass2& p;

  OperandTreeNode* constant(std::uint64_t v, std::uint32_t cls, std::uint16_t stmt) {
    OperandTreeNode* c = new_tree_node(p, NK_Constant);
    make_constant(c, v, cls);
    c->value->stmt = stmt;
    c->uses = 1;
    return c;
  }

  // (a < b) == 0 branches on a >= b; !!x and !x test x itself.
  int testOfAValue(StatementItem* s, OperandTreeNode* jump) {
    OperandTreeNode* b = s->tree;
    OperandTreeNode* l = b->left;
    OperandTreeNode* r = b->right;
    // The tested value must have no other user, and only 0 and 1 are handled, the two results a
    // relation or logical not can give.
    if (l->kind != NK_Operator || l->uses != 1 || !(isConstant(r, 0) || isConstant(r, 1))) return 0;
    if (jump->condition != kJumpEqual && jump->condition != kJumpNotEqual) return 0;
    const bool one = isConstant(r, 1);
    // The relation itself, or its 0 or 1 widened from its bit.
    OperandTreeNode* relation = isRelation(l) && class_of(r) == OC_Bit ? l : widenedRelation(l, class_of(b->left) != OC_Bit);
    if (relation && isIntegerClass(class_of(relation->left))) {
      // For (a < b) == 0 with a jump on equal, one is false and when_false comes out true, so the
      // jump becomes the one for a >= b. Against 1 the same jump keeps a < b.
      const bool when_false = (jump->condition == kJumpEqual) != one;
      jump->condition = jumpOf(relation->op, when_false, !is_unsigned_operation(relation));
      b->left = relation->left;
      b->right = relation->right;
      return 1;
    }
    if (!isLogicalNot(l)) return 0;
    OperandTreeNode* x = nullptr;
    bool flip = false;
    if (isLogicalNot(l->left) && isByteVariable(l->left->left)) {
      x = l->left->left;
      flip = one;  // !!x == 1 is x != 0
    } else if (isByteVariable(l->left)) {
      x = l->left;
      flip = !one;  // !x == 0 is x != 0
    }
    if (!x) return 0;
    // The new compare is against 0, so a test that held for a nonzero x has to swap equal and not
    // equal. !x == 1 needs no swap: it is x == 0 already.
    if (flip) jump->condition = jump->condition == kJumpEqual ? kJumpNotEqual : kJumpEqual;
    b->left = x;
    b->right = constant(0, class_of(x), s->number);
    return 1;
  }

  // A widened byte against a constant it can hold is compared as bytes.
  int byteCompare(StatementItem* s, OperandTreeNode* jump) {
    OperandTreeNode* b = s->tree;
    OperandTreeNode* l = b->left;
    OperandTreeNode* r = b->right;
    if (!is_widening(l) || integer_width(class_of(l)) != 2 || has_own_destinations(l) || r->kind != NK_Constant) return 0;
    const std::uint32_t from = source_class_of(l);
    const auto c = static_cast<std::uint32_t>(r->value->constant) & 0xFFFF;
    // A signed byte reaches only 0 to 127 here: 127 is narrowed, but 200 is not, nor is -1, which
    // reads as 0xFFFF after the mask.
    if (from == OC_SignedByte && c < 0x80) {
      b->left = l->left;
      b->right = constant(c, OC_SignedByte, s->number);
      return 1;
    }
    if (from == OC_UnsignedByte && c < 0x100) {
      b->left = l->left;
      b->right = constant(c, OC_UnsignedByte, s->number);
      // A zero-extended 200 is above 100 as a word, but as a signed byte it would be -56, so the
      // jump has to compare unsigned from now on.
      make_jump_unsigned(jump);
      return 1;
    }
    return 0;
  }

  template <class Rule>
  unsigned eachBranch(Rule rule) {
    unsigned changes = 0;
    for (std::uint16_t i = 0; i < block_count(p); ++i) {
      for (StatementItem* s = block_statements(p, p.tables.block_order.blocks[i]); s; s = s->next) {
        OperandTreeNode* b = s->tree;
        if (!b || b->kind != NK_Operator || b->op != TO_Compare || !b->left || !b->right) continue;
        // The jump must be the very next statement, since the rules change its condition along
        // with the compare.
        if (!s->next || !s->next->tree || s->next->tree->op != CO_ConditionalJump) continue;
        if (is_volatile_node(b->left) || is_volatile_node(b->right) || b->value->next) continue;
        changes += static_cast<unsigned>(rule(s, s->next->tree));
      }
    }
    return changes;
  }
};

}  // namespace

int simplify_branch_conditions(Pass2& p) {
  Branches b{p};
  return static_cast<int>(b.eachBranch([&](StatementItem* s, OperandTreeNode* jump) {
    int changed = bitwise_on_bytes(p, s, jump);
    const int tested = b.testOfAValue(s, jump);
    // A mask is tested only where no relation or logical not was.
    changed += tested ? tested : mask_test(p, s, jump);
    // Narrowing comes last so that it sees the operands the earlier rules uncovered: (c < 5) == 0
    // first becomes a compare of the widened c with 5, then one of bytes.
    return changed + b.byteCompare(s, jump);
  }));
}

void narrow_byte_compares(Pass2& p) {
  Branches b{p};
  b.eachBranch([&](StatementItem* s, OperandTreeNode* jump) { return b.byteCompare(s, jump); });
}

}  // namespace yorva
