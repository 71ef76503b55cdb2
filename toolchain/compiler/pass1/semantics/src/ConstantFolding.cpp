/*
 * Evaluates an operator on constant operands at the target's widths. fold_constants rules out
 * volatile operands and lets decide_comparison settle relations, then sends the work to
 * foldFloating or foldInteger; deliver brings the result to its stored form and makes it the
 * current node or writes it to out. A pointer subtraction leaves pointer_difference set in the
 * semantic state. The next integer fold uses it to scale the difference as a long and clears it,
 * so the order of those two calls matters.
 */
#include "ConstantFolding.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "ComparisonRanges.h"
#include "Diag.h"
#include "Functions.h"
#include "Pass1.h"
#include "SemanticStack.h"
#include "TypeDescriptor.h"
#include "TypeOperations.h"

namespace yelta {

namespace {

// Shifts by this count or more give 0 (or -1 for a negative value shifted right).
constexpr std::uint8_t kShiftWidth[13] = {0, 8, 8, 16, 16, 0, 32, 32, 1, 0, 0, 0, 0};

struct Folded {
  std::uint32_t word[2] = {0, 0};
  std::uint8_t type = 0;
};

// Masks v to its low bits, then flips and subtracts the sign bit. For 0xFF in 8 bits, 0xFF ^ 0x80
// is 0x7F, and 0x7F - 0x80 is 0xFFFFFFFF, or -1; 0x7F comes back unchanged.
std::uint32_t signExtend(std::uint32_t v, int bits) {
  const std::uint32_t sign = 1u << (bits - 1);
  v &= (sign << 1) - 1;
  return (v ^ sign) - sign;
}

// A type is signed when its code is odd, but for long (signed) and unsigned long.
bool isUnsignedType(std::uint8_t t) { return t == BT_UnsignedChar || t == BT_UnsignedInt || t == BT_UnsignedLong || t == BT_Bit; }
bool isFloating(std::uint8_t t) { return t == BT_Float || t == BT_Double; }
bool isRelation(std::uint8_t op) { return (op >= 16 && op <= 21) || (op >= OP_BranchFirst && op <= OP_BranchLast); }
// Conversions from floating to integer; fold_constants sends them to foldInteger although their
// left operand is floating.
bool isFloatToInteger(std::uint8_t op) {
  return op == 49 || op == 50 || op == 52 || op == 53 || op == 54 || op == 55 || op == 68 || op == 70;
}
// Conversions with a double result. integerConversion builds float results but no double ones, so
// these go to foldFloating even for an integer operand.
bool isRoutedToFloating(std::uint8_t op) {
  return op == 27 || op == 29 || op == 30 || op == 44 || op == 46 || op == 69 || op == 73 || op == 74;
}

float asFloat(std::uint32_t w) {
  float f;
  std::memcpy(&f, &w, 4);
  return f;
}

std::uint32_t floatBits(float f) {
  std::uint32_t w;
  std::memcpy(&w, &f, 4);
  return w;
}

// Rounded to float; a value beyond the float range becomes infinity by this test, never
// by the host's conversion.
float toFloat(double d) {
  constexpr double kMax = std::numeric_limits<float>::max();
  constexpr double kOverflow = 340282356779733661637539395458142568448.0;  // 2^128 - 2^103: rounds up
  if (std::isnan(d)) return std::numeric_limits<float>::quiet_NaN();
  if (std::fabs(d) >= kOverflow) return d < 0 ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
  // Above the largest float but short of the halfway point to 2^128, the value rounds down to the
  // largest float.
  if (std::fabs(d) > kMax) return static_cast<float>(d < 0 ? -kMax : kMax);
  return static_cast<float>(d);
}

// Toward zero; outside the 32-bit range, or not a number: -2147483648.
std::uint32_t truncate32(double d) {
  // The lower bound lets -2147483648.9 through, since truncation makes it -2147483648. NaN fails
  // both comparisons, hence the negated form.
  if (!(d > -2147483649.0 && d < 2147483648.0)) return 0x80000000u;
  return static_cast<std::uint32_t>(static_cast<std::int32_t>(d));
}

// Toward zero in 64 bits, the low 32 kept; outside the 64-bit range: -2147483648.
std::uint32_t truncate64Low(double d) {
  // Values from 2^31 to 2^32 - 1 survive here, where truncate32 would give 0x80000000:
  // 3000000000.0 yields 0xB2D05E00.
  if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0)) return 0x80000000u;
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(static_cast<std::int64_t>(d)));
}

