/*
 * Checks how the assembler reads statements and operands. The statement tests each assemble a
 * short source through SourceRun and compare the messages, exit status or symbols left behind, so
 * they exercise the whole run. The operand test instead feeds bare text to parseOperand through
 * CapturedRun and reads the result from the statement's operand slot. Outcomes are distinguished
 * by status as well as text: 0 for a good run, 1 for a rejected command line, 3 for a fatal error.
 */
#include <gtest/gtest.h>

#include "AsmFixture.h"
#include "Messages.h"
#include "SourceRun.h"

using kasmo::test::CapturedRun;
using kasmo::test::SourceRun;
using namespace kasmo;

TEST(Statements, LabelsNamesAndDirectivesByTheirFlags) {
  struct Case {
    const char* name;
    const char* body;  // follows TYPE (M610)
    const char* messages;
  } cases[] = {
      {"empty, comment-only and label-only lines", "\n  ; note\nHERE:\n", ""},
      {"a lone name", "lonely\n", "E01@2"},
      {"two labels", "ONE: TWO:\n", "E55@2"},
      {"a name before EQU", "V EQU 1\n", ""},
      {"a label before EQU", "V: EQU 1\n", "E55@2"},
      {"EQU without a name", "        EQU 1\n", "E55@2"},
      {"a name before a control directive", "N LIST\n", "E55@2"},
      {"a label defined twice", "HERE:\nHERE:\n", "E23@3"},
      {"an initialization directive after a name", "V EQU 1\n        NOFAR\n", "E57@3"},
      {"SET redefines, EQU does not", "X SET 1\nX SET 2\nY EQU 1\nY SET 2\nZ SET 1\nZ EQU 2\n", "E23@5 E23@7"},
      {"a forward EQU", "AA EQU BB\nBB EQU 1\n", "E21@2"},
      {"a predefined name cannot be defined", "P0 EQU 1\n", "E23@2"},
      {"a DEFINE used before its line", "V EQU MAC\n        DEFINE MAC \"1\"\n", "E21@2 E21@2"},
      {"a DEFINE replaces its name", "        DEFINE TWO \"(1 + 1)\"\nV EQU TWO * 3\n        IF V != 6\nwrong\n        ENDIF\n", ""},
      {"END stops the source", "        END\nnot read\n", ""},
      {"a block comment keeps the line count", "/* one\n two */ lonely\nlonely\n", "E01@3 E01@4"},
      {"a duplicated SYM", "        SYM\n        NOSYM\n", "W02@3"},
      {"LIST any number of times", "        NOLIST\n        LIST\n        LIST\n", ""},
      {"TAB out of range and twice", "        TAB 16\n        TAB 4\n", "E29@2 W02@3"},
      {"DATE and TITLE need strings", "        TITLE 5\n        DATE \"2026\"\n", "E34@2"},
      {"PAGE size twice", "        PAGE 50\n        PAGE 60\n", "W02@3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The body must end in a newline, or the appended END would join its last line. In the DEFINE
    // case V is (1 + 1) * 3 = 6, so the IF is false and the word "wrong" is skipped without an
    // E01.
    SourceRun run(std::string("        TYPE (M610)\n") + c.body + "        END\n");
    EXPECT_EQ(run.messages(), c.messages) << run.output();
  }
}

TEST(Statements, IncludeReturnsToTheIncludingFile) {
  SourceRun run("        TYPE (M610)\n        INCLUDE (part.inc)\nafter\n        END\n", {"/NPR", "/NO"},
                {{"part.inc", "inside\n        END\nnot read\n"}});
  std::string out = run.output();
  EXPECT_NE(out.find("part.inc(1):3: Error 01"), std::string::npos) << out;
  EXPECT_NE(out.find("t.asm(3):5: Error 01"), std::string::npos) << out;
  EXPECT_EQ(out.find("not read"), std::string::npos);
  SourceRun missing("        TYPE (M610)\n        INCLUDE (none.inc)\n        END\n");
  EXPECT_EQ(missing.status, 3);
  EXPECT_NE(missing.output().find("Fatal Error 01: file not found : none.inc"), std::string::npos);
}

TEST(Statements, IncludeFoldersAreSearchedInOrder) {
  SourceRun run("        TYPE (M610)\n        INCLUDE (deep.inc)\n        END\n", {"/NPR", "/NO", "/Iinc"},
                {});
  EXPECT_EQ(run.status, 3);  // the folder does not exist: the name is not found
  // The run makes its temporary folder the current one before assembling, so "/I." names the
  // folder where x.inc was written.
  SourceRun found("        TYPE (M610)\n        INCLUDE (x.inc)\n        END\n", {"/NPR", "/NO", "/I."},
                  {{"x.inc", "V EQU 3\n"}});
  EXPECT_EQ(found.status, 0) << found.output();
  EXPECT_EQ(found.symbol("V")->val.value, 3u);
}

TEST(Statements, CaseModesAndCommandLineDefinitions) {
  SourceRun exact("        TYPE (M610)\nLoop:\nLOOP:\n        END\n");
  EXPECT_EQ(exact.messages(), "");
  // With /NCD both spellings fold to one name, so the second label is a redefinition; without it
  // they stay two symbols.
  SourceRun folded("        TYPE (M610)\nLoop:\nLOOP:\n        END\n", {"/NPR", "/NO", "/NCD"});
  EXPECT_EQ(folded.messages(), "E23@3");
  EXPECT_NE(folded.symbol("LOOP"), nullptr);
  // The command-line definition takes part in expressions: 8 * 2 gives 16.
  SourceRun defined("        TYPE (M610)\nV EQU SIZE8 * 2\n        END\n", {"/NPR", "/NO", "/DEFSIZE8=8"});
  EXPECT_EQ(defined.symbol("V")->val.value, 16u);
  SourceRun keyword("        TYPE (M610)\n        END\n", {"/NPR", "/NO", "/DEFTITLE"});
  EXPECT_NE(keyword.output().find("Command Error : symbol redefinition  : TITLE"), std::string::npos);
  EXPECT_EQ(keyword.status, 1);
  // Merely reading a predefined symbol marks it as used.
  SourceRun used("        TYPE (M610)\nV EQU P0\n        END\n");
  EXPECT_TRUE(used.symbol("P0")->flags & SF_PredefinedUsed);
}

TEST(Statements, UnclosedBlockCommentIsFatal) {
  SourceRun run("        TYPE (M610)\n/* never closed\n");
  EXPECT_EQ(run.status, 3);
  EXPECT_NE(run.output().find("Fatal Error 10: unclosed block comment"), std::string::npos);
}

// FP alone parses like ER14 and [FP] like [ER2], but a displacement before [FP] or [BP] has a form
// of its own. Post-increment is accepted for EA and refused for ER2.
TEST(Operands, FormsAndPrefixes) {
  struct Case {
    const char* text;
    int form;
    int prefix;
  } cases[] = {
      {"R3", OF_Rn, PK_None},           {"ER14", OF_ERn, PK_None},         {"FP", OF_ERn, PK_None},
      {"#5", OF_ImmExpr, PK_None},      {"R1.3", OF_RnDotExpr, PK_None},   {"[EA]", OF_IndEA, PK_None},
      {"[EA+]", OF_IndEAPlus, PK_None}, {"[ER2]", OF_IndERn, PK_None},     {"[FP]", OF_IndERn, PK_None},
      {"4[ER6]", OF_DispERn, PK_None},  {"-2[FP]", OF_DispFP, PK_None},   {"2[BP]", OF_DispBP, PK_None},
      {"DSR:[EA]", OF_IndEA, PK_Dsr},   {"3:[EA]", OF_IndEA, PK_Expr},    {"R4:[ER2]", OF_IndERn, PK_Reg},
      {"NEAR [EA]", OF_Invalid, PK_None}, {"NEAR 10", OF_Expr, PK_Near},  {"R1-", OF_Invalid, PK_None},
      {"[ER2+]", OF_Invalid, PK_None},  {"\"text\"", OF_String, PK_None}, {"", OF_NoOperand, PK_None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CapturedRun run;
    // DSR has to be in the symbol table, flagged as predefined, before the text is parsed, as
    // "DSR:[EA]" is expected to give PK_Dsr and not the PK_Expr of "3:[EA]".
    SymbolRecord* dsr = enterSymbol(run.a, "DSR");
    dsr->flags |= SF_Predefined;
    dsr->val = ExprValue{SK_Value, U_Data, PS_Known, 0, 0, RO_Plain, 0, 0xF000};
    run.feed(c.text);
    EXPECT_EQ(parseOperand(run.a, 0), c.form);
    EXPECT_EQ(run.a.stmt.operands[0].prefix, c.prefix);
  }
  // An expression prefix must keep its value as well as its kind.
  CapturedRun value;
  value.feed("3:[EA]");
  parseOperand(value.a, 0);
  EXPECT_EQ(value.a.stmt.operands[0].prefixValue.value, 3u);
}
