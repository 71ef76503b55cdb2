#include "Identities.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "ConversionForms.h"
#include "Operations.h"
#include "TreeEdits.h"

namespace yorva {

namespace {

enum Entry : std::uint8_t { E_None, E_Left, E_Zero, E_One, E_Doubling };

struct Entries {
  Entry same, zero, one;
};

Entries entriesOf(std::uint8_t op) {
  switch (op) {
    case TO_Add: return {E_Doubling, E_Left, E_None};
    case TO_Multiply: return {E_None, E_Zero, E_Left};
    case TO_Divide: return {E_One, E_None, E_Left};
    case TO_Remainder: return {E_Zero, E_None, E_None};
    case TO_And: return {E_Left, E_Zero, E_None};
    case TO_Or: return {E_Left, E_Left, E_None};
    case TO_Xor: return {E_Zero, E_Left, E_None};
    case TO_ShiftLeft: case TO_ShiftRight: return {E_None, E_Left, E_None};
    case TO_Less: case TO_Greater: return {E_Zero, E_None, E_None};
    case TO_LessEqual: case TO_GreaterEqual: case TO_Equal: return {E_One, E_None, E_None};
    case TO_NotEqual: return {E_Zero, E_None, E_None};
    case TO_LogicalAnd: return {E_None, E_Zero, E_Left};
    case TO_LogicalOr: return {E_None, E_Left, E_One};
    case TO_Subtract: return {E_Zero, E_Left, E_None};
    default: return {E_None, E_None, E_None};
  }
}

bool isFloating(std::uint32_t cls) { return cls == OC_Float || cls == OC_Double; }

std::uint32_t maskOf(std::uint32_t cls) {
  switch (cls) {
    case OC_SignedByte: case OC_UnsignedByte: return 0xFF;
    case OC_SignedWord: case OC_UnsignedWord: return 0xFFFF;
    case OC_Bit: return 1;
    default: return 0xFFFFFFFF;
  }
}

std::uint32_t bitsOf(std::uint32_t cls) { return cls == OC_Bit ? 1 : operand_class_bytes(cls) * 8u; }

// The class whose bits the operator's result keeps. Under a narrowing that keeps no more
// than what the left operand widened, the bits of that operand (with a widening of a
// widening, the innermost); under a conversion to a bit, a widened bit (for masks only:
// that conversion tests the truth of all of its operand's bits). Only when the narrowing
// is the one reader: w = (int)c << 8 is no 0 for a store of w beside (char)w.
std::uint32_t effectiveClass(const OperandTreeNode* n, const OperandTreeNode* parent, bool mask) {
  const std::uint32_t own = class_of(n);
  const OperandTreeNode* w = n->left;
  if (!parent || !is_narrowing(parent) || !is_widening(w) || n->uses > 1 || n->value->next) return own;
  std::uint32_t t = source_class_of(w);
  if (is_widening(w->left) && integer_width(source_class_of(w->left)) <= integer_width(class_of(parent))) t = source_class_of(w->left);
  if (class_of(parent) == OC_Bit) return mask && t == OC_Bit ? t : own;
  return integer_width(class_of(parent)) <= integer_width(t) ? t : own;
}

std::uint64_t floatingConstant(double v, std::uint32_t cls) {
  if (cls == OC_Double) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
  }
  const auto f = static_cast<float>(v);
  std::uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

struct Rewriter {
  Pass2& p;

  bool apply(Entry e, OperandTreeNode** slot, std::uint16_t stmt) {
    OperandTreeNode* n = *slot;
    const std::uint32_t cls = class_of(n);
    switch (e) {
      case E_Zero: case E_One: {
        const std::uint64_t k = e == E_One ? 1 : 0;
        make_constant(n, isFloating(cls) ? floatingConstant(static_cast<double>(k), cls) : k, cls);
        return true;
      }
      case E_Left: {
        // An operation made narrower than its operand keeps its own width: (char)(w & 0xFFF)
        // is the low byte of w, not w.
        OperandTreeNode* l = n->left;
        const auto plainInteger = [](std::uint32_t c) { return is_integer_class(c) && c != OC_Bit; };
        if (plainInteger(cls) && plainInteger(class_of(l)) && integer_width(class_of(l)) > integer_width(cls))
          l = new_conversion(p, l, cls, stmt);
        replace_in_slot(slot, l, stmt);
        return true;
      }
      case E_Doubling: {
        if (isFloating(cls)) return false;
        // Only a sum of one bit is 0: a wider sum under a truth test, as in (a + a) && b,
        // is true for a = 1.
        if (cls == OC_Bit) {
          make_constant(n, 0, cls);
          return true;
        }
        OperandTreeNode* one = new_tree_node(p, NK_Constant);
        make_constant(one, 1, class_of(n->left));
        one->value->width = n->left->value->width;
        one->value->stmt = stmt;
        one->uses = 1;
        n->op = TO_ShiftLeft;
        n->right = one;
        return true;
      }
      default:
        return false;
    }
  }