// A value with a derived type computes by its size, 2 bytes as unsigned int and 3 as a far
// address, because value_base gives the type at the end of the descriptor, such as the char of a
// char pointer.
std::uint8_t workingType(const ValueRecord& v) {
  if (v.type_length && v.size == 2) return BT_UnsignedInt;
  if (v.type_length && v.size == 3) return BT_FarAddress;
  return value_base(v);
}

bool isPointerValue(const ValueRecord& v) { return v.type_length && v.type[0] == DV_Pointer; }

// The stored form of a result. An unsigned int is sign-extended too, 40000 as 0xFFFF9C40, and
// read_constant_as masks it back to 0x9C40. A pointer difference stays at full width, so that the
// scaling after it sees 65504 and not -32.
std::uint32_t normalised(std::uint32_t v, std::uint8_t type, bool pointerDifference) {
  switch (type) {
    case BT_Char: return signExtend(v, 8);
    case BT_UnsignedChar: return v & 0xFF;
    case BT_Int: case BT_Bit: return signExtend(v, 16);
    case BT_UnsignedInt: return pointerDifference ? v : signExtend(v, 16);
    default: return v;
  }
}

// Takes the 32-bit result before normalised cuts it: 300 * 300 as int arrives as 90000, gives
// W5019 and is then stored as 24464. A result of -32768 is reported as well, while a negative one
// of type unsigned int, as from 1 - 2, is not.
void checkIntegerOverflow(Pass1& p, std::uint8_t type, std::uint32_t value, const char* token) {
  const auto v = static_cast<std::int32_t>(value);
  if ((type == BT_Int && (v > 32767 || v < -32767)) || (type == BT_UnsignedInt && v > 65535))
    report_warning(p, W5019, {token});
}

// Tests the value as it will be stored: 1e39 is finite as a double but infinite as a float.
void checkFloatOverflow(Pass1& p, double value, std::uint8_t type) {
  const double stored = type == BT_Float ? static_cast<double>(toFloat(value)) : value;
  if (std::isinf(stored) || std::isnan(stored)) report_warning(p, W5020);
}

// A relation yields a bit inside a function and an int at file level; the branch forms yield an
// int in both places. OP_Not passes 16 to be treated like a relation.
std::uint8_t relationType(Pass1& p, std::uint8_t op) {
  return op <= 21 && scope_level(p) > 0 ? std::uint8_t{BT_Bit} : std::uint8_t{BT_Int};
}

// The constant's value as the folded result of type t.
Folded integerResult(std::uint32_t v, std::uint8_t t) {
  Folded f;
  f.word[0] = v;
  f.type = t;
  return f;
}

Folded floatingResult(double d, std::uint8_t t) {
  Folded f;
  f.type = t;
  if (t == BT_Float) {
    f.word[0] = floatBits(toFloat(d));
  } else if (t == BT_Double) {
    std::uint64_t bits;
    std::memcpy(&bits, &d, 8);
    // Low word first, the order in which read_constant_as_double joins the two again.
    f.word[0] = static_cast<std::uint32_t>(bits);
    f.word[1] = static_cast<std::uint32_t>(bits >> 32);
  } else {
    f.word[0] = signExtend(truncate32(d), 16);
  }
  return f;
}

// The relations 16-21 in order: <, >, <=, >=, ==, !=; 33-38 are their branch forms.
std::uint8_t relationIndex(std::uint8_t op) { return static_cast<std::uint8_t>(op >= OP_BranchFirst ? op - OP_BranchFirst : op - 16); }

