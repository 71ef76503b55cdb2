// Branch conditions on masks. A compare of a bitwise operation of zero-extended bytes is a
// compare of the byte operation; x & m tested against 0 tests only what m can reach of x:
// the sign of a sign-extended x when m holds none of x's own bits, nothing at all when x
// was zero-extended, one bit, or x's low byte or word when m lies within them.
#include <bit>

#include "BranchRules.h"
#include "ConversionForms.h"
#include "Operations.h"
#include "TreeEdits.h"

namespace yorva {

namespace {

bool isOperator(const OperandTreeNode* n, std::uint8_t op) { return n && n->kind == NK_Operator && n->op == op; }

bool isBitwise(const OperandTreeNode* n) { return isOperator(n, TO_And) || isOperator(n, TO_Or) || isOperator(n, TO_Xor); }

bool isByteOperation(const OperandTreeNode* n) {
  return isBitwise(n) || isOperator(n, TO_Add) || isOperator(n, TO_Subtract) || isOperator(n, TO_Multiply);
}

// A byte zero-extended to the width of `like`.
bool isZeroExtendedTo(const OperandTreeNode* n, const OperandTreeNode* like) {
  return is_unsigned_byte_widening(n) && !has_own_destinations(n) && class_of(n) == class_of(like);
}

// Whether the tree's low byte can be computed from bytes alone.
bool hasByteForm(const OperandTreeNode* n) {
  if (is_widening(n) && is_byte_operand_class(source_class_of(n))) return !has_own_destinations(n);
  if (n->kind == NK_Constant) return is_integer_class(class_of(n)) && class_of(n) != OC_Bit;
  return isByteOperation(n) && n->right && is_removable(n) && hasByteForm(n->left) && hasByteForm(n->right);
}

struct Masks {
  Pass2& p;
  std::uint16_t stmt;

  OperandTreeNode* constantAt(OperandTreeNode* c, std::uint64_t value, std::uint32_t cls) {
    OperandTreeNode* b = c;
    if (c->uses > 1) {
      b = copy_node(p, c);
      b->value->stmt = stmt;
      --c->uses;
    }
    make_constant(b, constant_at(value, cls), cls);
    return b;
  }

  // The tree in its byte form (hasByteForm holds).
  OperandTreeNode* byteForm(OperandTreeNode* n) {
    if (n->kind == NK_Operator && n->op == TO_Convert) return n->left;
    if (n->kind == NK_Constant) return constantAt(n, n->value->constant, OC_UnsignedByte);
    n->left = byteForm(n->left);
    n->right = byteForm(n->right);
    retype(n, OC_UnsignedByte);
    return n;
  }

