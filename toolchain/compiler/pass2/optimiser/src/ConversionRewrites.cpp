#include "ConversionRewrites.h"

#include "ConversionForms.h"
#include "Operations.h"
#include "TreeEdits.h"

namespace yorva {

namespace {

bool isFloatingClass(std::uint32_t cls) { return cls == OC_Float || cls == OC_Double; }

bool isFloatingConversion(const OperandTreeNode* n) {
  return n && n->kind == NK_Operator && n->op == TO_Convert && n->left && isFloatingClass(class_of(n->left)) &&
         is_integer_class(class_of(n)) && class_of(n) != OC_Bit;
}

// (A)(B)x with B widening x and A narrowing back: x itself when A is x's class, else the
// narrowing takes x directly.
int cancelPair(OperandTreeNode** slot, std::uint16_t stmt) {
  OperandTreeNode* n = *slot;
  OperandTreeNode* c = n->left;
  if (!is_narrowing(n) || !is_widening(c) || is_volatile_node(c) || computed_earlier(c, stmt)) return 0;
  OperandTreeNode* x = c->left;
  if (class_of(x) == class_of(n)) {
    replace_in_slot(slot, x, stmt);
    return 1;
  }
  if (integer_width(class_of(x)) > integer_width(class_of(n)) && class_of(n) != OC_Bit) {
    n->left = x;
    n->source_class = static_cast<std::uint8_t>(class_of(x));
    return 1;
  }
  return 0;
}

// (char)((int)a + (int)b) is the byte operation a + b.
int pushNarrowingInward(Pass2& p, OperandTreeNode* n) {
  if (!is_narrowing(n) || class_of(n) == OC_Bit) return 0;
  OperandTreeNode* c = n->left;
  if (c->kind != NK_Operator || c->uses > 1 || has_own_destinations(c) || !is_low_bits_operation(c->op)) return 0;
  const std::uint16_t width = integer_width(class_of(n));
  const auto fits = [&](const OperandTreeNode* w) {
    return is_widening(w) && w->uses <= 1 && !has_own_destinations(w) && integer_width(source_class_of(w)) == width;
  };
  if (!fits(c->left)) return 0;
  OperandTreeNode* right = c->right;
  if (right && !fits(right) && right->kind != NK_Constant) return 0;
  if (right && right->kind == NK_Constant) {
    // The constant keeps the bits of the narrow width, read with its class's sign.
    right = copy_node(p, right);
    make_constant(right, constant_at(c->right->value->constant, class_of(n)), class_of(n));
  } else if (right) {
    right = right->left;
  }
  n->op = c->op;
  n->left = c->left->left;
  n->right = right;
  return 1;
}

// (char)(a + b) of words is the sum at the byte's class, whose operands the narrowing of
// operands then reads as bytes; (char)(int)f converts f to the byte directly.
int retypeUnderNarrowing(OperandTreeNode** slot, std::uint16_t stmt) {
  OperandTreeNode* n = *slot;
  OperandTreeNode* c = n->left;
  const std::uint32_t cls = class_of(n);
  if (!is_narrowing(n) && !isFloatingConversion(c)) return 0;
  if (cls == OC_Bit || !is_integer_class(cls) || n->uses > 1 || c->uses > 1 || c->kind == NK_Name) return 0;
  if (has_own_destinations(c) || is_volatile_node(c) || has_address_marks(c)) return 0;
  if (c->kind == NK_Constant) {
    if (!is_integer_class(class_of(c))) return 0;
    make_constant(c, constant_at(c->value->constant, cls), cls);
  } else if (is_low_bits_operation(c->op) && is_integer_class(class_of(c)) && class_of(c) != OC_Bit) {
    retype(c, cls);
  } else if (isFloatingConversion(c)) {
    retype(c, cls);
  } else {
    return 0;
  }
  replace_in_slot(slot, c, stmt);
  return 1;
}

// The operands of a low-bits operation read only as wide as the operation itself.
struct Narrowing {
  Pass2& p;
  std::uint16_t stmt;

  // A shared operand gets a copy of its own, so that its other readers keep the wide value.
  int copyShared(OperandTreeNode** slot, std::uint32_t to) {
    OperandTreeNode* c = *slot;
    OperandTreeNode* copy = copy_node(p, c);
    copy->value->stmt = stmt;
    if (c->kind == NK_Constant && is_byte_operand_class(to)) make_constant(copy, constant_at(c->value->constant, to), to);
    --c->uses;
    for (OperandTreeNode* child : {c->left, c->right})
      if (child) ++child->uses;
    *slot = copy;
    return 1;
  }