template <typename T>
bool compare(std::uint8_t op, T a, T b) {
  switch (relationIndex(op)) {
    case 0: return a < b;
    case 1: return a > b;
    case 2: return a <= b;
    case 3: return a >= b;
    case 4: return a == b;
    default: return a != b;
  }
}

bool foldFloating(Pass1& p, std::uint8_t op, const OperandNode* left, const OperandNode* right, Folded& r) {
  if (op == 0 || op > 74) return false;
  const double a = read_constant_as_double(*left);
  double b = right ? read_constant_as_double(*right) : 0;
  const std::uint8_t lt = value_base(*left->value);
  double d = 0;
  switch (op) {
    case OP_Add: d = a + b; break;
    case OP_Multiply: d = a * b; break;
    case OP_Subtract: d = a - b; break;
    case OP_Divide:
      // After the warning the divisor becomes 1, so 3.0 / 0.0 folds to 3.0 and not to an infinity.
      if (std::fabs(b) == 0) {
        report_warning(p, W5006);
        b = 1.0;
      }
      d = a / b;
      break;
    case OP_Negate: r = floatingResult(-a, lt); return true;
    case OP_Not: r = integerResult(a == 0.0, relationType(p, 16)); return true;
    case 26: case 67: r = floatingResult(truncate32(a) & 0xFFFF, BT_Float); return true;
    case 27: case 69: r = floatingResult(truncate32(a) & 0xFFFF, BT_Double); return true;
    // An unsigned long source needs the 64-bit route: truncate32, which serves the signed cases 45
    // and 46, would turn 4000000000 into 0x80000000.
    case 28: case 29: r = floatingResult(truncate64Low(a), op == 28 ? BT_Float : BT_Double); return true;
    case 30: r = floatingResult(toFloat(a), BT_Double); return true;
    case 43: case 44:
      r = floatingResult(static_cast<std::int32_t>(signExtend(truncate32(a), 16)), op == 43 ? BT_Float : BT_Double);
      return true;
    case 45: case 46: r = floatingResult(static_cast<std::int32_t>(truncate32(a)), op == 45 ? BT_Float : BT_Double); return true;
    case 56:
      checkFloatOverflow(p, a, BT_Float);
      r = floatingResult(a, BT_Float);
      return true;
    case 71: case 73: r = floatingResult(truncate32(a) & 0xFF, op == 71 ? BT_Float : BT_Double); return true;
    case 72: case 74:
      r = floatingResult(static_cast<std::int32_t>(signExtend(truncate32(a), 8)), op == 72 ? BT_Float : BT_Double);
      return true;
    default:
      if (!isRelation(op) || !right) return false;
      r = integerResult(compare(op, a, b), relationType(p, op));
      return true;
  }
  // Reached by the four arithmetic operators alone; their result takes the left operand's type.
  checkFloatOverflow(p, d, lt);
  r = floatingResult(d, lt);
  return true;
}

// The pointer difference of two constant addresses: their low 16 bits.
std::uint32_t pointerDifference(Pass1& p, std::uint32_t a, std::uint32_t b, bool push) {
  // Both offsets are 16 bits wide, so d lies between -65535 and 65535: 0x0010 - 0x0020 is -16.
  const std::uint32_t d = (a & 0xFFFF) - (b & 0xFFFF);
  const auto sd = static_cast<std::int32_t>(d);
  if (push && (a >> 16) != (b >> 16)) report_warning(p, W4029);
  // With 1-byte elements the byte difference is already the count, and 0xFFF0 - 0x0010 = 65504 is
  // beyond an int. For larger elements the scaling that follows can still bring it into range.
  if (push && p.semantics.difference_element == 1 && (sd < -32768 || sd > 32767)) report_warning(p, W4028);
  return d;
}