  int simplify(OperandTreeNode** slot, OperandTreeNode* parent, std::uint16_t stmt) {
    OperandTreeNode* n = *slot;
    if (!n || n->kind != NK_Operator || !n->left || !n->right) return 0;
    if (is_volatile_node(n) || is_volatile_node(n->left) || is_volatile_node(n->right)) return 0;
    const Entries entries = entriesOf(n->op);
    const std::uint32_t cls = class_of(n);
    const std::uint32_t operand_cls = class_of(n->left);
    if (n->right->kind != NK_Constant) {
      // NaN and the infinities make every same-operand rule wrong for floating values.
      if (n->left != n->right || isFloating(operand_cls)) return 0;
      return apply(entries.same, slot, stmt);
    }
    if (isFloating(cls)) return simplifyFloating(slot, stmt);
    if (isFloating(operand_cls)) return 0;
    const auto c = static_cast<std::uint32_t>(n->right->value->constant);
    if (n->op == TO_Add && (n->value->width == 3 || n->far_mark)) return 0;
    if (c == 0 || c == 1) {
      Entry e = c == 0 ? entries.zero : entries.one;
      // x || 0 and x && 1 are x only when x is already 0 or 1.
      if (e == E_Left && (n->op == TO_LogicalOr || n->op == TO_LogicalAnd) && operand_cls != OC_Bit) e = E_None;
      if (e != E_None) return apply(e, slot, stmt);
    }
    const std::uint32_t t = effectiveClass(n, parent, true);
    const std::uint32_t mask = maskOf(t);
    if ((n->op == TO_And || n->op == TO_Or) && (c & mask) == mask && !n->far_mark) {
      if (n->op == TO_And) return apply(E_Left, slot, stmt);
      const bool all_ones = t == OC_SignedWord || t == OC_SignedLong || t == OC_Bit;
      make_constant(n, all_ones ? 0xFFFFFFFFu : mask, cls);
      return 1;
    }
    // A shift by the width or more leaves nothing of the kept bits; shifted right, only
    // where no sign comes in.
    const std::uint32_t s = effectiveClass(n, parent, false);
    const bool no_sign = s == cls ? is_unsigned_class(cls) : is_unsigned_class(s);
    if ((n->op == TO_ShiftLeft || (n->op == TO_ShiftRight && no_sign)) && c >= bitsOf(s)) {
      make_constant(n, 0, cls);
      return 1;
    }
    return 0;
  }

  // Only x * 1.0, x / 1.0 and x - 0.0 (x + -0.0) hold for every floating x.
  int simplifyFloating(OperandTreeNode** slot, std::uint16_t stmt) {
    OperandTreeNode* n = *slot;
    const std::uint32_t cls = class_of(n);
    const double v = floating_value(n->right->value->constant, cls);
    const bool one = v == 1.0 && (n->op == TO_Multiply || n->op == TO_Divide);
    const bool negative_zero = v == 0.0 && std::signbit(v) && n->op == TO_Add;
    const bool zero = v == 0.0 && !std::signbit(v) && n->op == TO_Subtract;
    if (!one && !negative_zero && !zero) return 0;
    return apply(E_Left, slot, stmt);
  }
};

}  // namespace

int identity_walk(Pass2& p) {
  Rewriter r{p};
  SettledFolds folds;
  bool rewritten_in_place = false;  // in the tree being walked
  const unsigned changes = for_each_slot(p, [&](OperandTreeNode** slot, OperandTreeNode* parent, StatementItem* s) {
    OperandTreeNode* const before = *slot;
    const int changed = r.simplify(slot, parent, s->number);
    if (changed && *slot == before && !rewritten_in_place) {
      rewritten_in_place = true;
      folds.forget();
    }
    if (changed && rewritten_in_place) fold_tree(p, parent ? parent : *slot);
    else if (changed) folds.fold(p, parent ? parent : *slot);
    if (!parent) {
      // The root's slot comes last in each tree's walk.
      folds.forget();
      rewritten_in_place = false;
    }
    return static_cast<unsigned>(changed);
  });
  return static_cast<int>(changes);
}

void order_operands(Pass2& p) {
  for_each_slot(p, [&](OperandTreeNode** slot, OperandTreeNode* n, StatementItem*) {
    // Each operator once, at its last child slot: its children are done by then.
    if (!n || slot != (n->right ? &n->right : &n->left)) return 0u;
    const std::uint16_t l = n->left->kind == NK_Operator ? n->left->need : 1;
    const std::uint16_t r = !n->right ? 0 : n->right->kind == NK_Operator ? n->right->need : 0;
    n->need = l == r ? static_cast<std::uint16_t>(l + 1) : std::max(l, r);
    if (n->right && is_commutative_operator(n->op) && !is_volatile_node(n->left) && !is_volatile_node(n->right) &&
        (n->left->kind == NK_Constant || l <= r))
      std::swap(n->left, n->right);
    n->left->need = 0;
    if (n->right) n->right->need = 0;
    return 0u;
  });
}

}  // namespace yorva
