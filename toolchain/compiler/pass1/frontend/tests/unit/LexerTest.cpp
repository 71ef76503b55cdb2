// The lexer: constants with their values, types and messages; comments; invalid bytes;
// identifiers; keywords under /Za; double-byte strings under /KJ.
#include <cmath>
#include <string>

#include "LexFixture.h"

namespace {

using yelta_test::LexTest;
using yelta_test::Token;
using Args = std::vector<std::string>;

std::string line(const std::string& message) { return message.empty() ? "" : "t.c(1) : " + message + "\n"; }

TEST_F(LexTest, IntegerAndCharacterConstants) {
  struct Case {
    const char* source;
    Args options;
    // The constant's 32 bits, so a negative character constant appears sign-extended.
    std::uint32_t value;
    std::uint16_t type;
    std::string message;
  };
  // The type depends on the spelling as well as the value: 40000 is too big for a 16-bit int and
  // becomes long, but the same number as 0x9C40 becomes unsigned int. 2147483648 doesn't fit a
  // signed long and is unsigned long even with the suffix L. '\377' is -1 with signed chars and
  // 255 under /J. Leading zeros don't count towards the size, so 0x00000000FF is accepted. The
  // failing rows give an int 0, except 12ab, which keeps the 12 read before the bad suffix.
  const Case cases[] = {
      {"40000", {}, 40000, yelta::CT_Long, ""},
      {"0x9C40", {}, 0x9C40, yelta::CT_UnsignedInt, ""},
      {"40000u", {}, 40000, yelta::CT_UnsignedInt, ""},
      {"70000u", {}, 70000, yelta::CT_UnsignedLong, ""},
      {"1lu", {}, 1, yelta::CT_UnsignedLong, ""},
      {"1UL", {}, 1, yelta::CT_UnsignedLong, ""},
      {"32767", {}, 32767, yelta::CT_Int, ""},
      {"0177777", {}, 0xFFFF, yelta::CT_UnsignedInt, ""},
      {"0x80000000", {}, 0x80000000u, yelta::CT_UnsignedLong, ""},
      {"2147483648", {}, 0x80000000u, yelta::CT_UnsignedLong, ""},
      {"2147483648L", {}, 0x80000000u, yelta::CT_UnsignedLong, ""},
      {"100L", {}, 100, yelta::CT_Long, ""},
      {"4294967295", {}, 0xFFFFFFFFu, yelta::CT_UnsignedLong, ""},
      {"4294967296", {}, 0, yelta::CT_Int, "Error : E3002 : Constant too big"},
      {"9999999999", {}, 0, yelta::CT_Int, "Error : E3002 : Constant too big"},
      {"0x123456789", {}, 0, yelta::CT_Int, "Error : E3002 : Constant too big"},
      {"0x00000000FF", {}, 0xFF, yelta::CT_Int, ""},
      {"12ab", {}, 12, yelta::CT_Int, "Error : E3012 : Bad suffix on number"},
      {"08", {}, 0, yelta::CT_Int, "Error : E3006 : Bad octal number '08'"},
      {"0x", {}, 0, yelta::CT_Int, "Error : E3003 : Hex constant must have atleast one hex digit"},
      {"'\\377'", {}, 0xFFFFFFFFu, yelta::CT_Int, ""},
      {"'\\377'", {"/J"}, 255, yelta::CT_Int, ""},
      {"'\\400'", {}, 0, yelta::CT_Int, "Error : E3002 : Constant too big"},
      {"'\\0123'", {}, 0, yelta::CT_Int, "Error : E3001 : Too many characters in constant"},
      {"'ab'", {}, 0, yelta::CT_Int, "Error : E3001 : Too many characters in constant"},
      {"'\\q'", {}, 'q', yelta::CT_Int, ""},
      {"'\\''", {}, 39, yelta::CT_Int, ""},
      {"'\\\\'", {}, '\\', yelta::CT_Int, ""},
      {"'\\n'", {}, 10, yelta::CT_Int, ""},
      {"'\\x41'", {}, 0x41, yelta::CT_Int, ""},
      {"'\\x4g'", {}, 0, yelta::CT_Int, "Error : E3001 : Too many characters in constant"},
      {"''", {}, 0, yelta::CT_Int, "Error : E3000 : Empty character constant"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    std::vector<Token> tokens = lex(std::string(c.source) + "\n", c.options);
    // Only the first token is compared, so what the lexer makes of the rest of a bad constant is
    // left open; at least one token must exist before tokens[0] is read.
    ASSERT_FALSE(tokens.empty());
    // A constant with an error is still delivered as a constant token, so the parser gets an
    // operand in its place.
    EXPECT_EQ(tokens[0].code, yelta::T_Constant);
    EXPECT_EQ(tokens[0].value, c.value);
    EXPECT_EQ(tokens[0].type, c.type);
    EXPECT_EQ(messages(), line(c.message));
  }
}

TEST_F(LexTest, FloatingConstants) {
  struct Case {
    const char* source;
    double value;
    std::uint16_t type;
    std::string message;
  };
  // Failing rows give 0 with type float, whatever the suffix. A float that is too small is
  // reported like one that is too big: 1e-40f gets the same message as 1e40f. 0.0e-400 is
  // accepted, since its digits are zero and the exponent changes nothing. The suffix L gives a
  // plain double.
  const Case cases[] = {
      {"1.5f", 1.5, yelta::CT_Float, ""},
      {"0.1f", static_cast<double>(0.1f), yelta::CT_Float, ""},
      {"1.5L", 1.5, yelta::CT_Double, ""},
      {".5e2", 50, yelta::CT_Double, ""},
      {"1e", 0, yelta::CT_Float, "Error : E3008 : Exponent value expected"},
      {"1e+", 0, yelta::CT_Float, "Error : E3008 : Exponent value expected"},
      {"1.5x", 0, yelta::CT_Float, "Error : E3012 : Bad suffix on number"},
      {"1e40f", 0, yelta::CT_Float, "Error : E3002 : Constant too big"},
      {"1e-40f", 0, yelta::CT_Float, "Error : E3002 : Constant too big"},
      {"3.4e38f", static_cast<double>(3.4e38f), yelta::CT_Float, ""},
      {"1e309", 0, yelta::CT_Float, "Error : E3002 : Constant too big"},
      {"1.7e308", 1.7e308, yelta::CT_Double, ""},
      {"0.0e-400", 0, yelta::CT_Double, ""},
      {"1e70000", 0, yelta::CT_Float, "Error : E3002 : Constant too big"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    std::vector<Token> tokens = lex(std::string(c.source) + "\n");
    ASSERT_FALSE(tokens.empty());
    EXPECT_EQ(tokens[0].code, yelta::T_Constant);
    // Exact equality is intended: the expected values of the f rows pass through float first, so
    // 0.1f must carry the float's rounding and not the double 0.1.
    EXPECT_EQ(tokens[0].floating, c.value);
    EXPECT_EQ(tokens[0].type, c.type);
    EXPECT_EQ(messages(), line(c.message));
  }
}

// The token sequence of each line, as "code:text" items.
std::string sequence(const std::vector<Token>& tokens) {
  // Items are parted by one space, with none in front of the first; no tokens give an empty
  // string.
  std::string out;
  for (const Token& t : tokens) out += (out.empty() ? "" : " ") + std::to_string(t.code) + ":" + t.text;
  return out;
}

TEST_F(LexTest, TokenSequences) {
  struct Case {
    const char* source;
    Args options;
    std::string tokens;
    // The complete console text with its prefix, unlike the tables above, which leave the prefix
    // to line().
    std::string messages;
  };
  const Case cases[] = {
      {"x*/*c*/y\n", {}, "23:x 27:* 23:y", ""},
      {"x */ y\n", {}, "23:x 23:y", "t.c(1) : Error : E3004 : Unmatched close comment '*/'\n"},
      {"/* a /* b */ c\n", {"/W3"}, "23:c", "t.c(1) : Warning : W3002 : Possible nested comment\n"},
      {"/* a /* b */ c\n", {}, "23:c", ""},
      {"a..b c\n", {}, "23:a 23:c", "t.c(1) : Error : E3007 : Invalid character '.'\n"},
      {"a...b\n", {}, "23:a 10:... 23:b", ""},
      {"a.. \nb\n", {}, "23:a 23:b", "t.c(1) : Error : E3007 : Invalid character '.'\n"},
      {"$x\n", {}, "23:x", "t.c(1) : Error : E3007 : Invalid character '$'\n"},
      {"\\ x\n", {}, "23:x", "t.c(1) : Error : E3005 : Illegal escape sequence\n"},
      {"a>>=b->c\n", {}, "23:a 59:>>= 23:b 32:-> 23:c", ""},
      {"__near __asm __segsize\n", {"/Za"}, "23:__near 23:__asm 68:__segsize", ""},
      {"__near __asm __EI\n", {}, "65:__near 66:__asm 67:__EI", ""},
      {"if intx int\n", {}, "13:if 23:intx 3:int", ""},
      {"a // rest\nb\n", {}, "23:a 23:b", ""},
      {"\"a\" \"\\x41b\"\n", {}, "26:a 26:\x1B", "t.c(1) : Error : E3002 : Constant too big\n"},
      {"\"\\101\\x\"\n", {}, "26:Ax", ""},
      // After the cut literal, reading resumes behind the next quote.
      {"\"ab\ncd\" ef \"g\";\n", {}, "26:$ 23:ef 26:g 1:;", "t.c(1) : Error : E3009 : Newline in string\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    // lex has to run before messages(), which reads the console of the latest pass; hence two
    // separate statements.
    EXPECT_EQ(sequence(lex(c.source, c.options)), c.tokens);
    EXPECT_EQ(messages(), c.messages);
  }
}

TEST_F(LexTest, IdentifiersAreCutToTheirLength) {
  std::string forty(40, 'n');
  // The second name is 31 n's and an x, one character over the limit, so after cutting, the two
  // different names are the same identifier.
  std::vector<Token> tokens = lex(forty + " " + std::string(31, 'n') + "x\n");
  ASSERT_EQ(tokens.size(), 2u);
  EXPECT_EQ(tokens[0].text, std::string(31, 'n'));
  EXPECT_EQ(tokens[1].text, tokens[0].text);
  EXPECT_EQ(messages(), "t.c(1) : Warning : W3000 : Identifier truncated to '" + std::string(31, 'n') +
                            "'\nt.c(1) : Warning : W3000 : Identifier truncated to '" + std::string(31, 'n') + "'\n");
  // /SL40 raises the limit to 40, and a name of exactly that length is kept whole.
  tokens = lex(forty + "\n", {"/SL40"});
  ASSERT_EQ(tokens.size(), 1u);
  EXPECT_EQ(tokens[0].text, forty);
}

TEST_F(LexTest, DoubleBytePairsUnderShiftJis) {
  // The second byte of the pair, 0x5C, is also the code of the backslash. Read as a pair it is
  // plain text; read alone it escapes the closing quote.
  const std::string literal = "\"\x82\x5C\"";
  std::vector<Token> tokens = lex(literal + ";\n", {"/KJ"});
  ASSERT_EQ(tokens.size(), 2u);
  EXPECT_EQ(tokens[0].text, "\x82\x5C");
  EXPECT_EQ(messages(), "");
  // Without /KJ the second quote is escaped and the literal goes on to the line end.
  tokens = lex(literal + ";\n");
  EXPECT_EQ(messages(), "t.c(1) : Error : E3009 : Newline in string\n");
  // 0x82 opens a pair, but a space can't be its second byte.
  tokens = lex("\"\x82\x20\"\n", {"/KJ"});
  EXPECT_EQ(messages(), "t.c(1) : Error : E3011 : Invalid KANJI character\n");
  // Bytes 0x80-0xFF inside literals pass through; outside they are invalid.
  tokens = lex("\"\xE9\" \xE9\n");
  // The count of tokens isn't fixed here; the check only makes sure that the literal came through
  // before it is read.
  ASSERT_FALSE(tokens.empty());
  EXPECT_EQ(tokens[0].text, "\xE9");
  EXPECT_EQ(messages(), "t.c(1) : Error : E3007 : Invalid character '\xE9'\n");
}

TEST_F(LexTest, MacroExpansionAtTheBoundary) {
  struct Case {
    const char* source;
    std::string tokens;
  };
  // An expansion can join the text behind it: P+ gives the single token ++, yet F(x)y stays two
  // identifiers. X is not expanded again inside its own expansion, which would otherwise never
  // end. A macro with parameters finds its bracket on the next line, or behind the name that
  // another macro produced, as G(2) does through F. Without a bracket the name stays as it is, and
  // a directive on the next line is still carried out, so Y becomes 7.
  const Case cases[] = {
      {"#define P +\nP+\n", "34:++"},
      {"#define F(a) a\nF(x)y\n", "23:x 23:y"},
      {"#define X X+1\nX\n", "23:X 41:+ 24:1"},
      {"#define F(a) a\nF\n(1)\n", "24:1"},
      {"#define F(a) a\nF;\n", "23:F 1:;"},
      {"#define G F\n#define F(a) [a]\nG(2)\n", "29:[ 24:2 30:]"},
      {"#define const\nconst int\n", "3:int"},
      {"#define F(a) a\nF\n#define Y 7\nY\n", "23:F 24:7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(sequence(lex(c.source)), c.tokens);
    EXPECT_EQ(messages(), "");
  }
}

}  // namespace
