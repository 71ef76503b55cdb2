/*
 * Runs the lexer over short texts and checks the kind of each token, the value or text it leaves
 * in run.a.lex, and the messages given. A further getToken() overwrites that state, so the checks
 * stand between the calls. Reading TK_Eol at the end shows that nothing of the text was left over.
 * Most tests feed a line directly; the macro and tab tests install a source with setSourceFile()
 * and set the pass, line number or tab width before the first token is read.
 */
#include <gtest/gtest.h>

#include "AsmFixture.h"
#include "Messages.h"

using kasmo::test::CapturedRun;
using namespace kasmo;

// The radix letter counts only at the end: in 9ABH the B is a hexadecimal digit, and 12B8 is
// refused. The largest value is 32 bits wide, so 37777777777Q (2^32 - 1) passes and 40000000000Q
// (2^32) gives E05. A refused number is still a constant, with value 0.
TEST(Lex, NumbersInEveryRadix) {
  struct Case {
    const char* text;
    std::uint32_t value;
    const char* messages;
  } cases[] = {
      {"0FFH", 255, ""},          {"377Q", 255, ""},          {"377O", 255, ""},
      {"11111111B", 255, ""},     {"255D", 255, ""},          {"255", 255, ""},
      {"1_000", 1000, ""},        {"9ABH", 0x9AB, ""},        {"12B8", 0, "E05"},
      {"4294967295", 0xFFFFFFFF, ""}, {"4294967296", 0, "E05"}, {"37777777777Q", 0xFFFFFFFF, ""},
      {"40000000000Q", 0, "E05"}, {"0", 0, ""},               {"000H", 0, ""},
      {"123456789H", 0, "E05"},   {"1b", 1, ""},              {"2B", 0, "E05"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CapturedRun run;
    run.feed(c.text);
    EXPECT_EQ(getToken(run.a), TK_Constant);
    EXPECT_EQ(run.a.lex.tokenValue, c.value);
    // A bad number such as 12B8 must be consumed whole, not split into a number and a rest.
    EXPECT_EQ(getToken(run.a), TK_Eol);
    EXPECT_EQ(run.messages(), c.messages);
  }
}

// Segment and offset form a single token whose parts arrive in expr.value. A segment number out of
// range, 300 here, gives E03 but still a constant.
TEST(Lex, SegmentOffsetConstants) {
  CapturedRun run;
  run.feed("3:1234H 300:0");
  ASSERT_EQ(getToken(run.a), TK_Constant);
  EXPECT_EQ(run.a.expr.value.value, 0x1234u);
  EXPECT_EQ(run.a.expr.value.physSeg, 3u);
  EXPECT_EQ(run.a.expr.value.physState, PS_Known);
  EXPECT_EQ(run.a.expr.value.usage, U_None);
  ASSERT_EQ(getToken(run.a), TK_Constant);
  EXPECT_EQ(run.messages(), "E03");
}

// An unknown escape stands for its own character, \x without digits gives E06 and adds nothing,
// and an unterminated string keeps the text read so far.
TEST(Lex, StringsAndCharacterConstants) {
  struct Case {
    const char* text;
    int kind;
    std::string value;
    const char* messages;
  } cases[] = {
      {R"("a\x4")", TK_String, std::string("a\x04"), ""},
      {R"("\101")", TK_String, "A", ""},
      {R"("\q")", TK_String, "q", ""},
      {R"("\x")", TK_String, "", "E06"},
      {R"("\n\t")", TK_String, "\n\t", ""},
      {R"('\'')", TK_Constant, "'", ""},
      {R"('ab')", TK_Constant, "a", "E10"},
      {"\"abc", TK_String, "abc", "E07"},
      {"\"\x82\xA0\"", TK_String, "\x82\xA0", ""},
      {"\"\x01\"", TK_String, "", "E09"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CapturedRun run;
    run.feed(c.text);
    EXPECT_EQ(getToken(run.a), c.kind);
    // Strings leave their result in tokenText, character constants in tokenValue. The cast keeps a
    // byte above 7FH from turning negative where char is signed.
    if (c.kind == TK_String)
      EXPECT_EQ(run.a.lex.tokenText, c.value);
    else
      EXPECT_EQ(run.a.lex.tokenValue, static_cast<unsigned char>(c.value[0]));
    EXPECT_EQ(run.messages(), c.messages);
  }
  // 300 characters are cut to 255 with E10. An overlong name is cut to the same length without a
  // message, as the next test shows.
  CapturedRun longString;
  longString.feed("\"" + std::string(300, 'x') + "\"");
  EXPECT_EQ(getToken(longString.a), TK_String);
  EXPECT_EQ(longString.a.lex.tokenText.size(), 255u);
  EXPECT_EQ(longString.messages(), "E10");
}

// The longest operator wins: "===" is read as "==" followed by "=". A backslash gives the same
// token kind as "=".
TEST(Lex, OperatorsPunctuationAndNames) {
  CapturedRun run;
  run.feed("=== :: : << <= != && || # [ ] , \\ " + std::string(300, 'n') + " R3 ER14 FP $");
  std::vector<std::pair<int, std::uint32_t>> expected = {
      {TK_Operator, OP_Eq}, {TK_Equal, 0},     {TK_Operator, OP_SegColon}, {TK_Colon, 0},
      {TK_Operator, OP_Shl}, {TK_Operator, OP_Le}, {TK_Operator, OP_Ne},   {TK_Operator, OP_LogAnd},
      {TK_Operator, OP_LogOr}, {TK_Hash, 0},   {TK_LBracket, 0},           {TK_RBracket, 0},
      {TK_Comma, 0},        {TK_Equal, 0},     {TK_Symbol, 0},             {TK_R, 3},
      {TK_ER, 14},          {TK_FP, 14},       {TK_Location, 0},
  };
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    int kind = getToken(run.a);
    EXPECT_EQ(kind, expected[i].first);
    // For other kinds the second number in the table is not compared.
    if (kind == TK_Operator || kind == TK_R || kind == TK_ER) {
      EXPECT_EQ(run.a.lex.tokenValue, expected[i].second);
    }
    if (kind == TK_Symbol) {
      EXPECT_EQ(run.a.lex.tokenText.size(), 255u);
    }
  }
  EXPECT_EQ(getToken(run.a), TK_Eol);
  EXPECT_EQ(run.messages(), "");
}

// One call skips the bad character and goes on to the constant behind it; the message shows the
// character's code in hexadecimal, 40 for @.
TEST(Lex, BadCharactersAreDroppedWithTheirCode) {
  CapturedRun run;
  run.feed("@1");
  EXPECT_EQ(getToken(run.a), TK_Constant);
  EXPECT_NE(run.output().find("bad character  : @ (40)"), std::string::npos);
}

TEST(Lex, DefineMacrosNestEightDeep) {
  CapturedRun run(P_One);
  // M0 expands to M1, ..., M8 to the number 7: the ninth expansion is refused.
  for (int i = 0; i < 9; ++i) {
    SymbolRecord* s = enterSymbol(run.a, std::string("M").append(std::to_string(i)));
    s->val.kind = SK_Macro;
    // Builds the chain: M0 holds "M1", M7 holds "M8", and M8 holds "7".
    s->macroText = i < 8 ? std::string("M").append(std::to_string(i + 1)) : "7";
  }
  run.a.pass = P_Two;
  run.a.stmt.lineNo = 5;
  for (SymbolRecord& s : run.a.sym.records) s.defLine = 1;
  setSourceFile(run.a, "m.asm", "M1\n");
  EXPECT_EQ(getToken(run.a), TK_Constant);  // M1 .. M8 are eight levels, then "7"
  EXPECT_EQ(run.messages(), "");
  CapturedRun deep(P_Two);
  for (int i = 0; i < 9; ++i) {
    SymbolRecord* s = enterSymbol(deep.a, std::string("M").append(std::to_string(i)));
    s->val.kind = SK_Macro;
    s->macroText = i < 8 ? std::string("M").append(std::to_string(i + 1)) : "7";
    s->defLine = 1;
  }
  // Starting at M0 makes the chain one level longer than above, so the limit is met at M8.
  deep.a.stmt.lineNo = 5;
  setSourceFile(deep.a, "m.asm", "M0\n");
  EXPECT_EQ(getToken(deep.a), TK_Symbol);  // the ninth name stays a name
  EXPECT_EQ(deep.a.lex.tokenText, "M8");
  EXPECT_EQ(deep.messages(), "E65");
}

TEST(Lex, TabsExpandIntoTheLineText) {
  CapturedRun run;
  setSourceFile(run.a, "t.asm", "a\tb\n");
  // Has to be set before the first token is read. With width 8 the tab after "a" in column 0
  // becomes seven spaces, which puts "b" in column 8.
  run.a.lex.tabWidth = 8;
  EXPECT_EQ(getToken(run.a), TK_Symbol);
  EXPECT_EQ(getToken(run.a), TK_Symbol);
  EXPECT_EQ(getToken(run.a), TK_Eol);
  EXPECT_EQ(lineText(run.a), "a       b");
}