  // Under a bit, a bit widened to the operand's width is the bit itself. Nothing else is
  // narrowed: code selection converts an integer to a bit by its truth, while a bit
  // operation reads bit 0 of a wider operand, so a conversion put in between would differ.
  static int toBit(OperandTreeNode** slot) {
    OperandTreeNode* c = *slot;
    if (is_widening(c) && source_class_of(c) == OC_Bit) {
      *slot = c->left;
      return 1;
    }
    if (is_widening(c) && is_widening(c->left) && source_class_of(c->left) == OC_Bit) {
      *slot = c->left->left;
      return 1;
    }
    return 0;
  }

  // 1 when the operand in the slot was rewritten.
  int operand(const OperandTreeNode* parent, OperandTreeNode** slot) {
    OperandTreeNode* c = *slot;
    const std::uint32_t tp = class_of(parent);
    const std::uint32_t tc = class_of(c);
    if (!is_integer_class(tc)) return 0;
    const bool bit = tp == OC_Bit && tc != OC_Bit;
    if (!bit && (tp == OC_Bit || integer_width(tp) >= integer_width(tc))) return 0;
    // A volatile operand is read as wide as it is; one with destinations of its own must
    // keep its value for them. An unshared conversion of a volatile read narrows all the
    // same, the read beneath staying whole (kept wide, it left a word operation with a long
    // operand, which code selection cannot take).
    const bool convertsVolatile = c->kind == NK_Operator && c->op == TO_Convert && c->uses == 1;
    if ((is_volatile_node(c) && !convertsVolatile) || has_address_marks(c)) return 0;
    // "@T" temporaries keep their class: their other reads and their store agree on it.
    if (c->kind == NK_Name && c->value->name && is_temporary_name(c->value->name)) return 0;
    if (c->uses != 1) {
      if (c->kind != NK_Operator || ((is_low_bits_operation(c->op) || c->op == TO_Convert) && !computed_earlier(c, stmt)))
        return copyShared(slot, tp);
      if (bit) return 0;
      *slot = new_conversion(p, c, tp, stmt);
      return 1;
    }
    if (has_own_destinations(c)) return 0;
    if (bit) return toBit(slot);
    if (c->kind == NK_Constant) {
      make_constant(c, constant_at(c->value->constant, tp), tp);
      return 0;
    }
    if (c->kind == NK_Name) {
      retype(c, tp);
      return 1;
    }
    if (c->op == TO_Convert) {
      // A widening goes when it widens to at least the operation's width; a narrower
      // source is widened to that width only. Other conversions convert to it directly.
      if (is_widening(c) && integer_width(source_class_of(c)) >= integer_width(tp) && source_class_of(c) != OC_Bit) {
        *slot = c->left;
        return 1;
      }
      retype(c, tp);
      return 1;
    }
    if (is_low_bits_operation(c->op)) {
      retype(c, tp);
      return 1;
    }
    *slot = new_conversion(p, c, tp, stmt);
    return 1;
  }
};

}  // namespace

int rewrite_conversions(Pass2& p) {
  const unsigned changes = for_each_slot(p, [&](OperandTreeNode** slot, OperandTreeNode*, StatementItem* s) {
    OperandTreeNode* n = *slot;
    if (n->kind != NK_Operator || n->op != TO_Convert || is_volatile_node(n)) return 0u;
    if (const int pushed = pushNarrowingInward(p, n)) return static_cast<unsigned>(pushed);
    if (const int cancelled = cancelPair(slot, s->number)) return static_cast<unsigned>(cancelled);
    return static_cast<unsigned>(retypeUnderNarrowing(slot, s->number));
  });
  return static_cast<int>(changes);
}

int narrow_operands(Pass2& p) {
  const unsigned changes = for_each_slot(p, [&](OperandTreeNode** slot, OperandTreeNode* n, StatementItem* s) {
    // Each operator once, at its first child slot.
    if (!n || slot != &n->left || !is_low_bits_operation(n->op) || n->uses != 1) return 0u;
    if (is_volatile_node(n) || has_address_marks(n) || !is_integer_class(class_of(n->left))) return 0u;
    Narrowing narrowing{p, s->number};
    if (narrowing.operand(n, &n->left)) return 1u;
    return n->right ? static_cast<unsigned>(narrowing.operand(n, &n->right)) : 0u;
  });
  return static_cast<int>(changes);
}

}  // namespace yorva
