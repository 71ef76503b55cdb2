// Byte arithmetic for C's int arithmetic on bytes. The first walk takes the square of a
// byte, divides words by bytes and does products, quotients and remainders of widened
// bytes in bytes where the conversion above them lets it; the second does a shift, a
// product or a quotient by a power of two in bytes when only its low byte is kept.
// Quotients keep their signedness: a signed byte quotient is made only where it cannot
// overflow (the divisor a constant other than 0 and -1, and small enough to be a byte).
#include <bit>

#include "ConversionForms.h"
#include "Operations.h"
#include "Options.h"
#include "TreeEdits.h"
#include "TreeRewriteWalks.h"

namespace yorva {

namespace {

bool isOperator(const OperandTreeNode* n, std::uint8_t op) { return n && n->kind == NK_Operator && n->op == op; }

bool isDivision(const OperandTreeNode* n) { return isOperator(n, TO_Divide) || isOperator(n, TO_Remainder); }

bool isWideningTo(const OperandTreeNode* n, std::uint16_t width) {
  return is_widening(n) && integer_width(class_of(n)) == width;
}

bool isTruncationToByte(const OperandTreeNode* n) { return is_narrowing(n) && is_byte_operand_class(class_of(n)); }

// The bit of a constant with exactly one bit set, or -1.
int singleBit(const OperandTreeNode* c) {
  const auto v = static_cast<std::uint32_t>(c->value->constant);
  return std::has_single_bit(v) ? std::countr_zero(v) : -1;
}

struct ByteOperations {
  Pass2& p;
  std::uint16_t stmt;

  // x * x of an unsigned byte: one multiply of the byte by itself.
  bool square(OperandTreeNode* n) {
    // One shared node: two leaves of one name may be reads at other times.
    if (!isOperator(n, TO_Multiply) || n->left != n->right || is_volatile_node(n->left)) return false;
    OperandTreeNode* x = n->left;
    if (is_unsigned_byte_widening(x) && integer_width(class_of(n)) == 2) x = x->left;
    else if (class_of(x) != OC_UnsignedByte) return false;
    if (x->kind == NK_Constant) return false;
    n->op = TO_Square;
    n->left = x;
    n->right = nullptr;
    return true;
  }

  // An unsigned word over an unsigned byte divides by the byte.
  void wordByByte(OperandTreeNode* n) {
    if (!isDivision(n) || class_of(n) != OC_UnsignedWord || !is_unsigned_byte_value(n->right)) return;
    const OperandTreeNode* l = n->left;
    const bool temporary = l->kind == NK_Name && l->value->name && is_temporary_name(l->value->name) &&
                           class_of(l) == OC_SignedWord;
    if (is_unsigned_byte_widening(l) || class_of(l) == OC_UnsignedWord || temporary)
      n->right = as_unsigned_byte(p, n->right, stmt);
  }

  // (long) or (char) of a product, quotient or remainder of widened bytes.
  bool underConversion(OperandTreeNode* n) {
    const bool to_long = isWideningTo(n, 4) && integer_width(source_class_of(n)) == 2;
    const bool to_byte = isTruncationToByte(n) && integer_width(source_class_of(n)) == 2;
    OperandTreeNode* m = n->left;
    if ((!to_long && !to_byte) || (!isDivision(m) && !isOperator(m, TO_Multiply)) || !is_removable(m)) return false;
    if (integer_width(class_of(m)) != 2 || !m->right) return false;
    if (is_unsigned_byte_widening(m->left)) {
      const bool constant = constant_in_range(m->right, 0, 255);
      if (constant || is_unsigned_byte_widening(m->right)) return unsignedForm(n, m, to_long, constant);
    }
    return signedForm(n, m, to_long);
  }

  bool unsignedForm(OperandTreeNode* n, OperandTreeNode* m, bool to_long, bool constant) {
    if (to_long && constant && m->op == TO_Multiply) {
      // Shifts and adds of the word do better for these constants.
      const auto c = static_cast<std::uint32_t>(m->right->value->constant) & 0xFFFF;
      if (c == 3 || option_given(p, O_Ot) || std::has_single_bit(c)) return false;
    }
    m->left = as_unsigned_byte(p, m->left, stmt);
    m->right = as_unsigned_byte(p, m->right, stmt);
    if (to_long && m->op == TO_Multiply) return true;  // two bytes multiplied into the word
    if (to_long) {
      retype(m, OC_UnsignedByte);
      n->source_class = OC_UnsignedByte;
      return true;
    }
    takeOperation(n, m, OC_UnsignedByte);
    return true;
  }

