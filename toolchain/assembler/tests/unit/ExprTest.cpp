/*
 * Evaluates expressions in the assembler's source syntax and compares the result, its usage and
 * relocation, and the messages given with fixed expectations. A case goes through a fresh
 * CapturedRun: names are entered first where the text uses them, feed() supplies the line, and
 * evaluateExpression() returns the value and leaves the full result in run.a.expr. Where the text
 * goes on after the expression, the next getToken() shows which token the evaluator left behind.
 * Names count as defined or forward by comparing their definition line with the current statement
 * line, so defineNames() sets both.
 */
#include <gtest/gtest.h>

#include "AsmFixture.h"
#include "Messages.h"

using kasmo::test::CapturedRun;
using namespace kasmo;

namespace {

// Names the cases below use: two labels of relocatable DATA segment 1, an absolute DATA
// address, a CODE label, a segment name and a SET symbol defined on a later line.
void defineNames(Asm& a) {
  auto value = [&](const char* name, std::uint32_t usage, std::uint32_t state, std::uint32_t base,
                   std::uint32_t v, std::uint32_t line = 1) {
    SymbolRecord* s = enterSymbol(a, name);
    s->val = ExprValue{SK_Value, usage, state, 0, base, RO_Plain, 0, v};
    s->defLine = line;
    return s;
  };
  value("L1", U_Data, PS_Undetermined, 1, 0x10);
  value("L2", U_Data, PS_Undetermined, 1, 0x30);
  value("D", U_Data, PS_Known, 0, 0xE000);
  value("C", U_Code, PS_Known, 0, 0x200);
  value("S", U_Number, PS_Number, 0, 7, 20)->flags |= SF_Set;
  SymbolRecord* seg = enterSymbol(a, "SEG1");
  // Shares relocation base 1 with L1 and L2; "SIZE SEG1" is expected to carry that base on with
  // RO_Size.
  seg->val = ExprValue{SK_Segment, U_Data, PS_Undetermined, 0, 1, RO_Plain, 0, 0};
  a.stmt.lineNo = 10;
}

// One expression with what it must leave behind. The value is compared with the return value of
// evaluateExpression(), the next three fields with run.a.expr.value.
struct Case {
  const char* text;
  std::uint32_t value;
  std::uint32_t usage;
  // 0 for an absolute result, otherwise the number of the segment the value is relative to.
  std::uint32_t relocBase;
  std::uint32_t relocOp;
  // Codes in the order they are given, separated by a space; "" demands that there are none.
  const char* messages;
};

// A bit address is the byte address times 8 plus the bit, so L1.3 is 10H * 8 + 3 = 83H, still
// relative to segment 1. L2 - L1 loses its base and gives 30H - 10H = 20H. L1 >> 2 keeps 10H
// unshifted and records the shift as RO_ShiftRight. BYTE1 binds tighter than +, so "BYTE1 L1 + 1"
// adds to an already converted relocatable value and gets E37, while the parentheses give 11H.
// Shift counts of 32 and more yield 0, which a plain C++ shift of a 32-bit value does not
// guarantee.
const Case kCases[] = {
    {"2 + 3 * 4", 14, U_Number, 0, RO_Plain, ""},
    {"10 - 4 - 3", 3, U_Number, 0, RO_Plain, ""},
    {"(2 + 3) * 4", 20, U_Number, 0, RO_Plain, ""},
    {"-1", 0xFFFFFFFF, U_Number, 0, RO_Plain, ""},
    {"~0", 0xFFFFFFFF, U_Number, 0, RO_Plain, ""},
    {"!5", 0, U_Number, 0, RO_Plain, ""},
    {"7 / 0", 7, U_Number, 0, RO_Plain, "E40"},
    {"7 % 3", 1, U_Number, 0, RO_Plain, ""},
    {"1 << 32", 0, U_Number, 0, RO_Plain, ""},
    {"1 >> 40", 0, U_Number, 0, RO_Plain, ""},
    {"1 << 4 | 1", 17, U_Number, 0, RO_Plain, ""},
    {"3 < 4 && 4 <= 4", 1, U_Number, 0, RO_Plain, ""},
    {"5 == 6 || 0", 0, U_Number, 0, RO_Plain, ""},
    {"0F0H & 3CH ^ 1", 0x31, U_Number, 0, RO_Plain, ""},
    {"BYTE2 1234H", 0x12, U_Number, 0, RO_Plain, ""},
    {"WORD2 12345678H", 0x1234, U_Number, 0, RO_Plain, ""},
    {"D", 0xE000, U_Data, 0, RO_Plain, ""},
    {"D.3", 0xE000 * 8 + 3, U_Bit, 0, RO_Plain, ""},
    {"(D.3).1", (0xE000 * 8 + 3) * 8 + 1, U_Number, 0, RO_Plain, "W13"},
    {"C.1", 0x200 * 8 + 1, U_Number, 0, RO_Plain, "W12"},
    {"D + 2", 0xE002, U_Data, 0, RO_Plain, ""},
    {"D * 2", 0x1C000, U_Number, 0, RO_Plain, "W09"},
    {"D + D", 0x1C000, U_Number, 0, RO_Plain, "W09"},
    {"L2 - L1", 0x20, U_Number, 0, RO_Plain, "W10"},
    {"L1 + 4", 0x14, U_Data, 1, RO_Plain, ""},
    {"L1 + L2", 0, U_Number, 0, RO_Plain, "E39"},
    {"5 - L1", 0, U_Number, 0, RO_Plain, "E39"},
    {"L1 * 2", 0, U_Number, 0, RO_Plain, "E39"},
    {"L1.3", 0x83, U_Bit, 1, RO_BitAddress, ""},
    {"BYTE1 L1 + 1", 0, U_Number, 0, RO_Plain, "W06 E37"},
    {"BYTE1 (L1 + 1)", 0x11, U_Number, 1, RO_Byte1, "W06"},
    {"L1 >> 2", 0x10, U_Number, 1, RO_ShiftRight, "W09"},
    {"SEG L1", 0, U_Number, 1, RO_Seg, ""},
    {"SEG D", 0, U_Number, 0, RO_Plain, ""},
    {"SEG 5", 0, U_Number, 0, RO_Plain, "E42"},
    {"OFFSET 5", 5, U_Number, 0, RO_Plain, "W05"},
    {"BPOS D.5", 5, U_Number, 0, RO_Plain, ""},
    {"BPOS D", 0xE000 & 7, U_Number, 0, RO_Plain, "W16"},
    {"SIZE SEG1", 0, U_Number, 1, RO_Size, ""},
    {"SIZE D", 0, U_Number, 0, RO_Plain, "E20"},
    {"3:1234H", 0x1234, U_None, 0, RO_Plain, ""},
    {"3 :: 1234H", 0x1234, U_None, 0, RO_Plain, ""},
    {"300 :: 0", 0, U_None, 0, RO_Plain, "E03"},
    {"1 +", 1, U_Number, 0, RO_Plain, "E38"},
    {"(1 + 2", 3, U_Number, 0, RO_Plain, "E38"},
    {"1 2", 1, U_Number, 0, RO_Plain, "E38"},
    {"UNDEF + 1", 1, U_Number, 0, RO_Plain, "E19"},
    {"S + 1", 8, U_Number, 0, RO_Plain, "W31"},
    {"D < C", 0, U_Number, 0, RO_Plain, "W12"},
    {"D == 0E000H", 1, U_Number, 0, RO_Plain, "W09"},
};

}  // namespace

