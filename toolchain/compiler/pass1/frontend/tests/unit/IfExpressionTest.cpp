// #if: truth values and messages, the 16-bit wrap of int arithmetic, unsigned comparisons,
// and the parser's grammar tables.
#include <string>

#include "LexFixture.h"
#include "compiler/LalrTables.h"

// Gives the last test the tables of the #if grammar, so that it can check rule lengths without
// running the lexer.
const compiler::LalrTables& if_expression_tables();

namespace {

using yelta_test::LexTest;

TEST_F(LexTest, IfExpressions) {
  struct Case {
    const char* expression;
    int result;  // 1 true, 0 false, 3 a fatal stop
    // The text behind "t.c(3) : " and without the last newline; the row with two messages spells
    // out the second prefix itself.
    std::string message;
    std::vector<std::string> options = {};
  };
  // Several rows tell two readings apart. 10-4-3 is 3 only when grouped from the left (from the
  // right it is 9), and 1 ? 0 : 1 ? 1 : 1 is 0 only when grouped from the right. 32767+1 wraps to
  // -32768, while 32767L+1 stays positive. -1 > 0u holds because -1 becomes unsigned. !0x10000L is
  // 0 although the low 16 bits are all zero, so the truth test must look at the whole long. 0 &&
  // 1/0 still warns: the right side is evaluated too.
  const Case cases[] = {
      {"1+2*3 == 7", 1, ""},
      {"(1+2)*3 == 9", 1, ""},
      {"10-4-3 == 3", 1, ""},
      {"1 ? 0 : 1 ? 1 : 1", 0, ""},
      {"0 ? 1 : 2", 1, ""},
      {"-1 > 0u", 1, ""},
      {"-1 < 0", 1, ""},
      {"32767+1 < 0", 1, ""},
      {"32767L+1 > 0", 1, ""},
      {"65535u + 1 == 0", 1, ""},
      {"0x80000000 >> 31 == 1", 1, ""},
      {"(-2L >> 1) == -1", 1, ""},
      {"(-32767-1) / -1 == -32768", 1, ""},
      {"-32768 == 0xFFFF8000", 1, ""},
      {"-2147483647L - 1 == 0x80000000", 1, ""},
      {"(-2147483647L - 1) / -1 == (-2147483647L - 1)", 1, ""},
      {"(-2147483647L - 1) % -1 == 0", 1, ""},
      {"7 / 2 == 3 && -7 / 2 == -3 && -7 % 2 == -1", 1, ""},
      {"1 << 33 == 2", 1, ""},
      {"!0x10000L", 0, ""},
      {"~0 == -1", 1, ""},
      {"1/0", 1, "Warning : W5006 : Division by zero"},
      {"0 && 1/0", 0, "Warning : W5006 : Division by zero"},
      {"5%0", 1, "Warning : W5006 : Division by zero"},
      {"UNDEFINED_NAME", 0, ""},
      {"int", 0, "Error : E4029 : Integral constant expression expected"},
      {"1.5", 0, "Error : E4029 : Integral constant expression expected"},
      {"defined X", 1, ""},
      {"defined(X) && defined ( X )", 1, ""},
      {"defined(Y)", 0, ""},
      {"defined(X", 1, "Warning : W2003 : Close bracket expected"},
      {"defined 3", 0,
       "Error : E2011 : 'defined (identifier)' expected\nt.c(3) : Warning : W2004 : Unexpected characters following "
       "directive '#if/#elif'"},
      {"defined(defined) && defined(__LINE__)", 1, ""},
      {"defined(__DEBUG__)", 0, ""},
      {"defined(__DEBUG__)", 1, "", {"/SD"}},
      {"TWO * TWO == 4", 1, ""},
      {"'\\n' == 10 && 'a' == 97", 1, ""},
      {"1 2", 1, "Warning : W2004 : Unexpected characters following directive '#if/#elif'"},
      {"1)", 1, "Warning : W2004 : Unexpected characters following directive '#if/#elif'"},
      {"\"a\"", 3, "Fatal Error : F2006 : Integer constant expression expected"},
      {"(1", 3, "Fatal Error : F2006 : Integer constant expression expected"},
      {"", 3, "Fatal Error : F2006 : Integer constant expression expected"},
      {"1 +", 3, "Fatal Error : F2006 : Integer constant expression expected"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expression);
    std::string source = "#define X\n#define TWO 2\n#if " + std::string(c.expression) + "\nyes\n#else\nno\n#endif\n";
    std::vector<yelta_test::Token> tokens = lex(source, c.options);
    if (c.result == 3) {
      EXPECT_EQ(status, 3);
    } else {
      // Exactly one of yes and no must come through the #if; stopping here on any other count also
      // protects tokens[0].
      ASSERT_EQ(tokens.size(), 1u);
      EXPECT_EQ(tokens[0].text, c.result ? "yes" : "no");
    }
    EXPECT_EQ(messages(), c.message.empty() ? "" : "t.c(3) : " + c.message + "\n");
  }
}

// Every lex call starts a new pass with a new console, so status and messages() speak of the
// latest source only.
TEST_F(LexTest, IfStackLimits) {
  std::string deep;
  for (int i = 0; i < 255; ++i) deep += "(";
  // 255 open brackets still fit: the stop is the one an unclosed bracket gives, as for "(1", and
  // not an overflow.
  lex("#if " + deep + "1\n#endif\n");
  EXPECT_EQ(status, 3);
  EXPECT_EQ(messages(), "t.c(1) : Fatal Error : F2006 : Integer constant expression expected\n");
  std::string operands;
  // Each "1+(" leaves its 1 waiting for a right side, so 129 operands are pending at the innermost
  // 1.
  for (int i = 0; i < 128; ++i) operands += "1+(";
  std::string close(128, ')');
  lex("#if " + operands + "1" + close + "\n#endif\n");
  EXPECT_EQ(status, 3);
  EXPECT_EQ(messages(), "t.c(1) : Fatal Error : F4005 : Operand stack overflow\n");
  std::string states;
  // A '!' brings no operand of its own, so here it is the parser's stack that fills first.
  for (int i = 0; i < 1000; ++i) states += "!";
  lex("#if " + states + "1\n#endif\n");
  EXPECT_EQ(status, 3);
  EXPECT_EQ(messages(), "t.c(1) : Fatal Error : F4001 : Parser stack overflow\n");
}

// The driver runs each rule's action by its number: 27 rules after the start rule, with the
// lengths the actions pop.
TEST(IfGrammar, RulesStandInTheirNumberedOrder) {
  const compiler::LalrTables& t = if_expression_tables();
  // An assertion, because the lengths below are read by rule number up to 27.
  ASSERT_EQ(t.nrules, 27);
  EXPECT_EQ(t.rule_length(2), 1);
  EXPECT_EQ(t.rule_length(3), 1);
  EXPECT_EQ(t.rule_length(4), 3);
  for (int r = 5; r <= 8; ++r) EXPECT_EQ(t.rule_length(r), 2);
  for (int r = 9; r <= 26; ++r) EXPECT_EQ(t.rule_length(r), 3);
  EXPECT_EQ(t.rule_length(27), 5);
}

}  // namespace
