#include "TreeRewrites.h"

#include <cstring>

#include "ConversionForms.h"
#include "DataFlow.h"
#include "Operations.h"
#include "TreeEdits.h"
#include "TreeRewriteWalks.h"

namespace yorva {

namespace {

bool isOperator(const OperandTreeNode* n, std::uint8_t op) { return n && n->kind == NK_Operator && n->op == op; }

bool isRelation(const OperandTreeNode* n) {
  return n && n->kind == NK_Operator && n->op >= TO_Less && n->op <= TO_NotEqual && n->left && n->right;
}

// A byte widened to a word, with the sign of its source; 0 for anything else.
std::uint32_t byteWidening(const OperandTreeNode* n) {
  if (!is_widening(n) || integer_width(class_of(n)) != 2 || has_own_destinations(n)) return 0;
  const std::uint32_t from = source_class_of(n);
  return is_byte_operand_class(from) ? from : 0;
}

// A compare, or a relation kept as a value: how it is made to compare unsigned.
struct Comparison {
  OperandTreeNode* node;
  OperandTreeNode* jump;  // a compare's, none for a relation

  void makeUnsigned() const {
    if (jump) make_jump_unsigned(jump);
    else node->value->flags |= kUnsignedBit;
  }
};

// A widened byte compared with a widened byte of the same sign, or with a constant that
// byte holds, is compared as bytes. Both extensions keep the order of bytes of their own
// sign in either sense of the compare, so a zero-extended byte compares unsigned and a
// sign-extended one keeps the compare's own sense.
struct ByteCompare {
  Pass2& p;
  std::uint16_t stmt;

  OperandTreeNode* byteConstant(OperandTreeNode* c, std::uint32_t cls) {
    OperandTreeNode* b = c;
    if (c->uses > 1) {
      b = copy_node(p, c);
      b->value->stmt = stmt;
      --c->uses;
    }
    make_constant(b, constant_at(c->value->constant, cls), cls);
    return b;
  }

  // The widened side w against the other side k: the byte class, or 0.
  static std::uint32_t classAgainst(std::uint32_t w, const OperandTreeNode* k) {
    if (w == OC_SignedByte && constant_in_range(k, -128, 127)) return OC_SignedByte;
    if (w == OC_UnsignedByte && constant_in_range(k, 0, 255)) return OC_UnsignedByte;
    return 0;
  }

