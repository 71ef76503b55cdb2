// The WATCH table over scripted evaluator results: each class's first row and the rows
// that follow it, checked as whole lines.
#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "ScriptedWatchSources.h"
#include "macrorun/MacroWatchTable.h"
#include "platform/Text.h"

namespace {

// Each column, its bar included, is as wide as the padding row() uses: 25, 33, 17 and 12
// characters, with the address after them. A width changed here has to change there too.
const std::string kHeader =
    "\r\n       Expression       |              Value             |      Type      |   Memory  |    Address"
    "\r\n------------------------------------------------------------------------------------------------------";

// Pads but never cuts: text already longer than n stays whole and pushes the cells after it to the
// right. The 26-character array name further down depends on this, as its column is 25 wide.
std::string pad(std::string s, std::size_t n) {
  s.resize(std::max(s.size(), n), ' ');
  return s;
}
// One row as the table lays it out: the label and the cells at their widths.
std::string row(const std::string& label, const std::string& value, const std::string& type,
                const std::string& memory, const std::string& address) {
  // The line break comes first, so rows join onto the header without a separator, and the address
  // is left unpadded because a full row ends without trailing blanks.
  return "\r\n" + pad(label, 25) + pad(value, 33) + pad(type, 17) + pad(memory, 12) + address;
}

// Joins the pieces passed to the callback, so the comparisons do not depend on how the writer
// splits its output. The returned success flag is dropped here; the first test checks it by
// calling WriteWatchTable directly.
std::string table(ScriptedWatchSources& s, const std::string& expression) {
  std::string text;
  WriteWatchTable(s, expression, "Cannot evaluate expression", [&](const std::string& t) { text += t; });
  return text;
}

// Works on its own copy of the result and returns it. The names are appended in the order given,
// which is the order the member rows are expected in.
watchResult withMembers(watchResult r, std::initializer_list<const char*> names) {
  for (const char* n : names) r.members.AddTail(n);
  return r;
}

// The pattern goes through 32 bits, so the upper half of the result is zero: 0.5f gives
// 0x3F000000. Converting the float to double first would give a different pattern.
std::uint64_t floatBits(float f) { return std::bit_cast<std::uint32_t>(f); }
std::uint64_t doubleBits(double d) { return std::bit_cast<std::uint64_t>(d); }

// No result is scripted under this name, so the evaluation fails before a header is written.
TEST(MacroWatchTable, AnExpressionThatDoesNotEvaluateWritesTheMessageAndNoHeader) {
  ScriptedWatchSources s;
  EXPECT_EQ(table(s, "nothing"), "\r\nCannot evaluate expression");
  // That is the command's error; a member that does not evaluate is only its row's text.
  EXPECT_FALSE(WriteWatchTable(s, "nothing", "x", [](const std::string&) {}));
  // The structure itself evaluates, but there is no result for "v.gone". The call must still
  // return true, since just the expression as a whole decides success.
  s.results["v"] = withMembers(Result(8, 26, 1, "struct s", 0, 0xE000), {"gone"});
  EXPECT_TRUE(WriteWatchTable(s, "v", "x", [](const std::string&) {}));
}

// The value cell shows hexadecimal and then decimal, with the sign taken from the type: 0xFF is -1
// as char and 255 as unsigned char. A printable char adds its character, and the floating types
// show six decimals with an exponent.
TEST(MacroWatchTable, ScalarRowsByTypeStorageAndSfr) {
  struct Case {
    const char* what;
    watchResult result;
    WORD sfrAccess;  // 0xFFFF: no SFR at the address
    std::string value, memory, address;
  };
  // The third argument of Result selects the memory cell: 0 is ROM, 1 RAM, 2 STACK and 3 REG.
  // Addresses split into segment and offset, so 0x12345 reads 01:2345H. A bit field's address
  // counts bits: 0xF020 * 8 + 3 is divided by 8 to give F020H, and the remainder 3 follows the
  // dot.
  const Case cases[] = {
      {"printable char", Result(6, 21, 1, "char", 0x41, 0xE010), 0xFFFF, "0x41(65 'A')", "RAM", "00:E010H"},
      {"negative char", Result(6, 21, 1, "char", 0xFF, 0xE010), 0xFFFF, "0xFF(-1)", "RAM", "00:E010H"},
      {"unsigned char", Result(6, 33, 2, "unsigned char", 0xFF, 0xE010), 0xFFFF, "0xFF(255)", "STACK", "00:E010H"},
      {"int", Result(6, 22, 3, "int", 0xFFFE, 0), 0xFFFF, "0xFFFE(-2)", "REG", "00:0000H"},
      {"unsigned int", Result(6, 34, 0, "unsigned int", 0xFFFE, 0x12345), 0xFFFF, "0xFFFE(65534)", "ROM", "01:2345H"},
      {"long", Result(6, 23, 1, "long", 0xFFFFFFFF, 0xE000), 0xFFFF, "0xFFFFFFFF(-1)", "RAM", "00:E000H"},
      {"unsigned long", Result(6, 35, 1, "unsigned long", 0xFFFFFFFF, 0xE000), 0xFFFF, "0xFFFFFFFF(4294967295)", "RAM",
       "00:E000H"},
      {"float", Result(6, 24, 1, "float", floatBits(1.5f), 0xE000), 0xFFFF, "1.500000e+00", "RAM", "00:E000H"},
      {"double", Result(6, 25, 1, "double", doubleBits(-0.25), 0xE000), 0xFFFF, "-2.500000e-01", "RAM", "00:E000H"},
      {"write-only SFR", Result(6, 33, 1, "unsigned char", 0x12, 0xF021), 0x0002, "Write Only", "RAM", "00:F021H"},
      {"SFR without access", Result(6, 33, 1, "unsigned char", 0x12, 0xF022), 0, "-", "RAM", "00:F022H"},
      {"readable SFR", Result(6, 33, 1, "unsigned char", 0x12, 0xF023), 0x0004, "0x12(18)", "RAM", "00:F023H"},
      {"bit field", Result(6, 34, 1, "unsigned int :1", 1, 0xF020 * 8 + 3), 0xFFFF, "0x1(1)", "RAM", "00:F020H.3"},
  };
  for (const Case& c : cases) {
    ScriptedWatchSources s;
    s.results["v"] = c.result;
    // An access of 0 is a case of its own, shown as "-", so it cannot also mean that there is no
    // SFR. For 0xFFFF no entry is made at all, and the value is shown as plain memory.
    if (c.sfrAccess != 0xFFFF) s.sfrAccess[static_cast<DWORD>(c.result.address)] = c.sfrAccess;
    EXPECT_EQ(table(s, "v"), kHeader + row("v", c.value, c.result.typeText.str(), c.memory, c.address)) << c.what;
  }
}

// The label cell repeats the expression as typed, whatever class the result has, so one key serves
// all the cases.
TEST(MacroWatchTable, FirstRowsOfTheOtherClasses) {
  struct Case {
    const char* what;
    watchResult result;
    std::string expected;  // what follows the header
  };
  // With an enumerator the cell reads name and number. The later case with value 9 leaves it unset
  // and falls back to 0x9(9).
  watchResult named = Result(10, 31, 1, "enum colour", 2, 0xE004);
  named.enumerator = "GREEN";
  // Two rows are built with pad() because they end early: a value without storage stops after an
  // unpadded type, and a class that is not shown stops after its label. The other rows have all
  // five cells, even where one of them is blank.
  const Case cases[] = {
      {"a value without storage", Result(5, 22, 1, "int", 7),
       "\r\n" + pad("3+4", 25) + pad("0x7(7)", 33) + "int"},
      {"an enumeration value", named, row("3+4", "GREEN (2)", "enum colour", "RAM", "00:E004H")},
      {"an enumeration value matching no constant", Result(10, 31, 1, "enum colour", 9, 0xE004),
       row("3+4", "0x9(9)", "enum colour", "RAM", "00:E004H")},
      {"a function", Result(12, 22, 0, "int ()", 0x200, 0x200), row("3+4", "", "int ()", "ROM", "00:0200H")},
      {"a label", Result(13, 0, 0, "code", 0x204, 0x204), row("3+4", "0x204(516)", "", "ROM", "00:0204H")},
      {"a class not shown", Result(3, 0, 1, "", 0, 0), "\r\n" + pad("3+4", 25)},
  };
  for (const Case& c : cases) {
    ScriptedWatchSources s;
    s.results["3+4"] = c.result;
    EXPECT_EQ(table(s, "3+4"), kHeader + c.expected) << c.what;
  }
}

// Each level is evaluated under the expression with one more asterisk, so a level needs its own
// scripted result.
TEST(MacroWatchTable, APointerChainFollowsEveryLevelWithOneBlankOfIndent) {
  ScriptedWatchSources s;
  // Each pointer's value is the address of the next level: pp holds 0xE100, where *pp lies, and
  // *pp holds 0xE300, where **pp lies.
  s.results["pp"] = Result(7, 22, 1, "int **", 0xE100, 0xE200);
  s.results["*pp"] = Result(7, 22, 1, "int *", 0xE300, 0xE100);
  s.results["**pp"] = Result(6, 22, 1, "int", 5, 0xE300);
  // Only the first row adds the decimal form. The pointer takes its sign from the type it points
  // to: 0xE100 is 57600, less 65536 gives -7936 for int. The levels below show hexadecimal alone.
  EXPECT_EQ(table(s, "pp"), kHeader + row("pp", "0xE100(-7936)", "int **", "RAM", "00:E200H") +
                                row(" -*pp", "0xE300", "int *", "RAM", "00:E100H") +
                                row(" -**pp", "0x5", "int", "RAM", "00:E300H"));

  // A float reached through a pointer shows %g; a failed level ends the chain there.
  ScriptedWatchSources f;
  f.results["pf"] = Result(7, 24, 1, "float *", 0xE100, 0xE200);
  f.results["*pf"] = Result(6, 24, 1, "float", floatBits(2.5f), 0xE100);
  // The last line break starts the last row, and row() begins with one too, so the two strings
  // compare directly.
  EXPECT_EQ(table(f, "pf").substr(table(f, "pf").rfind("\r\n")), row(" -*pf", "2.5", "float", "RAM", "00:E100H"));
  f.results.erase("*pf");
  // With type 24 the same 0xE100 prints unsigned, as 57600. The failed level still gets its label,
  // and the message takes the place of the remaining cells.
  EXPECT_EQ(table(f, "pf"), kHeader + row("pf", "0xE100(57600)", "float *", "RAM", "00:E200H") + "\r\n" +
                                pad(" -*pf", 25) + "Cannot evaluate expression");
}

// Members are evaluated as "r." or "p->" plus the name, but their rows show just the separator and
// the name.
TEST(MacroWatchTable, MembersOfAStructureAndThroughAPointer) {
  ScriptedWatchSources s;
  // "gone" is listed without a result on purpose: its row carries the message and the members
  // after it still follow.
  s.results["r"] = withMembers(Result(8, 26, 1, "struct rec", 0, 0xE010), {"w", "flag", "gone", "next"});
  s.results["r.w"] = Result(6, 24, 1, "float", floatBits(0.5f), 0xE010);
  s.results["r.flag"] = Result(6, 34, 1, "unsigned int :1", 1, 0xE014 * 8 + 3);
  // A pointer member is not followed. If it were, a row for the level below would appear after
  // .next.
  s.results["r.next"] = Result(7, 26, 1, "struct rec *", 0xE020, 0xE016);
  EXPECT_EQ(table(s, "r"), kHeader + row("r", "", "struct rec", "RAM", "00:E010H") +
                               row(" .w", "0.5", "float", "RAM", "00:E010H") +
                               row(" .flag", "0x1", "unsigned int :1", "RAM", "00:E014H.3") + "\r\n" +
                               pad(" .gone", 25) + "Cannot evaluate expression" +
                               row(" .next", "0xE020", "struct rec *", "RAM", "00:E016H"));

  s.results["p"] = withMembers(Result(9, 26, 1, "struct rec *", 0xE010, 0xE030), {"w"});
  s.results["p->w"] = Result(6, 24, 1, "float", floatBits(0.5f), 0xE010);
  EXPECT_EQ(table(s, "p"), kHeader + row("p", "", "struct rec *", "RAM", "00:E030H") +
                               row(" ->w", "0x3F000000", "float", "RAM", "00:E010H"))
      << "a member through a pointer keeps the hexadecimal form";
}

// Elements are evaluated one by one as name[0] to name[4], the count coming from dimension.
TEST(MacroWatchTable, ArraysShowTheirElementsAfterTheirOwnRow) {
  ScriptedWatchSources s;
  s.results["name"] = Result(11, 21, 1, "char [5]", 0, 0xE040);
  s.results["name"].dimension = 5;
  // The 'z' lies after the 0, so it must stay out of the quoted string and still get a row of its
  // own.
  const char text[] = {'a', 'b', 'c', 0, 'z'};
  for (int i = 0; i < 5; ++i)
    s.results["name[" + std::to_string(i) + "]"] = Result(6, 21, 1, "char", static_cast<BYTE>(text[i]), 0xE040 + i);
  std::string expected = kHeader + row("name", "\"abc\"", "char [5]", "RAM", "00:E040H");
  for (int i = 0; i < 5; ++i) {
    // Element rows show hexadecimal and the character, as in 0x61 'a', without the decimal that a
    // first row has. The 0 has no character to show.
    const std::string value = text[i] ? platform::format("0x%X '%c'", text[i], text[i]) : "0x0";
    expected += row(" name[" + std::to_string(i) + "]", value, "char", "RAM", platform::format("00:E04%dH", i));
  }
  EXPECT_EQ(table(s, "name"), expected);

  // The elements are now a, b, c, d and z, so no end of string is found within the array.
  s.results["name[3]"].value = 'd';
  EXPECT_NE(table(s, "name").find(row("name", "", "char [5]", "RAM", "00:E040H")), std::string::npos)
      << "without a 0 among the elements the value stays empty";

  // An element that does not evaluate has no row; an expression wider than its column pushes the row.
  const std::string wide = "a_rather_long_array_name_x";
  // No result exists for element 0, so the one element row is [1], at 0xE052, two bytes after the
  // start.
  s.results[wide] = Result(11, 22, 1, "int [2]", 0, 0xE050);
  s.results[wide].dimension = 2;
  s.results[wide + "[1]"] = Result(6, 22, 1, "int", 3, 0xE052);
  EXPECT_EQ(table(s, wide), kHeader + row(wide, "", "int [2]", "RAM", "00:E050H") +
                                row(" " + wide + "[1]", "0x3", "int", "RAM", "00:E052H"));
}

// The result is stored under the complete text. Had the writer cut it at the equals sign or at a
// blank, the lookup would fail and the message would appear instead.
TEST(MacroWatchTable, TheWholeTextGoesToTheEvaluator) {
  ScriptedWatchSources s;
  s.results["x = 5"] = Result(5, 22, 1, "int", 5);
  EXPECT_NE(table(s, "x = 5").find("0x5(5)"), std::string::npos);
}

}  // namespace