// A zero divisor is replaced by 1 after the warning, so 7 / 0 gives 7 and 7 % 0 gives 0.
std::uint32_t divide(Pass1& p, std::uint8_t op, std::uint32_t a, std::uint32_t b, std::uint8_t w) {
  if (b == 0) {
    report_warning(p, op == OP_Divide ? W5006 : W5007);
    b = 1;
  }
  if (isUnsignedType(w)) return op == OP_Divide ? a / b : a % b;
  const auto sa = static_cast<std::int32_t>(a), sb = static_cast<std::int32_t>(b);
  // -2147483648 / -1 has no 32-bit quotient and is undefined on the host, so it must be caught
  // before the division. For unsigned types the same bits are an ordinary case, already handled
  // above.
  if (a == 0x80000000u && b == 0xFFFFFFFFu) report_fatal(p, F1006);
  return static_cast<std::uint32_t>(op == OP_Divide ? sa / sb : sa % sb);
}

std::uint32_t shift(std::uint8_t op, std::uint32_t a, std::uint32_t b, std::uint8_t w) {
  // The width is that of the target type although a has 32 bits, so an int 1 << 16 gives 0. A
  // negative count is a huge unsigned b and does not fit either.
  const bool fits = b < kShiftWidth[w < 13 ? w : 0];
  const bool negative = !isUnsignedType(w) && static_cast<std::int32_t>(a) < 0;
  if (op == OP_ShiftLeft) return fits ? a << b : 0;
  if (!fits) return negative ? 0xFFFFFFFFu : 0;
  // Shifts ones in from the left without a signed host shift: for -8 >> 1, ~a is 7, 7 >> 1 is 3
  // and ~3 is -4.
  return negative ? ~(~a >> b) : a >> b;
}

// Where the left operand is a far address whose high part is a segment, only the offset
// takes part.
bool segmentArithmetic(const ValueRecord& l, std::uint8_t w) { return w == BT_FarAddress && l.type_length && l.size == 3; }

// Conversions from floating read fa, the others a. The operator decides how a value widens: 0xFFFF
// becomes 65535 by 25 and -1 by 42. Codes not listed return false and stay unfolded.
bool integerConversion(std::uint8_t op, std::uint32_t a, double fa, Folded& r) {
  switch (op) {
    case 8: case 65: r = integerResult(a & 0xFF, BT_UnsignedInt); return true;
    case 25: case 66: r = integerResult(a & 0xFFFF, BT_UnsignedLong); return true;
    case 26: r = floatingResult(a & 0xFFFF, BT_Float); return true;
    case 28: r = floatingResult(a, BT_Float); return true;
    case 41: r = integerResult(signExtend(a, 8), BT_Int); return true;
    case 42: r = integerResult(signExtend(a, 16), BT_Long); return true;
    case 43: r = floatingResult(static_cast<std::int32_t>(signExtend(a, 16)), BT_Float); return true;
    case 45: r = floatingResult(static_cast<std::int32_t>(a), BT_Float); return true;
    case 47: case 48: case 64: r = integerResult(a & 0xFF, BT_UnsignedChar); return true;
    case 49: case 50: r = integerResult(truncate32(fa) & 0xFF, BT_UnsignedChar); return true;
    case 51: case 78: r = integerResult(a & 0xFFFF, BT_UnsignedInt); return true;
    case 52: case 53: r = integerResult(truncate32(fa), BT_UnsignedInt); return true;
    case 54: case 55: r = integerResult(truncate64Low(fa), BT_UnsignedLong); return true;
    case 57: r = integerResult(a & 0xFF, BT_UnsignedLong); return true;
    case 58: r = integerResult(signExtend(a, 8), BT_Long); return true;
    case 61: case 62: case 63: r = integerResult(a & 0xFFFF, BT_Bit); return true;
    case 68: case 70: r = integerResult(truncate32(fa), BT_Bit); return true;
    case 71: r = floatingResult(a & 0xFF, BT_Float); return true;
    case 72: r = floatingResult(static_cast<std::int32_t>(signExtend(a, 8)), BT_Float); return true;
    case 75: r = integerResult(a & 0xFFFF, BT_FarAddress); return true;
    case 76: r = integerResult(signExtend(a, 16), BT_FarAddress); return true;
    default: return false;
  }
}