  void narrow(const Comparison& c) {
    OperandTreeNode* n = c.node;
    const std::uint32_t lw = byteWidening(n->left);
    const std::uint32_t rw = byteWidening(n->right);
    if (!lw && !rw) return;
    std::uint32_t cls = 0;
    if (lw && lw == rw) {
      cls = lw;
    } else if (lw && !rw) {
      cls = classAgainst(lw, n->right);
    } else if (rw && !lw) {
      cls = classAgainst(rw, n->left);
    }
    if (!cls) return;
    for (OperandTreeNode** side : {&n->left, &n->right})
      *side = (*side)->kind == NK_Constant ? byteConstant(*side, cls) : (*side)->left;
    if (cls == OC_UnsignedByte) c.makeUnsigned();
  }
};

// One side a bit, the other an integer constant 0 or 1 (a bit compare's side folded).
bool comparesBitWithNumber(const OperandTreeNode* n) {
  const auto number = [](const OperandTreeNode* c) {
    return c->kind == NK_Constant && class_of(c) != OC_Bit && is_integer_class(class_of(c)) && c->value->constant <= 1;
  };
  return (class_of(n->left) == OC_Bit && number(n->right)) || (class_of(n->right) == OC_Bit && number(n->left));
}

// Walk 3: byte compares; a long of a word of a zero-extended byte takes the byte; a
// zero extension of a truncated word is an and with 255; a const leaf moves left.
void comparisonsWalk(Pass2& p) {
  for_each_slot(p, [&](OperandTreeNode** slot, OperandTreeNode* n, StatementItem* s) {
    if (!n || slot != &n->left) return 0u;
    OperandTreeNode* jump = s->next && s->next->tree && s->next->tree->op == CO_ConditionalJump ? s->next->tree : nullptr;
    if ((isRelation(n) || isOperator(n, TO_Compare)) && n->right && comparesBitWithNumber(n)) {
      // A relation or compare of bits whose side folded to a number of its own operation's
      // width (!i of a known i, an int 0 or 1) takes that number as a bit.
      for (OperandTreeNode** side : {&n->left, &n->right})
        if (class_of(*side) != OC_Bit) *side = new_constant(p, (*side)->value->constant, OC_Bit, s->number);
      if (isOperator(n, TO_Compare)) retype(n, OC_Bit);
      return 0u;
    }
    if (isRelation(n) || (isOperator(n, TO_Compare) && n->right && jump && n == s->tree)) {
      ByteCompare{p, s->number}.narrow({n, isRelation(n) ? nullptr : jump});
      return 0u;
    }
    OperandTreeNode* c = n->left;
    if (is_widening(n) && integer_width(class_of(n)) == 4 && integer_width(source_class_of(n)) == 2 &&
        is_unsigned_byte_widening(c) && !has_own_destinations(c)) {
      n->left = c->left;
      n->source_class = OC_UnsignedByte;
    } else if (is_unsigned_byte_widening(n) && integer_width(class_of(n)) == 2 && is_narrowing(c) &&
               integer_width(source_class_of(c)) == 2 && c->left->kind != NK_Name && n->uses <= 1 && is_removable(c)) {
      n->op = TO_And;
      n->left = c->left;
      n->right = new_constant(p, 0xFF, OC_SignedWord, s->number);
      n->source_class = 0;
    } else if (n->right && is_commutative_operator(n->op) && (n->right->value->flags & kConstBit) &&
               !(n->left->value->flags & kConstBit) && n->right->kind == NK_Name) {
      std::swap(n->left, n->right);
    }
    return 0u;
  });
}

// Walk 4: a relation converted from its bit to an integer gives a byte of 0 or 1, which
// the conversion then takes as an unsigned byte (or is, for a byte). A relation of bits
// stays a bit (code selection compares bits as bits), and its conversion stays.
void relationConversionsWalk(Pass2& p) {
  for_each_slot(p, [&](OperandTreeNode** slot, OperandTreeNode*, StatementItem* s) {
    OperandTreeNode* n = *slot;
    if (!is_widening(n) || source_class_of(n) != OC_Bit || is_volatile_node(n)) return 0u;
    OperandTreeNode* c = n->left;
    if (!isRelation(c) || !is_removable(c)) return 0u;
    if (class_of(c->left) == OC_Bit || (c->right && class_of(c->right) == OC_Bit)) return 0u;
    // The relation's unsigned flag is its compare's: only its class changes.
    const std::uint32_t cls = is_byte_operand_class(class_of(n)) ? class_of(n) : std::uint32_t{OC_UnsignedByte};
    c->value->flags = (c->value->flags & ~kClassMask) | cls;
    c->value->width = 1;
    if (is_byte_operand_class(class_of(n))) replace_in_slot(slot, c, s->number);
    else n->source_class = OC_UnsignedByte;
    return 0u;
  });
}

// x + 0, taken as an operand; a floating 0 only when it is -0.0 (x + 0.0 of -0.0 is 0.0).
bool isZeroTerm(const OperandTreeNode* a) {
  if (!isOperator(a, TO_Add) || !a->right || a->right->kind != NK_Constant || has_address_marks(a)) return false;
  if (has_own_destinations(a) || is_volatile_node(a)) return false;
  const std::uint64_t z = a->right->value->constant;
  switch (class_of(a->right)) {
    case OC_Float: return static_cast<std::uint32_t>(z) == 0x80000000u;
    case OC_Double: return z == 0x8000000000000000ull;
    default: return is_integer_class(class_of(a->right)) && static_cast<std::uint32_t>(z) == 0;
  }
}

bool isVariableLeaf(const OperandTreeNode* n) { return n && n->kind == NK_Name && n->value->var != 0 && !is_volatile_node(n); }

// Walk 5: ~x & x is 0; x + 0 as an operand is x.
void zeroTermsWalk(Pass2& p) {
  for_each_slot(p, [&](OperandTreeNode** slot, OperandTreeNode* n, StatementItem*) {
    if (!n || slot != &n->left) return 0u;
    OperandTreeNode* l = n->left;
    if (isOperator(n, TO_And) && isOperator(l, TO_Complement) && isVariableLeaf(l->left) && isVariableLeaf(n->right) &&
        l->left->value->var == n->right->value->var && !is_volatile_node(n)) {
      make_constant(n, 0, class_of(n));
      return 0u;
    }
    if (isOperator(l, TO_Add) && isVariableLeaf(l->left) && l->right && l->right->kind == NK_Constant) {
      if (isZeroTerm(l)) n->left = l->left;
      return 0u;
    }
    if (isZeroTerm(n->right)) n->right = n->right->left;
    return 0u;
  });
}

}  // namespace

void rewrite_trees_for_selection(Pass2& p) {
  byte_operations_walk(p);
  truncated_operations_walk(p);
  comparisonsWalk(p);
  relationConversionsWalk(p);
  zeroTermsWalk(p);
  // Code selection keeps a value for each of its reads: the counts must be the trees' own.
  recount_uses(p);
}

}  // namespace yorva
