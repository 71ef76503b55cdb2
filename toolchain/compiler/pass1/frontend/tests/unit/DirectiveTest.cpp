// The diagnostics of the directives, one table: each source line and the console lines it
// gives; and what the definitions store.
#include <string>

#include "LexFixture.h"
#include "Macros.h"

namespace {

using yelta_test::LexTest;

// Feeds short sources to the lexer and compares everything it prints, or the macros it stores,
// with the expected text. Each call of lex starts a new source named t.c, and the messages and the
// macro table are then read for that source. The diagnostics table compares the whole output, so
// an additional message fails a case just as a missing one does. The later tests look at the
// stored form of macro bodies and at the sizes where buffers overflow.
TEST_F(LexTest, DirectiveDiagnostics) {
  struct Case {
    const char* source;
    std::string messages;  // lines of "t.c(n) : ..." without the file name
  };
  // Some neighbouring cases differ on purpose. An unknown directive is fatal, but silent inside a
  // skipped group, whereas a lone #endasm is fatal even there unless an #asm precedes it.
  // Repeating a definition with the same body is silent, and only a different body warns.
  const Case cases[] = {
      {"#define\n", "(1) : Error : E2010 : '#define' syntax"},
      {"#define 3\n", "(1) : Error : E2010 : '#define' syntax"},
      {"#define F(a,a) a\n", "(1) : Error : E2004 : Reuse of formal parameter 'a'"},
      {"#define F(a b) a\n", "(1) : Warning : W2006 : Comma separator missing"},
      {"#define F(,a) a\n", "(1) : Warning : W2007 : Argument expected before ','"},
      {"#define F(a,) a\n", "(1) : Warning : W2007 : Argument expected before ')'"},
      {"#define F(\"a\") a\n", "(1) : Error : E2006 : Unexpected in formal list '\"'"},
      {"#define F(a+) a\n", "(1) : Error : E2006 : Unexpected in formal list '+'"},
      {"#define F(a\n", "(1) : Error : E2008 : Unexpected end of line"},
      {"#define A ## b\n", "(1) : Error : E2001 : '##' cannot occur at the beginning of a macro definition"},
      {"#define A b ##\n", "(1) : Error : E2009 : '##' cannot occur at the end of a macro definition"},
      {"#define F(a) # b\n", "(1) : Error : E2003 : Formal parameter missing after '#'"},
      {"#define A 1\n#define A 1\n#define A 2\n", "(3) : Warning : W2005 : Redefinition of macro 'A'"},
      {"#define __LINE__ 1\n", "(1) : Warning : W2002 : '#define' ignored for predefined macro '__LINE__'"},
      {"#undef __FILE__\n", "(1) : Warning : W2000 : '#undef' ignored for predefined macro '__FILE__'"},
      {"#undef\n", "(1) : Error : E2017 : '#undef' expects an identifier"},
      {"#undef A B\n", "(1) : Warning : W2004 : Unexpected characters following directive '#undef'"},
      {"#ifdef A B\n#endif C\n",
       "(1) : Warning : W2004 : Unexpected characters following directive '#ifdef'\n"
       "t.c(2) : Warning : W2004 : Unexpected characters following directive '#endif'"},
      {"#ifdef A /* fine */\n#endif // fine\n", ""},
      {"#include\n", "(1) : Error : E2012 : '#include' expected a file name, found 'no token'"},
      {"#include x.h\n", "(1) : Error : E2013 : Double quotes or angle brackets expected after '#include'"},
      {"#include \"x.h\n", "(1) : Error : E2007 : Missing terminator '\"'"},
      {"#include <x.h\n", "(1) : Error : E2007 : Missing terminator '>'"},
      {"#line 0\n", "(1) : Error : E2005 : Invalid line number in '#line' directive"},
      {"#line 40000\n", "(1) : Error : E2005 : Invalid line number in '#line' directive"},
      {"#line\n", "(1) : Error : E2014 : '#line' syntax"},
      {"#line 5 x\n", "(1) : Error : E2015 : '#line' expected a string as a file name"},
      {"#line 10 \"a.c\"\n$\n", "a.c(10) : Error : E3007 : Invalid character '$'"},
      {"#123\n", "(1) : Error : E2016 : Expected preprocessor command, found '1'"},
      {"#  \n#\n", ""},
      {"#error  two  blanks\n", "(1) : Error : E2000 : #error :   two  blanks"},
      {"#foo\n", "(1) : Fatal Error : F2000 : Bad preprocessor directive 'foo'"},
      {"#if 0\n#foo\n#endif\n", ""},
      {"#endasm\n", "(1) : Fatal Error : F4004 : Unexpected '#endasm'"},
      {"#if 0\n#endasm\n#endif\n", "(2) : Fatal Error : F4004 : Unexpected '#endasm'"},
      {"#if 0\n#asm\n#endasm\n#endif\n", ""},
      {"#asm junk\n#endasm\n", "(1) : Warning : W2004 : Unexpected characters following directive '#asm'"},
      {"#asm\nnop\n", "(2) : Fatal Error : F2001 : Incomplete assembly block"},
      {"#pragma endasm\n", "(1) : Warning : W8029 : Unexpected 'Endasm' pragma ignored"},
      {"#error at the end", "(1) : Fatal Error : F2002 : Unexpected end of file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    lex(c.source);
    // Only a text that begins with "(" gets the file name in front: "(1) : ..." becomes "t.c(1) :
    // ...". A second message in one case therefore spells out its own "t.c", and the #line case
    // begins with "a.c" because the directive renamed the file.
    std::string expected = c.messages.empty() ? "" : (c.messages[0] == '(' ? "t.c" : "") + c.messages + "\n";
    EXPECT_EQ(messages(), expected);
  }
}

// What a definition stores: blanks and comments as one space, parameters as markers.
TEST_F(LexTest, DefinitionsAreStoredNormalised) {
  lex("#define A  x /* c */  +\t y  \n#define F(a, b) a ## b # a\n#define J x ## y\n");
  const yelta::MacroEntry* a = yelta::lookup_macro(*pass_, "A");
  ASSERT_TRUE(a);
  // Blanks at both ends of the body are dropped, and the comment with the blanks around it counts
  // as one space.
  EXPECT_EQ(a->body, "x + y");
  const yelta::MacroEntry* f = yelta::lookup_macro(*pass_, "F");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->kind, 3);
  // The body holds zero bytes, so the length of 11 must be given; without it the string would end
  // after two bytes. The pieces are 1 1 0 for a, 3 for the joining operator, 1 2 0 for b, a space,
  // and 2 1 0 for the # applied to a.
  EXPECT_EQ(f->body, std::string("\1\1\0\3\1\2\0 \2\1\0", 11));
  // Without parameters the operands are known at once, so the two names are already joined in the
  // stored body.
  EXPECT_EQ(yelta::lookup_macro(*pass_, "J")->body, "xy");
}

// The limits whose buffers keep their size: a body of 1195 bytes, 299 parameters.
TEST_F(LexTest, DefinitionLimits) {
  lex("#define A " + std::string(1195, 'x') + "\n");
  EXPECT_EQ(messages(), "");
  // One byte more than the body that has just passed, so the pair fixes the exact limit.
  lex("#define A " + std::string(1196, 'x') + "\n");
  EXPECT_EQ(messages(), "t.c(1) : Fatal Error : F2011 : Macro buffer overflow\n");
  std::string params;
  // Builds p0 to p299 with commas between them, 300 names, which is one above the limit.
  for (int i = 0; i < 300; ++i) params += (i ? ",p" : "p") + std::to_string(i);
  lex("#define F(" + params + ") 1\n");
  EXPECT_EQ(messages(), "t.c(1) : Fatal Error : F2010 : Parameter buffer overflow\n");
  lex("#define F(a) a\nF(" + std::string(1794, 'y') + ")\n");
  EXPECT_EQ(messages(), "t.c(2) : Fatal Error : F2010 : Parameter buffer overflow\n");
  // A names itself, and a macro is not expanded again inside its own expansion. C therefore
  // becomes two Bs, then four As, then eight, and stops there without a message.
  lex("#define A A A\n#define B A A\n#define C B B\nC\n");
  EXPECT_EQ(messages(), "");
}

}  // namespace