bool foldInteger(Pass1& p, std::uint8_t op, const OperandNode* left, const OperandNode* right, bool push, Folded& r,
                 bool& difference) {
  SemanticState& s = p.semantics;
  const ValueRecord& l = *left->value;
  std::uint8_t lt = workingType(l), rt = right ? workingType(*right->value) : std::uint8_t{0};
  // This shift or division turns the byte difference of the preceding subtraction into elements.
  // Working as a signed long keeps the sign: -16 >> 1 gives -8.
  if (s.pointer_difference && (op == OP_ShiftRight || op == OP_Divide)) lt = rt = BT_Long;
  s.pointer_difference = false;
  // The greater type code wins and both operands are read as that type, so int with long works as
  // long.
  const std::uint8_t w = lt > rt ? lt : rt;
  if (op == OP_Subtract && right && isPointerValue(l) && isPointerValue(*right->value)) {
    s.pointer_difference = true;
    s.difference_element = pointed_size(p, value_base(l), l.tag, l.type, l.type_length);
  }
  difference = s.pointer_difference;
  if (op < 1 || op > 78) return false;
  const std::uint32_t a = read_constant_as(*left, w), b = right ? read_constant_as(*right, w) : 0;
  const bool segment = segmentArithmetic(l, w);
  switch (op) {
    case OP_Add:
      // With a segment the offset wraps and the high part stays: 0x01FFFF + 1 gives 0x010000.
      r = integerResult(segment ? (a & 0xFFFF0000u) | ((a + b) & 0xFFFF) : a + b, w);
      checkIntegerOverflow(p, w, a + b, "+");
      return true;
    case OP_Subtract:
      if (difference) {
        r = integerResult(pointerDifference(p, a, b, push), w);
        return true;
      }
      r = integerResult(segment ? (a & 0xFFFF0000u) | ((a - b) & 0xFFFF) : a - b, w);
      checkIntegerOverflow(p, w, a - b, "-");
      return true;
    case OP_Multiply:
      r = integerResult(a * b, w);
      checkIntegerOverflow(p, w, a * b, "*");
      return true;
    case OP_Complement: r = integerResult(~a, w); return true;
    case OP_Not: r = integerResult(a == 0, relationType(p, 16)); return true;
    case OP_Negate: r = integerResult(0u - a, w); return true;
    case OP_Divide: case OP_Remainder: r = integerResult(divide(p, op, a, b, w), w); return true;
    case OP_BitAnd: r = integerResult(a & b, w); return true;
    case OP_BitOr: r = integerResult(a | b, w); return true;
    case OP_Xor: r = integerResult(a ^ b, w); return true;
    case OP_ShiftLeft: case OP_ShiftRight: r = integerResult(shift(op, a, b, w), w); return true;
    case OP_LogicalAnd: case OP_LogicalOr:
      // Inside a function && and || are left unfolded; at file level they give an int 0 or 1.
      if (scope_level(p) > 0) return false;
      r = integerResult(op == OP_LogicalAnd ? (a && b) : (a || b), BT_Int);
      return true;
    default: break;
  }
  if (isRelation(op)) {
    if (!right) return false;
    // One unsigned operand makes the comparison unsigned: in -1 < 1u the left side is read as
    // 65535 and the relation is false.
    r = integerResult(relation_holds(op, a, b, isUnsignedType(lt) || isUnsignedType(rt)), relationType(p, op));
    return true;
  }
  return integerConversion(op, a, isFloating(value_base(l)) ? read_constant_as_double(*left) : 0, r);
}

