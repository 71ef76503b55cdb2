#include "ConversionRewrites.h"

#include "Operations.h"
#include "TreeEdits.h"

namespace yorva {

namespace {

bool isInteger(std::uint32_t cls) { return cls >= OC_SignedByte && cls <= OC_Bit; }

// A conversion between integer (or bit) classes whose width is its class's own.
bool isPlainConversion(const OperandTreeNode* n) {
  if (!n || n->kind != NK_Operator || n->op != TO_Convert || !n->left) return false;
  const std::uint32_t to = class_of(n);
  const std::uint32_t from = class_of(n->left);
  return isInteger(to) && isInteger(from) && n->value->width == operand_class_bytes(to) &&
         n->left->value->width == operand_class_bytes(from);
}

std::uint16_t widthOf(std::uint32_t cls) { return cls == OC_Bit ? 0 : operand_class_bytes(cls); }

bool isWidening(const OperandTreeNode* n) {
  return isPlainConversion(n) && widthOf(class_of(n)) > widthOf(class_of(n->left));
}

bool isNarrowing(const OperandTreeNode* n) {
  return isPlainConversion(n) && widthOf(class_of(n)) < widthOf(class_of(n->left));
}

bool hasOwnDestinations(const OperandTreeNode* n) { return n->value->next != nullptr; }

bool isLowBitsOperation(std::uint8_t op) {
  return op == TO_Add || op == TO_Multiply || op == TO_Complement || op == TO_Negate || op == TO_And ||
         op == TO_Or || op == TO_Xor || op == TO_Subtract;
}

// (A)(B)x with B widening x and A narrowing back: x itself when A is x's class, else the
// narrowing takes x directly.
int cancelPair(OperandTreeNode** slot, std::uint16_t stmt) {
  OperandTreeNode* n = *slot;
  OperandTreeNode* c = n->left;
  if (!isNarrowing(n) || !isWidening(c) || is_volatile_node(c)) return 0;
  OperandTreeNode* x = c->left;
  if (class_of(x) == class_of(n)) {
    replace_in_slot(slot, x, stmt);
    return 1;
  }
  if (widthOf(class_of(x)) > widthOf(class_of(n)) && isInteger(class_of(n)) && class_of(n) != OC_Bit) {
    n->left = x;
    return 1;
  }
  return 0;
}

// (char)((int)a + (int)b) is the byte operation a + b.
int pushNarrowingInward(Pass2& p, OperandTreeNode* n) {
  if (!isNarrowing(n) || class_of(n) == OC_Bit) return 0;
  OperandTreeNode* c = n->left;
  if (c->kind != NK_Operator || c->uses > 1 || hasOwnDestinations(c) || !isLowBitsOperation(c->op)) return 0;
  const auto fits = [&](const OperandTreeNode* w) {
    return isWidening(w) && w->uses <= 1 && !hasOwnDestinations(w) && class_of(w->left) == class_of(n);
  };
  if (!fits(c->left)) return 0;
  OperandTreeNode* right = c->right;
  if (right && !fits(right) && right->kind != NK_Constant) return 0;
  if (right && right->kind == NK_Constant) {
    // The constant keeps the bits of the narrow width, read with its class's sign.
    const std::uint32_t bits = widthOf(class_of(n)) * 8u;
    std::uint32_t v = static_cast<std::uint32_t>(right->value->constant) & ((1u << bits) - 1);
    if (!is_unsigned_class(class_of(n)) && (v >> (bits - 1))) v |= ~((1u << bits) - 1);
    right = copy_node(p, right);
    make_constant(right, v, class_of(n));
  } else if (right) {
    right = right->left;
  }
  n->op = c->op;
  n->left = c->left->left;
  n->right = right;
  return 1;
}

}  // namespace

int rewrite_conversions(Pass2& p) {
  const unsigned changes = for_each_slot(p, [&](OperandTreeNode** slot, OperandTreeNode*, StatementItem* s) {
    OperandTreeNode* n = *slot;
    if (n->kind != NK_Operator || n->op != TO_Convert || is_volatile_node(n)) return 0u;
    if (const int pushed = pushNarrowingInward(p, n)) return static_cast<unsigned>(pushed);
    return static_cast<unsigned>(cancelPair(slot, s->number));
  });
  return static_cast<int>(changes);
}

int narrow_operands(Pass2&) { return 0; }

}  // namespace yorva
