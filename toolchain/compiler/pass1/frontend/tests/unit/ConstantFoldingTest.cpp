// Constant folding against an independent model of the target's 8-, 16-, 24- and 32-bit
// arithmetic, the conversions of floating values to integers at the edges of their
// range, and the comparisons that the range of an operand's type decides.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>

#include "ComparisonRanges.h"
#include "ConstantFolding.h"
#include "Conversions.h"
#include "Pass1.h"
#include "SemanticStack.h"

namespace yelta {
namespace {

// Builds operand nodes by hand, folds them and compares the node that the pass leaves as its
// current one with an expected value. For integers, one test computes the expectation in 64-bit
// arithmetic cut to the width of the type, and another lists edge cases by hand. Floating
// conversions, range-decided comparisons and the conversion of passed or returned constants have
// tables of their own. The tests share one Pass1 per test, whose current node changes with every
// constant made or folded, so results are read straight after the call.
class FoldingTest : public ::testing::Test {
 protected:
  void SetUp() override { p_.diag.console = std::fopen("/dev/null", "w"); }
  // Closes whichever stream is the console at that moment, so a test that swaps the console must
  // leave an open one behind.
  void TearDown() override { std::fclose(p_.diag.console); }

  // The lookup leaves its result in the pass's current node. Returning that pointer at once lets a
  // caller make a second constant without losing the first. The high word matters for a double,
  // which needs two words.
  OperandNode* constant(std::uint32_t value, std::uint8_t base, std::uint32_t high = 0) {
    SemanticEntry e;
    e.flags = base;
    find_constant_node(p_, value, high, base, e);
    return p_.semantics.current_node;
  }
  OperandNode* variable(std::uint8_t base, std::uint32_t extra_flags = 0) {
    OperandNode* n = new_operand_node(p_);
    n->node_class = NC_Variable;
    n->value->flags = base | extra_flags;
    return n;
  }
  // The folded value read back as its type, or nullopt-like false when it did not fold.
  bool fold(std::uint8_t op, OperandNode* l, OperandNode* r, std::uint8_t as, std::uint32_t& out) {
    // On failure the output stays untouched, so callers assert the result before they use the
    // value.
    if (!fold_constants(p_, op, l, r)) return false;
    out = read_constant_as(*p_.semantics.current_node, as);
    return true;
  }

