// The folding of constant operators by class, at the edges that trap or wrap.
#include <gtest/gtest.h>

#include <cstring>

#include "ConstantFolding.h"
#include "OperandTrees.h"

namespace {

using yorva::fold_integer;

// One row of a folding table. The class numbers behave as 1 signed byte, 2 unsigned byte, 3 signed
// word, 4 unsigned word and 5 signed long.
struct IntegerCase {
  const char* name;
  std::uint8_t op;
  std::uint8_t cls;
  // Operands may be wider than the class; just the low bits count. A word divisor of 0x10000 is
  // therefore zero, and 0x1FF as a signed byte is -1, which is less than 0. Unary operators leave
  // right at 0.
  std::uint32_t left, right;
  // Marks a difference of addresses, whose word is not read as signed: 0x8000 / 2 gives 0x4000
  // with the mark, but -32768 / 2 = 0xFFFFC000 without it.
  bool difference;
  // The full 32 bits expected: signed classes come back sign-extended (word 32767 + 1 is
  // 0xFFFF8000), unsigned ones zero-extended (word 0xFFFC / 2 is 0x7FFE).
  std::uint32_t value;
  // The relations yield class 7; the other operators keep the operands' class.
  std::uint8_t result_class;
  int warning;  // 0, 5006, 5007 or 5017
};

// Turns a result's warning into the number the tables use. The code is read only when the warn
// flag is set, and an unlisted warning becomes -1, which matches no row and so fails the
// comparison.
int warningNumber(const yorva::FoldResult& r) {
  if (!r.warn) return 0;
  switch (r.warning) {
    case yorva::W5006: return 5006;
    case yorva::W5007: return 5007;
    case yorva::W5017: return 5017;
    default: return -1;
  }
}

// A zero divisor still folds: the quotient is the left operand, the remainder 0, each with its
// warning. Word overflow warns with 5017, while bytes wrap silently.
TEST(ConstantFolding, Integers) {
  const IntegerCase cases[] = {
      {"10 / 0", yorva::TO_Divide, 3, 10, 0, false, 10, 3, 5006},
      {"10 % 0", yorva::TO_Remainder, 3, 10, 0, false, 0, 3, 5007},
      {"zero at the class's width", yorva::TO_Divide, 3, 10, 0x10000, false, 10, 3, 5006},
      {"zero at a byte's width", yorva::TO_Remainder, 1, 10, 0x100, false, 0, 1, 5007},
      {"smallest long / -1", yorva::TO_Divide, 5, 0x80000000u, 0xFFFFFFFFu, false, 0x80000000u, 5, 0},
      {"smallest long % -1", yorva::TO_Remainder, 5, 0x80000000u, 0xFFFFFFFFu, false, 0, 5, 0},
      {"signed word division", yorva::TO_Divide, 3, 0xFFFFFFFCu, 2, false, 0xFFFFFFFEu, 3, 0},
      {"unsigned word division", yorva::TO_Divide, 4, 0xFFFC, 2, false, 0x7FFE, 4, 0},
      {"a difference divides as a long", yorva::TO_Divide, 3, 0x8000, 2, true, 0x4000, 3, 0},
      {"without it as a word", yorva::TO_Divide, 3, 0x8000, 2, false, 0xFFFFC000u, 3, 0},
      {"a difference of addresses above and below 8000h", yorva::TO_Subtract, 3, 0x9000, 0x1000, true, 0x8000, 3, 0},
      {"a negative difference", yorva::TO_Subtract, 3, 0x7000, 0x9000, true, 0xFFFFE000u, 3, 0},
      {"without the mark a word", yorva::TO_Subtract, 3, 0x9000, 0x1000, false, 0xFFFF8000u, 3, 5017},
      {"+ over a word", yorva::TO_Add, 3, 32767, 1, false, 0xFFFF8000u, 3, 5017},
      {"- under a word", yorva::TO_Subtract, 3, 0xFFFF8001u, 1, false, 0xFFFF8000u, 3, 5017},
      {"* over an unsigned word", yorva::TO_Multiply, 4, 256, 256, false, 0, 4, 5017},
      {"a byte wraps", yorva::TO_Add, 1, 127, 1, false, 0xFFFFFF80u, 1, 0},
      {"an unsigned byte wraps", yorva::TO_Add, 2, 255, 1, false, 0, 2, 0},
      {"left shift at the width", yorva::TO_ShiftLeft, 3, 1, 16, false, 0, 3, 0},
      {"left shift inside it", yorva::TO_ShiftLeft, 3, 1, 15, false, 0xFFFF8000u, 3, 0},
      {"signed right shift", yorva::TO_ShiftRight, 3, 0xFFFF8000u, 4, false, 0xFFFFF800u, 3, 0},
      {"signed right shift past the width", yorva::TO_ShiftRight, 3, 0xFFFF8000u, 40, false, 0xFFFFFFFFu, 3, 0},
      {"unsigned right shift", yorva::TO_ShiftRight, 4, 0x8000, 4, false, 0x0800, 4, 0},
      {"a huge count is unsigned", yorva::TO_ShiftLeft, 5, 1, 0xFFFFFFFFu, false, 0, 5, 0},
      {"relation at the low bits", yorva::TO_Less, 1, 0x1FF, 0, false, 1, 7, 0},
      {"unsigned relation", yorva::TO_Less, 2, 0xFF, 0, false, 0, 7, 0},
      {"negation", yorva::TO_Negate, 3, 5, 0, false, 0xFFFFFFFBu, 3, 0},
      {"logical not", yorva::TO_LogicalNot, 3, 0, 0, false, 1, 3, 0},
  };
  for (const IntegerCase& c : cases) {
    SCOPED_TRACE(c.name);
    // fold_integer takes the mark by reference and may change it, so each row passes a copy of its
    // own.
    bool difference = c.difference;
    const yorva::FoldResult r = fold_integer(c.op, c.cls, c.left, c.right, difference);
    EXPECT_TRUE(r.folded);
    EXPECT_EQ(r.value, c.value);
    EXPECT_EQ(r.result_class, c.result_class);
    EXPECT_EQ(warningNumber(r), c.warning);
    // A division uses the mark up: its quotient is an ordinary number, so the flag must come back
    // false even where the row set it.
    if (c.op == yorva::TO_Divide) {
      EXPECT_FALSE(difference);
    }
  }
}

// umod, udiv, an unsigned shift or compare of operands of a signed class (temporaries are
// signed words) reads them unsigned; the result keeps the operands' class.
TEST(ConstantFolding, UnsignedOperationsOfSignedClasses) {
  // Values for which signed reading would differ: -6 is read as 0xFFFA, so half of it is 0x7FFD
  // and not -3, and 0x8001 % 6 is 32769 % 6 = 3.
  const IntegerCase cases[] = {
      {"(unsigned)-32767 % 6", yorva::TO_Remainder, 3, 0xFFFF8001u, 6, false, 3, 3, 0},
      {"(unsigned)-6 / 2", yorva::TO_Divide, 3, 0xFFFFFFFAu, 2, false, 0x7FFD, 3, 0},
      {"an unsigned shift brings in zeros", yorva::TO_ShiftRight, 3, 0xFFFF8000u, 4, false, 0x0800, 3, 0},
      {"an unsigned byte compare", yorva::TO_Less, 1, 0xFF, 1, false, 0, 7, 0},
      {"a long", yorva::TO_Remainder, 5, 0xFFFFFFFFu, 10, false, 5, 5, 0},
  };
  for (const IntegerCase& c : cases) {
    SCOPED_TRACE(c.name);
    bool difference = c.difference;
    // The last argument asks for the unsigned reading while the class passed stays signed.
    const yorva::FoldResult r = fold_integer(c.op, c.cls, c.left, c.right, difference, true);
    EXPECT_EQ(r.value, c.value);
    EXPECT_EQ(r.result_class, c.result_class);
  }
}

// Copies the bit pattern, not the number; the upper 32 bits of the result are zero.
std::uint64_t floatBits(float f) {
  std::uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

std::uint64_t doubleBits(double d) {
  std::uint64_t b;
  std::memcpy(&b, &d, sizeof b);
  return b;
}

// Results are compared as bit patterns, so a last-place rounding error fails. Division by zero
// gives back the left operand, here 4.0.
TEST(ConstantFolding, FloatsRoundOnceFromDouble) {
  struct Case {
    const char* name;
    std::uint8_t op;
    std::uint8_t cls;
    // Bit patterns in the width of the class, except that a relation's value is the plain integer
    // 1.
    std::uint64_t left, right, value;
  } cases[] = {
      {"float sum", yorva::TO_Add, 8, floatBits(0.1f), floatBits(0.2f), floatBits(0.1f + 0.2f)},
      {"float quotient", yorva::TO_Divide, 8, floatBits(1.0f), floatBits(3.0f), floatBits(1.0f / 3.0f)},
      {"double product", yorva::TO_Multiply, 9, doubleBits(1.5), doubleBits(2.0), doubleBits(3.0)},
      {"double by zero", yorva::TO_Divide, 9, doubleBits(4.0), doubleBits(0.0), doubleBits(4.0)},
      {"relation", yorva::TO_Greater, 9, doubleBits(2.0), doubleBits(1.0), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const yorva::FoldResult r = yorva::fold_floating(c.op, c.cls, c.left, c.right);
    EXPECT_TRUE(r.folded);
    EXPECT_EQ(r.value, c.value);
  }
}

}  // namespace