TEST(Expr, ValuesRelocationUsageAndMessages) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    CapturedRun run;
    defineNames(run.a);
    run.feed(c.text);
    std::uint32_t value = evaluateExpression(run.a);
    // Valid to read only after the call above, which fills it.
    const ExprValue& v = run.a.expr.value;
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(v.usage, c.usage);
    EXPECT_EQ(v.relocBase, c.relocBase);
    EXPECT_EQ(v.relocOp, c.relocOp);
    EXPECT_EQ(run.messages(), c.messages);
  }
}

// Checks which mark remains when an expression holds names without a final value, and that the
// token ending it can still be read.
TEST(Expr, UnresolvedMarksAndTheEndingToken) {
  CapturedRun run;
  defineNames(run.a);
  run.feed("S + UNDEF, 1");
  evaluateExpression(run.a);
  // The undefined name decides last; the comma is left for the caller.
  EXPECT_EQ(run.a.expr.unresolved, UR_Undefined);
  EXPECT_EQ(getToken(run.a), TK_Comma);

  // The same forward name without an undefined one beside it, so the weaker mark stays. A bracket
  // cannot continue an expression and is left like the comma.
  CapturedRun forward;
  defineNames(forward.a);
  forward.feed("S [");
  evaluateExpression(forward.a);
  EXPECT_EQ(forward.a.expr.unresolved, UR_Forward);
  EXPECT_EQ(getToken(forward.a), TK_LBracket);
}

// Parentheses and prefix operators nest only so deep: beyond the limit one message, and
// the rest of the line is dropped, however deep the source goes (a stack overflow once).
TEST(Expr, DeepNestingIsRefusedWithOneMessage) {
  // Repeats open and close depth times around inner. Prefix operators pass an empty close: depth 2
  // with "-" and "7" gives "--7".
  auto nested = [](const std::string& open, int depth, const std::string& inner, const std::string& close) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += open;
    text += inner;
    for (int i = 0; i < depth; ++i) text += close;
    return text;
  };
  const struct {
    const char* what;
    std::string text;
    // 200 minus signs are an even number and cancel out to 7; a refused expression yields 0.
    std::uint32_t value;
    const char* messages;
  } cases[] = {
      {"200 parentheses", nested("(", 200, "7", ")") + ", 1", 7, ""},
      {"200 minus signs", nested("-", 200, "7", "") + ", 1", 7, ""},
      {"50000 parentheses", nested("(", 50000, "7", ")") + ", 1", 0, "E38"},
      {"50000 minus signs", nested("-", 50000, "7", "") + ", 1", 0, "E38"},
      {"30000 complements in parentheses", nested("~(", 30000, "7", ")") + ", 1", 0, "E38"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CapturedRun run;
    run.feed(c.text);
    EXPECT_EQ(evaluateExpression(run.a), c.value);
    EXPECT_EQ(run.messages(), c.messages);
    // Accepted, the expression ends at the comma; refused, the line is gone.
    EXPECT_EQ(getToken(run.a), *c.messages ? TK_Eol : TK_Comma);
  }
}