  Pass1 p_;
};

// ---- The model: values as mathematical integers, cut to the type's width ----

struct TypeModel {
  std::uint8_t base;
  int width;
  bool is_signed;
};
// The order matters: the random test takes entry 2, the int, as the type of every comparison
// result.
constexpr TypeModel kTypes[] = {{BT_Char, 8, true},  {BT_UnsignedChar, 8, false}, {BT_Int, 16, true},
                                {BT_UnsignedInt, 16, false}, {BT_FarAddress, 24, false}, {BT_Long, 32, true},
                                {BT_UnsignedLong, 32, false}};

// Reduces a value modulo 2 to the width, then moves the upper half below zero for a signed type.
// The second remainder is needed because % keeps the sign of its left side: for 8 bits, -1 gives
// -1, then 255, which reads as -1 when signed and 255 when unsigned. Likewise 128 becomes -128 as
// a signed char.
std::int64_t take(std::int64_t v, const TypeModel& t) {
  const std::int64_t m = std::int64_t{1} << t.width;
  v = ((v % m) + m) % m;
  return t.is_signed && v >= m / 2 ? v - m : v;
}

// The result of the operator in the model; false when the case is not one to compare
// (a zero divisor, which the pass reports, or the one overflowing division).
bool model(std::uint8_t op, std::int64_t a, std::int64_t b, const TypeModel& t, std::int64_t& r) {
  switch (op) {
    case OP_Add: r = a + b; break;
    case OP_Subtract: r = a - b; break;
    // Two unsigned longs can have a product above the signed 64-bit range, where signed overflow
    // is undefined. Unsigned arithmetic wraps instead and keeps the low bits, which are all that
    // the cut needs.
    case OP_Multiply: r = static_cast<std::int64_t>(static_cast<std::uint64_t>(a) * static_cast<std::uint64_t>(b)); break;
    case OP_BitAnd: r = a & b; break;
    case OP_BitOr: r = a | b; break;
    case OP_Xor: r = a ^ b; break;
    case OP_Divide: case OP_Remainder:
      // Only the 32-bit case is left out. For an int, -32768 / -1 gives 32768, which the cut turns
      // back into -32768.
      if (b == 0 || (t.width == 32 && t.is_signed && a == INT32_MIN && b == -1)) return false;
      r = op == OP_Divide ? a / b : a % b;
      break;
    case OP_ShiftLeft: case OP_ShiftRight: {
      // Reading the count as unsigned makes a negative one huge: -1 becomes 4294967295 and falls
      // under the too-large rule.
      const std::uint64_t count = static_cast<std::uint32_t>(b);
      const int limit = t.width == 24 ? 0 : t.width;
      // The limit of 0 for 24 bits makes every shift of a far address give 0. The last branch
      // shifts negative values without relying on the host's rule for them: -5 by 1 gives -((5 -
      // 1) >> 1) - 1 = -3, rounding down.
      if (count >= static_cast<std::uint64_t>(limit)) r = op == OP_ShiftRight && a < 0 ? -1 : 0;
      else r = op == OP_ShiftLeft ? static_cast<std::int64_t>(static_cast<std::uint64_t>(a) << count) : (a >= 0 ? a >> count : -((-a - 1) >> count) - 1);
      break;
    }
    default: {
      // Only the operators 16 to 21 may arrive here, since the number is the index into the table.
      // A truth value of 0 or 1 needs no cut, hence the early return.
      const bool truth[6] = {a < b, a > b, a <= b, a >= b, a == b, a != b};
      r = truth[op - 16];  // the relations 16 to 21
      return true;
    }
  }
  r = take(r, t);
  return true;
}

TEST_F(FoldingTest, RandomOperandsOfEveryTypeAndOperatorMatchTheTargetModel) {
  // The fixed seed gives the same operands on every run, so a failing case can be repeated.
  std::mt19937 random(20261215);
  const std::uint8_t ops[] = {OP_Add, OP_Subtract, OP_Multiply, OP_Divide, OP_Remainder, OP_BitAnd, OP_BitOr, OP_Xor,
                              OP_ShiftLeft, OP_ShiftRight, 16, 17, 18, 19, 20, 21};
  // Edge values first, then random ones: each is cut to the type before use.
  const std::int64_t edges[] = {0, 1, -1, 2, 127, 128, 255, 256, 32767, 32768, -32768, 65535, 65536, 0xFFFFFF,
                                INT32_MAX, INT32_MIN, 7, 16, 31, 32, 40};
  for (const TypeModel& t : kTypes) {
    for (std::uint8_t op : ops) {
      for (int i = 0; i < 400; ++i) {
        // The limit 21 is the number of edge values, and a larger index draws a random number. It
        // must change together with the table.
        auto pick = [&](int k) { return k < 21 ? edges[k] : static_cast<std::int64_t>(random()); };
        // The left operand goes through the 21 edges and four random values every 25 rounds. The
        // right one is random for the first 25 rounds and then changes every 19, so the pairings
        // keep shifting. In round 60 the indexes are 10 and 3, which for an int gives -32768 and
        // 2.
        const std::int64_t a = take(pick(i % 25), t), b = take(pick((i / 25) % 25 == 0 ? 21 : i / 19 % 25), t);
        std::int64_t expected;
        if (!model(op, a, b, t, expected)) continue;
        const bool relation = op >= 16 && op <= 21;
        std::uint32_t got = 0;
        SCOPED_TRACE(testing::Message() << "type " << int(t.base) << " op " << int(op) << " a " << a << " b " << b);
        ASSERT_TRUE(fold(op, constant(static_cast<std::uint32_t>(a), t.base), constant(static_cast<std::uint32_t>(b), t.base),
                         relation ? std::uint8_t{BT_Int} : t.base, got));
        const TypeModel& as = relation ? kTypes[2] : t;
        // The folded word is cut as well, so the bits above the type's width do not affect the
        // comparison. The edge table in the next test compares whole words instead.
        EXPECT_EQ(take(static_cast<std::int32_t>(got), as), expected);
        EXPECT_EQ(value_base(*p_.semantics.current_node->value), relation ? std::uint8_t{BT_Int} : t.base);
      }
    }
  }
}

TEST_F(FoldingTest, EdgesOfTheIntegerEvaluator) {
  struct Case {
    std::uint8_t op, base;
    // Values are whole 32-bit words, with signed results extended: 0x8000 as an int becomes
    // 0xFFFF8000 as a long. Conversions to a far address fill 24 bits, so 0xFFFF gives 0xFFFFFF
    // from an int, while an unsigned int keeps its upper byte zero.
    std::uint32_t a, b, expected;
    std::uint8_t result;
  } cases[] = {
      {OP_ShiftLeft, BT_Int, 1, 16, 0, BT_Int},
      {OP_ShiftRight, BT_Int, 0xFFFFFFFF, 20, 0xFFFFFFFF, BT_Int},
      {OP_ShiftRight, BT_UnsignedInt, 0xFFFF, 20, 0, BT_UnsignedInt},
      {OP_ShiftLeft, BT_Long, 5, 40, 0, BT_Long},
      {OP_ShiftLeft, BT_Int, 1, 0xFFFFFFFF, 0, BT_Int},      // a negative count is too large
      {OP_Divide, BT_Int, 5, 0, 5, BT_Int},                  // the divisor counts as 1
      {OP_Remainder, BT_Long, 7, 0, 0, BT_Long},
      {OP_Divide, BT_Int, 0xFFFF8000, 0xFFFFFFFF, 0xFFFF8000, BT_Int},
      {OP_Not, BT_Int, 0, 0, 1, BT_Int},                     // an int at file scope
      {41, BT_Char, 0x80, 0, 0xFFFFFF80, BT_Int},
      {42, BT_Int, 0x8000, 0, 0xFFFF8000, BT_Long},
      {48, BT_Long, 0x12345678, 0, 0x78, BT_UnsignedChar},
      {51, BT_Long, 0x12345678, 0, 0x5678, BT_UnsignedInt},
      {75, BT_UnsignedInt, 0x1234, 0, 0x1234, BT_FarAddress},
      {76, BT_Int, 0xFFFF, 0, 0xFFFFFF, BT_FarAddress},
      {OP_LogicalAnd, BT_Int, 2, 3, 1, BT_Int},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "op " << int(c.op) << " a " << c.a << " b " << c.b);
    // One-operand operators get a null right side, and their b column is not used. The logical
    // operator is excluded by name because it takes two operands.
    const bool unary = c.op == OP_Not || (c.op >= 41 && c.op != OP_LogicalAnd);
    std::uint32_t got = 0;
    ASSERT_TRUE(fold(c.op, constant(c.a, c.base), unary ? nullptr : constant(c.b, c.base), c.result, got));
    EXPECT_EQ(got, c.expected);
    EXPECT_EQ(value_base(*p_.semantics.current_node->value), c.result);
  }
  // This is the division that the model refuses to compare: its true result, 2147483648, does not
  // fit a long, and the pass stops. The same division on an int, in the table above, folds.
  EXPECT_THROW(fold_constants(p_, OP_Divide, constant(0x80000000u, BT_Long), constant(0xFFFFFFFFu, BT_Long)), PassStop);
}

// Constants are handed over as words, so the float's bit pattern is copied. A cast would convert
// the number instead.
std::uint32_t floatBits(float f) {
  std::uint32_t w;
  std::memcpy(&w, &f, 4);
  return w;
}

TEST_F(FoldingTest, FloatingValuesBecomeIntegersByRangeTestsNeverByTheHost) {
  // An out-of-range cast is undefined in C++, so the expected words are written out. 1e10 fits 64
  // bits but not 32: operator 54 keeps its low word, 10000000000 - 2 * 4294967296 = 1410065408,
  // while operator 49 goes by the 32-bit limit and gives 0.
  struct Case {
    float value;
    std::uint8_t op;
    std::uint32_t expected;
  } cases[] = {
      {-1.5f, 54, 0xFFFFFFFF},             // toward zero
      {3e9f, 54, 3000000000u},             // fits 64 bits: its low 32
      {1e10f, 54, 1410065408u},
      {1e19f, 54, 0x80000000u},            // beyond 64 bits
      {std::numeric_limits<float>::quiet_NaN(), 54, 0x80000000u},
      {std::numeric_limits<float>::infinity(), 54, 0x80000000u},
      {300.7f, 49, 44},                    // to char: 300, its low byte
      {1e10f, 49, 0},                      // beyond 32 bits: -2147483648, low byte 0
      {-2.5f, 52, 0xFFFE},
      {0.5f, 68, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " by " << int(c.op));
    std::uint32_t got = 0;
    // Each result is read as an unsigned type of the target's width, so a negative one appears as
    // a plain pattern: -2.5 cut to -2 reads as 0xFFFE. The remaining operator, 68, is read as a
    // bit.
    const std::uint8_t as = c.op == 54 ? BT_UnsignedLong : c.op == 49 ? BT_UnsignedChar : c.op == 52 ? BT_UnsignedInt : BT_Bit;
    ASSERT_TRUE(fold(c.op, constant(floatBits(c.value), BT_Float), nullptr, as, got));
    EXPECT_EQ(got, c.expected);
  }
  // A product beyond the float range is infinite, and so is a double narrowed to float.
  ASSERT_TRUE(fold_constants(p_, OP_Multiply, constant(floatBits(1e30f), BT_Float), constant(floatBits(1e30f), BT_Float)));
  // This word is the float pattern of positive infinity.
  EXPECT_EQ(p_.semantics.current_node->value->word[0], 0x7F800000u);
  const double big = 1e300;
  std::uint64_t bits;
  std::memcpy(&bits, &big, 8);
  // The double travels as two words, the low half as the value and the high half as the extra
  // argument.
  ASSERT_TRUE(fold_constants(p_, 56, constant(static_cast<std::uint32_t>(bits), BT_Double, static_cast<std::uint32_t>(bits >> 32)),
                             nullptr));
  EXPECT_EQ(p_.semantics.current_node->value->word[0], 0x7F800000u);
}

TEST_F(FoldingTest, ComparisonsDecidedByTheOperandsRange) {
  // The operand's class comes from its type, or from the conversion that made it.
  struct Case {
    std::uint8_t op;
    bool constant_left;
    std::uint8_t operand_base;
    // A conversion node is put above the variable, and its operator alone narrows the range. With
    // 8 the values are 0 to 255 although the variable below is an int, so == 300 is decided and ==
    // 255 is not.
    std::uint8_t conversion;  // 0: a variable
    std::uint32_t c;
    std::uint8_t c_base;
    int expected;             // -1 undecided
  } cases[] = {
      {17, false, BT_Char, 0, 127, BT_Int, 0},            // s > 127
      {18, false, BT_Char, 0, 127, BT_Int, 1},            // s <= 127
      {21, false, BT_Char, 0, 200, BT_Int, 1},            // s != 200
      {16, false, BT_Char, 0, 0xFFFFFF80, BT_Int, 0},     // s < -128
      {19, false, BT_Char, 0, 0xFFFFFF80, BT_Int, 1},     // s >= -128
      {16, false, BT_Int, 8, 0, BT_Int, 0},               // (int)uc < 0
      {20, false, BT_Int, 8, 300, BT_Int, 0},             // uc == 300
      {20, false, BT_Int, 8, 255, BT_Int, -1},            // uc == 255
      {16, false, BT_Int, 0, 0, BT_UnsignedInt, 0},       // i < 0u
      {19, false, BT_Int, 0, 0, BT_UnsignedInt, 1},       // i >= 0u
      {16, false, BT_Long, 0, 0, BT_UnsignedLong, 0},     // l < 0UL
      {16, false, BT_Int, 0, 32767, BT_Int, -1},          // i < 32767
      {18, false, BT_Int, 0, 32767, BT_Int, 1},           // i <= 32767
      {16, true, BT_Bit, 0, 5, BT_Int, 0},                // 5 < b
      {19, true, BT_Bit, 0, 1, BT_Int, 1},                // 1 >= b
      {16, false, BT_Bit, 0, 0xFFFFFFFF, BT_Int, 0},      // b < -1
      {35, false, BT_UnsignedInt, 0, 0xFFFF, BT_UnsignedInt, 1},  // the branch form of u <= 65535
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "op " << int(c.op) << " c " << c.c);
    OperandNode* x = variable(c.operand_base);
    if (c.conversion) {
      OperandNode* n = new_operand_node(p_);
      n->node_class = NC_Operator;
      n->op = c.conversion;
      n->left = x;
      x = n;
    }
    OperandNode* k = constant(c.c, c.c_base);
    // 7 is neither truth value, so a decision that forgot to store its answer would not match the
    // table.
    std::uint32_t truth = 7;
    // The operator is not mirrored when the constant is on the left; only the arguments change
    // places. With a bit, 5 < b is false for both 0 and 1.
    const bool decided = c.constant_left ? decide_comparison(c.op, *k, *x, truth) : decide_comparison(c.op, *x, *k, truth);
    EXPECT_EQ(decided ? static_cast<int>(truth) : -1, c.expected);
  }
}

