/*
 * Integer folding picks the class in which the operands are read, widens both to 64 bits, computes
 * there, checks for overflow and only then cuts the result to the class it is stored in. Floating
 * folding goes from bits to double and back, and compares in double as well. No state is kept
 * here: warnings travel in the returned FoldResult, and the difference flag belongs to the caller,
 * who passes it from a subtraction on to the division that scales it.
 */
#include "ConstantFolding.h"

#include <cstring>
#include <limits>

#include "OperandTrees.h"
#include "Operations.h"

namespace yorva {

namespace {

int widthBits(std::uint8_t c) {
  switch (c) {
    case 1: case 2: return 8;
    case 3: case 4: return 16;
    case 7: return 1;
    default: return 32;
  }
}

bool isSignedClass(std::uint8_t c) { return c == 1 || c == 3 || c == 5; }

// Flipping the sign bit and subtracting it again spreads it upwards: 0xFF at 8 bits becomes 0x7F,
// and less 0x80 that is -1. Widths of 32 and more return early, since the mask would shift by the
// full word.
std::int64_t signExtend(std::uint32_t v, int bits) {
  if (bits >= 32) return static_cast<std::int32_t>(v);
  const std::uint32_t m = 1u << (bits - 1);
  const std::uint32_t low = v & ((1u << bits) - 1);
  return static_cast<std::int64_t>(static_cast<std::int32_t>((low ^ m) - m));
}

std::uint32_t zeroExtend(std::uint32_t v, int bits) { return bits >= 32 ? v : v & ((1u << bits) - 1); }

// The operand as the class reads it: low bits, signed or not.
std::int64_t valueAt(std::uint32_t v, std::uint8_t c) {
  const int bits = c == 7 ? 16 : widthBits(c);
  return isSignedClass(c) || c == 7 ? signExtend(v, bits) : static_cast<std::int64_t>(zeroExtend(v, bits));
}

// Unsigned words and bits are stored sign-extended like signed words, so 65535 is kept as
// 0xFFFFFFFF; valueAt cuts the value to its width again when it is next read. Under the difference
// mark all 32 bits stay.
std::uint32_t normalise(std::int64_t v, std::uint8_t c, bool difference) {
  const auto u = static_cast<std::uint32_t>(v);
  switch (c) {
    case 1: return static_cast<std::uint32_t>(signExtend(u, 8));
    case 2: return zeroExtend(u, 8);
    case 3: case 4: case 7: return difference ? u : static_cast<std::uint32_t>(signExtend(u, 16));
    default: return u;
  }
}

std::int64_t divide(std::int64_t a, std::int64_t b, bool remainder) {
  // Both operands fit in 32 bits here, so the one quotient that overflows is the smallest
  // 32-bit value by -1: it gives itself and remainder 0.
  if (b == -1 && a == std::numeric_limits<std::int32_t>::min()) return remainder ? 0 : a;
  return remainder ? a % b : a / b;
}

// The count is compared unsigned and at full width, so a negative count is a huge one and takes
// the first return. There a right shift of a negative signed value leaves -1, and everything else
// leaves 0. Left shifts may run past the class's width, as normalise cuts them: byte 0x81 << 1 is
// 0x102, stored as 2.
std::int64_t shift(std::uint8_t op, std::uint8_t c, std::uint32_t value, std::uint32_t count) {
  const int bits = widthBits(c);
  const std::int64_t v = valueAt(value, c);
  if (count >= static_cast<std::uint32_t>(bits)) return op == TO_ShiftLeft ? 0 : (isSignedClass(c) && v < 0 ? -1 : 0);
  if (op == TO_ShiftLeft) return static_cast<std::int64_t>(zeroExtend(value, bits) << count);
  if (isSignedClass(c)) return v >> count;
  return static_cast<std::int64_t>(zeroExtend(value, bits) >> count);
}

bool overflows(std::uint8_t c, std::int64_t v) {
  if (c == 3) return v > 32767 || v < -32767;
  if (c == 4) return v > 65535;
  return false;
}

const char* operatorText(std::uint8_t op) {
  switch (op) {
    case TO_Add: return "+";
    case TO_Subtract: return "-";
    default: return "*";
  }
}

template <class T>
bool compare(std::uint8_t op, T a, T b) {
  switch (op) {
    case TO_Less: return a < b;
    case TO_LessEqual: return a <= b;
    case TO_Greater: return a > b;
    case TO_GreaterEqual: return a >= b;
    case TO_Equal: return a == b;
    default: return a != b;
  }
}

double asDouble(std::uint64_t bits, std::uint8_t c) {
  if (c == 8) {
    float f;
    const auto low = static_cast<std::uint32_t>(bits);
    std::memcpy(&f, &low, sizeof f);
    return f;
  }
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

std::uint64_t bitsOf(double v, std::uint8_t c) {
  if (c == 8) {
    const auto f = static_cast<float>(v);
    std::uint32_t low;
    std::memcpy(&low, &f, sizeof low);
    return low;
  }
  std::uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

}  // namespace

bool is_unary_operator(std::uint8_t op) { return op == TO_Complement || op == TO_LogicalNot || op == TO_Negate; }
// Relies on the relational operators being numbered without a gap from TO_Less to TO_NotEqual.
bool is_relational_operator(std::uint8_t op) { return op >= TO_Less && op <= TO_NotEqual; }

bool is_foldable_operator(std::uint8_t op) {
  switch (op) {
    case TO_Add: case TO_Multiply: case TO_Complement: case TO_LogicalNot: case TO_Negate: case TO_Divide:
    case TO_Remainder: case TO_And: case TO_Or: case TO_Xor: case TO_ShiftLeft: case TO_ShiftRight: case TO_Subtract:
      return true;
    default:
      return is_relational_operator(op);
  }
}

FoldResult fold_integer(std::uint8_t op, std::uint8_t operand_class, std::uint32_t left, std::uint32_t right,
                        bool& difference, bool unsigned_operation) {
  FoldResult r;
  if (!is_foldable_operator(op)) return r;
  std::uint8_t c = operand_class;
  // Each signed class is followed by the unsigned class of its width, so one step up is enough.
  // Only the reading changes, as the result keeps operand_class: word 0xFFFF < 1 is true as -1,
  // but false as 65535.
  if (unsigned_operation && !difference && (c == OC_SignedByte || c == OC_SignedWord || c == OC_SignedLong)) ++c;
  // With addresses 0x9000 and 0x1000 the subtraction left 32768 whole. Read as a long and divided
  // by 2 it gives 16384, where a signed word would give -16384. Clearing the flag here also makes
  // normalise cut this quotient back to a word.
  if (difference && (op == TO_Divide || op == TO_ShiftRight)) {
    c = 5;
    difference = false;
  }
  // The subtraction of a difference takes its near addresses as the unsigned words they
  // are and keeps the whole difference, which the division of the next line scales.
  if (difference && op == TO_Subtract && c == OC_SignedWord) c = OC_UnsignedWord;
  r.folded = true;
  r.result_class = operand_class;
  const std::int64_t a = valueAt(left, c);
  std::int64_t b = valueAt(right, c);
  std::int64_t v = 0;
  switch (op) {
    case TO_Add: v = a + b; break;
    case TO_Subtract: v = a - b; break;
    case TO_Multiply: v = a * b; break;
    case TO_Divide:
    case TO_Remainder:
      // The divisor is tested at the class's width, so 0x10000 is zero for a word. With 1 in its
      // place, 7 / 0 folds to 7 and 7 % 0 to 0.
      if (right == 0 || zeroExtend(right, widthBits(c)) == 0) {
        r.warn = true;
        r.warning = op == TO_Divide ? W5006 : W5007;
        b = 1;
      }
      v = divide(a, b, op == TO_Remainder);
      break;
    case TO_And: v = a & b; break;
    case TO_Or: v = a | b; break;
    case TO_Xor: v = a ^ b; break;
    case TO_Complement: v = ~a; break;
    case TO_Negate: v = -a; break;
    case TO_LogicalNot: v = a == 0; break;
    case TO_ShiftLeft:
    case TO_ShiftRight: v = shift(op, c, left, right); break;
    default:
      v = compare(op, a, b);
      r.result_class = OC_Bit;
      break;
  }
  // Must come before normalise, which wraps the excess away: signed word 200 * 200 is 40000,
  // warns, and is stored as -25536. The test uses the class the operands were read in, not the
  // result's.
  if ((op == TO_Add || op == TO_Subtract || op == TO_Multiply) && overflows(c, v)) {
    r.warn = true;
    r.warning = W5017;
    r.operator_text = operatorText(op);
  }
  r.value = normalise(v, r.result_class, difference);
  return r;
}

FoldResult fold_floating(std::uint8_t op, std::uint8_t operand_class, std::uint64_t left, std::uint64_t right) {
  FoldResult r;
  const double a = asDouble(left, operand_class);
  double b = asDouble(right, operand_class);
  double v = 0;
  r.folded = true;
  r.result_class = operand_class;
  switch (op) {
    case TO_Add: v = a + b; break;
    case TO_Subtract: v = a - b; break;
    case TO_Multiply: v = a * b; break;
    case TO_Divide:
      if (b == 0.0) {
        r.warn = true;
        r.warning = W5006;
        b = 1.0;
      }
      v = a / b;
      break;
    case TO_Negate: v = -a; break;
    default:
      // Operators without a floating meaning here, such as a remainder or a shift, get a fresh
      // result, because folded was already set above. A comparison returns early, since its 0 or 1
      // is an integer and must not pass through bitsOf.
      if (!is_relational_operator(op)) return FoldResult{};
      r.result_class = OC_Bit;
      r.value = compare(op, a, b) ? 1 : 0;  // a NaN compares unequal to everything
      return r;
  }
  r.value = bitsOf(v, operand_class);
  return r;
}

}  // namespace yorva