// The folded value as the current node, or as the out value.
void deliver(Pass1& p, Folded r, const OperandNode* left, const OperandNode* right, bool push, bool difference,
             std::uint32_t* out) {
  if (!isFloating(r.type)) r.word[0] = normalised(r.word[0], r.type, difference);
  if (!push) {
    // A floating result is not written, although fold_constants still returns true, so *out then
    // keeps the caller's value.
    if (out && !isFloating(r.type)) *out = r.word[0];
    return;
  }
  const ValueRecord& l = *left->value;
  SemanticEntry e;
  e.flags = r.type | (isUnsignedType(r.type) && r.type != BT_Bit ? EF_Unsigned : 0u);
  // Pointer plus integer keeps the left operand's pointer type; a pointer difference is a plain
  // number and drops it.
  if (l.type_length && !difference) {
    e.flags = (value_base(l) | EF_Unsigned);
    e.descriptor = l.type;
    e.descriptor_length = l.type_length;
    e.tag = l.tag;
  }
  find_constant_node(p, r.word[0], r.word[1], r.type, e);
  OperandNode* n = p.semantics.current_node;
  // The node found may already serve another expression, so with two or more uses its mark and
  // size are not altered. The mark says that a folded const object took part in the value.
  if (n->uses < 2) {
    n->op = (left->op || (right && right->op)) ? 1 : 0;
    if (l.type_length && !difference) n->value->size = l.size;
  }
  p.semantics.last_result_name = "";
}

}  // namespace

std::uint32_t read_constant_as(const OperandNode& n, std::uint8_t base) {
  const std::uint32_t v = n.value->word[0];
  switch (base) {
    case BT_Char: return signExtend(v, 8);
    case BT_UnsignedChar: return v & 0xFF;
    case BT_Int: case BT_Bit: return signExtend(v, 16);
    case BT_UnsignedInt: return v & 0xFFFF;
    case BT_FarAddress: return v & 0xFFFFFF;
    default: return v;
  }
}

double read_constant_as_double(const OperandNode& n) {
  const ValueRecord& v = *n.value;
  switch (value_base(v)) {
    case BT_Char: case BT_Int: case BT_Bit: case BT_Long:
      return static_cast<std::int32_t>(read_constant_as(n, value_base(v)));
    case BT_UnsignedChar: case BT_UnsignedInt: case BT_UnsignedLong: case BT_FarAddress:
      return read_constant_as(n, value_base(v));
    case BT_Float: return asFloat(v.word[0]);
    default: {
      const std::uint64_t bits = v.word[0] | static_cast<std::uint64_t>(v.word[1]) << 32;
      double d;
      std::memcpy(&d, &bits, 8);
      return d;
    }
  }
}

// Flipping the sign bit maps signed order onto unsigned order: -1 becomes 0x7FFFFFFF and 1 becomes
// 0x80000001, so -1 < 1 holds. Equality is not affected.
bool relation_holds(std::uint8_t op, std::uint32_t a, std::uint32_t b, bool is_unsigned) {
  if (!is_unsigned) {
    a ^= 0x80000000u;
    b ^= 0x80000000u;
  }
  return compare(op, a, b);
}

bool fold_constants(Pass1& p, std::uint8_t op, const OperandNode* left, const OperandNode* right, bool push,
                    std::uint32_t* out) {
  if (!left) return false;
  const bool isVolatile = (left->value->flags & VF_Volatile) || (right && (right->value->flags & VF_Volatile));
  // Branch forms are not turned into a node; they fold when the caller passes push false and takes
  // the truth value through out.
  if (isVolatile || op == 40 || (push && op >= OP_BranchFirst && op <= OP_BranchLast)) return false;
  std::uint32_t truth = 0;
  // Has to come before the constant test below, which would turn away a relation with a
  // non-constant operand.
  if (right && isRelation(op) && decide_comparison(op, *left, *right, truth)) {
    deliver(p, integerResult(truth, BT_Int), left, right, push, false, out);
    return true;
  }
  if (left->node_class != NC_Constant || (right && right->node_class != NC_Constant)) return false;
  Folded r;
  bool difference = false;
  // A derived type such as pointer to float has a floating base but holds an address, so it
  // belongs on the integer side.
  const bool floating = isFloating(value_base(*left->value)) && !left->value->type_length && !isFloatToInteger(op);
  const bool folded = floating || isRoutedToFloating(op) ? foldFloating(p, op, left, right, r)
                                                        : foldInteger(p, op, left, right, push, r, difference);
  if (!folded) return false;
  deliver(p, r, left, right, push, difference, out);
  return true;
}

}  // namespace yelta