  // A signed byte quotient or remainder by a constant, which cannot overflow a byte.
  bool signedForm(OperandTreeNode* n, OperandTreeNode* m, bool to_long) {
    if (!isDivision(m) || !is_signed_byte_widening(m->left) || !constant_in_range(m->right, -128, 127)) return false;
    const auto c = static_cast<std::int32_t>(constant_at(m->right->value->constant, OC_SignedByte));
    if (c == 0 || c == -1 || is_unsigned_operation(m)) return false;
    m->left = m->left->left;
    m->right = signedByteConstant(m->right);
    if (to_long) {
      retype(m, OC_SignedByte);
      n->source_class = OC_SignedByte;
    } else {
      takeOperation(n, m, OC_SignedByte);
    }
    return true;
  }

  OperandTreeNode* signedByteConstant(OperandTreeNode* c) {
    OperandTreeNode* b = c->uses > 1 ? copy_node(p, c) : c;
    if (b != c) --c->uses;
    make_constant(b, constant_at(c->value->constant, OC_SignedByte), OC_SignedByte);
    b->value->stmt = stmt;
    return b;
  }

  // n does m's operation itself, at the byte class, keeping its own record.
  static void takeOperation(OperandTreeNode* n, const OperandTreeNode* m, std::uint32_t cls) {
    n->op = m->op;
    n->left = m->left;
    n->right = m->right;
    n->source_class = 0;
    retype(n, cls);
  }

  // A word product of two zero-extended bytes multiplies the bytes.
  bool byteProduct(OperandTreeNode* n) {
    if (!isOperator(n, TO_Multiply) || integer_width(class_of(n)) != 2 || !n->right) return false;
    if (!is_unsigned_byte_widening(n->left) || !is_unsigned_byte_widening(n->right)) return false;
    n->left = n->left->left;
    n->right = n->right->left;
    return true;
  }

  // A word of a zero-extended byte or bit over a zero-extended byte divides by the byte.
  bool byteDivisor(OperandTreeNode* n) {
    if (!isDivision(n) || integer_width(class_of(n)) != 2 || !is_unsigned_byte_widening(n->right)) return false;
    const OperandTreeNode* l = n->left;
    if (!is_unsigned_byte_widening(l) && !(is_widening(l) && source_class_of(l) == OC_Bit)) return false;
    n->right = n->right->left;
    return true;
  }

  // (address + a) + c becomes (address + c) + a: the constant joins the address.
  bool addressConstant(OperandTreeNode* n) {
    if (!isOperator(n, TO_Add) || !has_own_destinations(n) || !n->right || n->right->kind != NK_Constant) return false;
    OperandTreeNode* l = n->left;
    if (!isOperator(l, TO_Add) || l->uses > 1 || !l->right || is_volatile_node(l)) return false;
    OperandTreeNode** other = isOperator(l->left, TO_Address) ? &l->right : isOperator(l->right, TO_Address) ? &l->left : nullptr;
    if (!other || (*other)->kind == NK_Constant) return false;
    std::swap(*other, n->right);
    return true;
  }

  // A shift by a widened byte shifts by the byte.
  bool byteCount(OperandTreeNode* n) {
    if (!isOperator(n, TO_ShiftLeft) && !isOperator(n, TO_ShiftRight)) return false;
    OperandTreeNode* count = n->right;
    if (!count || !is_widening(count) || !is_byte_operand_class(source_class_of(count)) || !is_removable(count)) return false;
    n->right = count->left;
    return true;
  }

  void node(OperandTreeNode* n) {
    if (square(n)) return;
    wordByByte(n);
    // The first rule that holds.
    static_cast<void>(underConversion(n) || byteProduct(n) || byteDivisor(n) || addressConstant(n) || byteCount(n));
  }
};

struct Truncations {
  Pass2& p;
  std::uint16_t stmt;

  // (char)((int)x << k) shifts the byte x; a right shift keeps the sign x was widened
  // with, so a logical shift of a sign-extended byte by more than 8 stays a word shift.
  bool shift(OperandTreeNode** slot) {
    OperandTreeNode* t = *slot;
    if (!isTruncationToByte(t) || integer_width(source_class_of(t)) != 2 || is_volatile_node(t)) return false;
    OperandTreeNode* s = t->left;
    if ((!isOperator(s, TO_ShiftLeft) && !isOperator(s, TO_ShiftRight)) || !is_removable(s) || !s->right) return false;
    OperandTreeNode* w = s->left;
    if (!isWideningTo(w, 2) || !is_byte_operand_class(source_class_of(w)) || !is_removable(w)) return false;
    const bool is_signed = source_class_of(w) == OC_SignedByte;
    if (s->op == TO_ShiftRight && is_signed && is_unsigned_operation(s) &&
        !(s->right->kind == NK_Constant && static_cast<std::uint32_t>(s->right->value->constant) <= 8))
      return false;
    t->op = s->op;
    t->left = w->left;
    t->right = s->right;
    t->source_class = 0;
    retype(t, is_signed ? OC_SignedByte : OC_UnsignedByte);
    return true;
  }

