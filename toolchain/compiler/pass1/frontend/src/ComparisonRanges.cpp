/*
 * Decides a relation between one constant and one non-constant operand when no value of the latter
 * could change the outcome. Both sides are first reduced to a value class, the two classes are
 * reconciled, and the constant is then read in its final class and set against the ends of the
 * operand's range. The order matters, because the same constant bits give different numbers in
 * different classes. Class 0 means the bounds are unknown and leaves the comparison undecided.
 * Nothing is kept between calls.
 */
#include "ComparisonRanges.h"

#include "SemanticStack.h"
#include "TypeDescriptor.h"

namespace yelta {

namespace {

// Value classes: 1 signed char, 2 unsigned char, 3 int, 4 unsigned int and near pointers,
// 5 far pointers, 6 long, 7 unsigned long, 8 one bit; 0 none.
constexpr std::int64_t kMinimum[9] = {0, -128, 0, -32768, 0, 0, -2147483648LL, 0, 0};
constexpr std::int64_t kMaximum[9] = {0, 127, 255, 32767, 65535, 16777215, 2147483647, 4294967295LL, 1};

int classOfType(const ValueRecord& v) {
  // A nonzero type_length means a derived type: only pointers have a range, split by their size,
  // while arrays and functions give 0.
  if (v.type_length) return v.type[0] == DV_Pointer ? (v.size == 3 ? 5 : 4) : 0;
  const std::uint8_t b = value_base(v);
  return b >= BT_Char && b <= BT_Bit ? b : 0;
}

int classOfOperation(std::uint8_t op) {
  switch (op) {
    case 41: case 58: case 72: case 74: return 1;
    case 8: case 57: case 61: case 71: case 73: return 2;
    case 42: case 43: case 44: case 76: return 3;
    case 25: case 26: case 27: case 47: case 62: case 75: return 4;
    case 77: case 78: case 79: return 5;
    case 45: case 46: return 6;
    case 28: case 29: case 48: case 51: case 63: case 80: return 7;
    case 64: case 65: case 66: case 67: case 69: return 8;
    default: return 0;
  }
}

int classOfOperand(const OperandNode& n) {
  if (n.node_class == NC_Variable || n.node_class == NC_Constant) return classOfType(*n.value);
  return n.node_class == NC_Operator ? classOfOperation(n.op) : 0;
}

// The constant's value taken in class m.
std::int64_t valueInClass(std::uint32_t v, int m) {
  // The same bits differ by class: 0xFFFF is -1 in class 3 but 65535 in class 4.
  switch (m) {
    case 1: return static_cast<std::int8_t>(v);
    case 2: return v & 0xFF;
    case 3: case 8: return static_cast<std::int16_t>(v);
    case 4: return v & 0xFFFF;
    case 5: return v & 0xFFFFFF;
    case 6: return static_cast<std::int32_t>(v);
    default: return v;
  }
}

// At most one branch applies. For an unsigned int x in `x > -1`, m goes from 3 to 4, so the
// constant becomes 65535, the top of x's range, and the relation is false.
void adjustClasses(int& k, int& m, bool bitField) {
  if ((k == 1 || k == 3) && m == 4) k = 4;
  else if ((k == 1 || k == 3) && m == 7) k = 7;
  else if (k == 4 && (m == 1 || m == 3)) m = 4;
  else if (k == 6 && m == 7) k = 7;
  else if (k == 7 && (m == 1 || m == 3 || m == 6)) m = 7;
  else if (k == 8 && bitField) m = (m == 6 || m == 7) ? 7 : 4;
}

// Relation index of `x OP c`: 0 <, 1 >, 2 <=, 3 >=, 4 ==, 5 !=.
int mirrored(int r) {
  constexpr int kMirror[6] = {1, 0, 3, 2, 4, 5};
  return kMirror[r];
}

// What `x OP c` is when c lies at or beyond the lower end (below) or the upper end of
// x's range; -1 when undecided.
int atLowerEnd(int r, bool beyond) {
  if (r == 0) return 0;
  if (r == 3) return 1;
  if (!beyond) return -1;
  return r == 1 || r == 5 ? 1 : 0;
}

int atUpperEnd(int r, bool beyond) {
  if (r == 1) return 0;
  if (r == 2) return 1;
  if (!beyond) return -1;
  return r == 0 || r == 5 ? 1 : 0;
}

// A bit holds 0 or 1, so a constant of 1 settles only > (false) and <= (true), and 0 settles
// nothing.
int decideBit(int r, std::int64_t c, bool negative) {
  if (negative) return r == 1 || r == 3 || r == 5 ? 1 : 0;
  if (c == 1) return r == 1 ? 0 : r == 2 ? 1 : -1;
  if (c > 1) return atUpperEnd(r, true);
  return -1;
}

}  // namespace

bool decide_comparison(std::uint8_t op, const OperandNode& left, const OperandNode& right, std::uint32_t& result) {
  const bool relation = (op >= 16 && op <= 21) || (op >= OP_BranchFirst && op <= OP_BranchLast);
  const bool leftConstant = left.node_class == NC_Constant, rightConstant = right.node_class == NC_Constant;
  if (!relation || leftConstant == rightConstant) return false;
  const OperandNode& x = leftConstant ? right : left;
  const OperandNode& c = leftConstant ? left : right;
  int r = op >= OP_BranchFirst ? op - OP_BranchFirst : op - 16;
  // The operands were swapped to put x on the left, so `5 > x` has to become `x < 5`.
  if (leftConstant) r = mirrored(r);
  int k = classOfOperand(x), m = classOfOperand(c);
  adjustClasses(k, m, (x.value->flags & VF_BitField) != 0);
  if (k < 1 || k > 8 || m < 1 || m > 8) return false;
  const std::int64_t v = valueInClass(c.value->word[0], m);
  const bool negative = (m == 1 || m == 3 || m == 6) && v < 0;
  int truth = -1;
  // Negative and zero constants are tested only against the lower end, positive ones only against
  // the upper. For an unsigned char, `x < 256` has 256 beyond 255 and is true, while `x < 255`
  // only touches the end and stays undecided.
  if (k == 8) truth = decideBit(r, v, negative);
  else if (negative || v == 0) truth = v <= kMinimum[k] ? atLowerEnd(r, v < kMinimum[k]) : -1;
  else truth = v >= kMaximum[k] ? atUpperEnd(r, v > kMaximum[k]) : -1;
  if (truth < 0) return false;
  result = static_cast<std::uint32_t>(truth);
  return true;
}

}  // namespace yelta