  // (int)x & y, or (int)x | (int)y, becomes (int)(x & y) on bytes: the extension's high
  // bytes are 0, so only the low byte of y counts for an and, and nothing is lost for an
  // or of two such bytes.
  int bitwiseOperand(OperandTreeNode** slot) {
    OperandTreeNode* t = *slot;
    if (!isBitwise(t) || !t->right || !is_removable(t) || integer_width(class_of(t)) < 2) return 0;
    if (t->op == TO_And) {
      const bool left = isZeroExtendedTo(t->left, t) && hasByteForm(t->right);
      if (!left && !(isZeroExtendedTo(t->right, t) && hasByteForm(t->left))) return 0;
    } else if (!isZeroExtendedTo(t->left, t) || !(isZeroExtendedTo(t->right, t) || constant_in_range(t->right, 0, 255))) {
      return 0;
    }
    const std::uint32_t cls = class_of(t);
    byteForm(t);
    *slot = new_conversion(p, t, cls, stmt);
    return 1;
  }
};

bool isConstant(const OperandTreeNode* n, std::uint32_t v) {
  return n && n->kind == NK_Constant && static_cast<std::uint32_t>(n->value->constant) == v;
}

// The mask's bits within the and's own width.
std::uint32_t maskOf(const OperandTreeNode* l) {
  const std::uint16_t width = integer_width(class_of(l));
  const auto m = static_cast<std::uint32_t>(l->right->value->constant);
  return width >= 4 ? m : m & ((1u << (8 * width)) - 1);
}

}  // namespace

int bitwise_on_bytes(Pass2& p, StatementItem* s, OperandTreeNode* jump) {
  OperandTreeNode* b = s->tree;
  if (!isBitwise(b->left) && !isBitwise(b->right)) return 0;
  Masks masks{p, s->number};
  int changed = masks.bitwiseOperand(&b->left) + masks.bitwiseOperand(&b->right);
  if (!is_unsigned_byte_widening(b->left) || has_own_destinations(b->left)) return changed;
  const bool both = isZeroExtendedTo(b->right, b->left);
  const bool constant = b->right->kind == NK_Constant && is_integer_class(class_of(b->right)) &&
                        static_cast<std::uint32_t>(b->right->value->constant) < 0x100;
  if (!both && !constant) return changed;
  b->left = b->left->left;
  b->right = both ? b->right->left : masks.constantAt(b->right, b->right->value->constant, OC_UnsignedByte);
  make_jump_unsigned(jump);
  return 1;
}

int mask_test(Pass2& p, StatementItem* s, OperandTreeNode* jump) {
  OperandTreeNode* b = s->tree;
  OperandTreeNode* l = b->left;
  if (jump->condition != kJumpEqual && jump->condition != kJumpNotEqual) return 0;
  if (!isOperator(l, TO_And) || !isConstant(b->right, 0) || l->uses != 1 || !is_removable(l)) return 0;
  if (!l->right || l->right->kind != NK_Constant || !integer_width(class_of(l))) return 0;
  Masks masks{p, s->number};
  const std::uint32_t m = maskOf(l);
  OperandTreeNode* x = l->left;
  if (m == 0) return 0;
  const std::uint32_t from = is_widening(x) && !has_own_destinations(x) ? source_class_of(x) : 0;
  const std::uint16_t width = integer_width(class_of(l));
  // The bits above a sign-extended value are its sign: the test is x < 0.
  if ((from == OC_SignedByte && (m & 0xFF) == 0) || (from == OC_SignedWord && width == 4 && (m & 0xFFFF) == 0)) {
    b->left = x->left;
    b->right = new_constant(p, 0, from, s->number);
    jump->condition = jump->condition == kJumpEqual ? 8 : 2;
    return 1;
  }
  // Above a zero-extended value there is nothing: the and is 0.
  if ((from == OC_UnsignedByte && (m & 0xFF) == 0) || (from == OC_UnsignedWord && width == 4 && (m & 0xFFFF) == 0)) {
    if (!reads_only(x->left)) return 0;
    b->left = new_constant(p, 0, class_of(b->right), s->number);
    return 1;
  }
  // A bit is tested where its value lies, in memory or in the register an earlier
  // statement left it in: a value this statement computes has no byte to test yet.
  OperandTreeNode* tested = from == OC_UnsignedByte || (from == OC_SignedByte && x->uses <= 1) ? x->left : x;
  if (std::has_single_bit(m) && (tested->kind == NK_Name || computed_earlier(tested, s->number))) {
    l->right = masks.constantAt(l->right, static_cast<std::uint32_t>(std::countr_zero(m)), OC_SignedWord);
    l->op = TO_BitAccess;
    retype(l, OC_Bit);
    l->left = tested;
    b->right = new_constant(p, 0, OC_Bit, s->number);
    retype(b, OC_Bit);
    return 1;
  }
  // A mask within the low byte, or within the low word of a long, tests only those.
  std::uint32_t to = 0;
  if (m < 0xFF) to = OC_UnsignedByte;
  else if (m < 0xFFFF && width == 4) to = OC_UnsignedWord;
  if (!to || integer_width(to) >= width) return 0;
  if (is_widening(x) && !has_own_destinations(x) && integer_width(source_class_of(x)) == integer_width(to)) {
    x = x->left;
  } else if (is_widening(x) && is_removable(x) && integer_width(source_class_of(x)) < integer_width(to)) {
    retype(x, to);
  } else if (!is_volatile_node(x) && !has_address_marks(x)) {
    x = new_conversion(p, x, to, s->number);
  } else {
    return 0;
  }
  l->left = x;
  l->right = masks.constantAt(l->right, m, to);
  retype(l, to);
  b->right = new_constant(p, 0, to, s->number);
  return 1;
}

}  // namespace yorva