  // The quotient of a byte (at most 255 in size) by a larger divisor is 0.
  static bool largeDivisor(const OperandTreeNode* l, bool unsigned_source) {
    const auto c = static_cast<std::uint32_t>(l->right->value->constant);
    const bool is_unsigned = is_unsigned_operation(l);
    if (is_unsigned) return unsigned_source && (integer_width(class_of(l)) == 2 ? (c & 0xFFFF) : c) >= 256;
    if (integer_width(class_of(l)) == 2) return (c & 0xFFFF) >= 256 && (c & 0xFFFF) <= 32767;
    return c >= 256 && c <= 0x7FFFFFFF;
  }

  // (char)((int)x * 2^k) and (char)((int)x / 2^k) in bytes; (char)((int)x / 300) is 0.
  void byPowerOfTwo(OperandTreeNode* n) {
    if (!isTruncationToByte(n) || is_volatile_node(n)) return;
    OperandTreeNode* l = n->left;
    if ((!isOperator(l, TO_Multiply) && !isOperator(l, TO_Divide)) || !is_removable(l) || !l->right ||
        l->right->kind != NK_Constant || !is_integer_class(class_of(l->right)))
      return;
    // A shared widening stays for its other readers; only this one goes.
    OperandTreeNode* w = l->left;
    if (!is_widening(w) || !is_byte_operand_class(source_class_of(w)) || is_volatile_node(w)) return;
    if (w->uses <= 1 && has_own_destinations(w)) return;
    const bool signed_source = source_class_of(w) == OC_SignedByte;
    int k = singleBit(l->right);
    if (l->op == TO_Divide) {
      if (largeDivisor(l, !signed_source) && reads_only(w->left)) {
        make_constant(n, 0, class_of(n));
        return;
      }
      // A byte quotient has the division's sign; a signed one's divisor must be a byte.
      const bool is_unsigned = is_unsigned_operation(l);
      if (k >= 8 || (is_unsigned && signed_source) || (!is_unsigned && signed_source && k > 6)) k = -1;
    }
    if (k < 0) return;
    n->op = l->op;
    n->left = w->left;
    n->right = l->right;
    n->source_class = 0;
    retype(n, signed_source ? OC_SignedByte : OC_UnsignedByte);
  }
};

}  // namespace

OperandTreeNode* as_unsigned_byte(Pass2& p, OperandTreeNode* n, std::uint16_t stmt) {
  if (n->kind == NK_Operator) return n->left;
  OperandTreeNode* b = n;
  if (n->uses > 1) {
    b = copy_node(p, n);
    b->value->stmt = stmt;
    --n->uses;
  }
  if (b->kind == NK_Constant) make_constant(b, constant_at(b->value->constant, OC_UnsignedByte), OC_UnsignedByte);
  retype(b, OC_UnsignedByte);
  return b;
}

bool is_unsigned_byte_value(const OperandTreeNode* n) {
  return is_unsigned_byte_widening(n) ||
         (n->kind == NK_Constant && is_integer_class(class_of(n)) && static_cast<std::uint32_t>(n->value->constant) <= 255);
}

void byte_operations_walk(Pass2& p) {
  for_each_slot(p, [&](OperandTreeNode** slot, OperandTreeNode* n, StatementItem* s) {
    if (n && slot == &n->left) ByteOperations{p, s->number}.node(n);
    return 0u;
  });
}

void truncated_operations_walk(Pass2& p) {
  for_each_slot(p, [&](OperandTreeNode** slot, OperandTreeNode* n, StatementItem* s) {
    Truncations t{p, s->number};
    if (!n) {
      t.shift(slot);
      return 0u;
    }
    // The right operand is visited last: each node's own rule runs once, at it.
    if (t.shift(slot) && slot == &n->right) return 0u;
    if (slot == (n->right ? &n->right : &n->left)) t.byPowerOfTwo(n);
    return 0u;
  });
}

}  // namespace yorva