TEST_F(FoldingTest, PassedAndReturnedConstantsAreCheckedAndConverted) {
  char* text = nullptr;
  std::size_t size = 0;
  std::fclose(p_.diag.console);
  // The memory stream collects the warnings in a buffer that the test has to free. The console
  // opened by the set-up is closed first, since nothing else would close it after the swap.
  p_.diag.console = open_memstream(&text, &size);
  p_.options.warning_level = 2;
  struct Case {
    std::uint32_t value;
    std::uint8_t from, to;
    bool is_return;
    std::uint32_t expected;
    const char* message;
  } cases[] = {
      {300, BT_Int, BT_Char, false, 44, "W5021 : 'argument': truncation of constant value"},
      {0xFFFFFFFF, BT_Int, BT_Long, true, 0xFFFFFFFF, ""},
      {70000, BT_Long, BT_Int, true, 70000 & 0xFFFF, "W5021 : 'return': truncation of constant value"},
      {0x40400000, BT_Float, BT_Int, false, 3, "W5022 : 'type conversion': possible loss of data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " to " << int(c.to));
    SemanticEntry e;
    e.flags = c.from;
    find_constant_node(p_, c.value, 0, c.from, e);
    // The lookup fills the pass's current node and value, so both are copied into the entry before
    // it is pushed for conversion.
    e.node = p_.semantics.current_node;
    e.value = p_.semantics.current_value;
    push_operand(p_, e);
    convert_for_passing(p_, c.to, c.is_return);
    const SemanticEntry result = pop_operand(p_);
    EXPECT_EQ(entry_base(result), c.to);
    // The expected number goes through the same making and reading as the result, so both sides
    // have the form of the target type.
    EXPECT_EQ(read_constant_as(*result.node, c.to), read_constant_as(*constant(c.expected, c.to), c.to));
    // The buffer pointer and size are brought up to date only by a flush or close. The text also
    // grows over the cases, so a new case needs a message that no earlier one prints.
    std::fflush(p_.diag.console);
    EXPECT_NE(std::string(text, size).find(c.message), std::string::npos);
  }
  // The stream must be closed before its buffer is freed, and the console needs an open stream
  // again for the tear-down to close.
  std::fclose(p_.diag.console);
  std::free(text);
  p_.diag.console = std::fopen("/dev/null", "w");
}

}  // namespace
}  // namespace yelta
