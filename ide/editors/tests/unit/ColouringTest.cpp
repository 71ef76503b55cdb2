// The editors' colouring and keyword file: the edge cases of the tokens, the comment lead
// and the keyword file's format, as one table each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempFolder.h"
#include "editors/Keywords.h"
#include "editors/SourceColouring.h"

using namespace ostra::editors;

namespace {

// The text with keywords in [] and comments in {}.
std::string marked(const std::string& text, const ColourRules& rules, const KeywordList& keywords) {
  std::string out;
  for (const StyleRun& run : ColourText(text, rules, keywords)) {
    // The pieces are cut out by the runs alone, so a gap would lose text and an overlap would
    // repeat it; either makes the comparison fail.
    const std::string piece = text.substr(run.start, run.length);
    out += run.style == TextStyle::Keyword ? "[" + piece + "]" : run.style == TextStyle::Comment ? "{" + piece + "}" : piece;
  }
  return out;
}

TEST(Colouring, TheTokensOfTheEdgeCases) {
  // The words stand between blanks, as in the keyword file; the flag tells whether case matters,
  // which is why "If" stays plain in C while "MOV" is coloured in assembly.
  const KeywordList c(" if else #include while ", true);
  const KeywordList asmWords(" mov $label ", false);
  struct Case {
    const char* name;
    bool isC;
    const char* text;
    const char* coloured;
  };
  const Case cases[] = {
      {"keywords, not their neighbours", true, "if If ifx else_ else", "[if] If ifx else_ [else]"},
      {"assembly ignores case", false, "MOV Mov mov", "[MOV] [Mov] [mov]"},
      {"a directive is one token", true, "#include <a.h>", "[#include] <a.h>"},
      {"a label is one token", false, "$label: mov", "[$label]: [mov]"},
      {"a digit starts no token", true, "2else x2else", "2[else] x2else"},
      {"a line comment to its end", true, "x // if\nif", "x {// if}\n[if]"},
      {"a string's slashes start a comment", true, "s = \"http://if\";", "s = \"http:{//if\";}"},
      {"block comments and strings stay plain", true, "/* if */ \"if\"", "/* [if] */ \"if\""},
      {"the assembly comment lead", false, "mov ; mov", "[mov] {; mov}"},
      {"a CR ends a comment too", true, "// a\r\nwhile", "{// a}\r\n[while]"},
      {"bytes above 0x7F are no letters", true, "\xE3\x81\x82if", "\xE3\x81\x82[if]"},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    EXPECT_EQ(marked(t.text, t.isC ? kCRules : kAsmRules, t.isC ? c : asmWords), t.coloured);
  }
}

TEST(Colouring, RunsCoverTheTextWithoutGapsAndJoinNeighbours) {
  const KeywordList c(" if ", true);
  const std::vector<StyleRun> runs = ColourText("a if if b", kCRules, c);
  // The blank at 4 keeps the two keywords apart: the first ends at 2 + 2 = 4 and the second starts
  // at 5, so they are not joined.
  EXPECT_EQ(runs, (std::vector<StyleRun>{{0, 2, TextStyle::Plain}, {2, 2, TextStyle::Keyword}, {4, 1, TextStyle::Plain},
                                         {5, 2, TextStyle::Keyword}, {7, 2, TextStyle::Plain}}));
  // The closing plain run would reach from 0 to 0, and addRun drops it.
  EXPECT_TRUE(ColourText("", kCRules, c).empty());
}

TEST(KeywordFile, SectionsAndTheBlanksAroundTheWords) {
  TempFolder dir;
  const std::string path = dir.write("keyword.def",
                                     "any text\n[C keyword]\n if else \n while\nfor \n\n do \n[ASM keyword]\r\n mov \r\n");
  const std::optional<std::string> c = ReadKeywordSection(path, kCKeywordSection);
  ASSERT_TRUE(c);
  // Lines are joined without their line ends, so only written blanks part the words: " while" and
  // "for " run together into "whilefor". The empty line ends the section, which leaves "do" out.
  EXPECT_EQ(*c, " if else  whilefor ");
  const KeywordList words(*c, true);
  struct Case {
    const char* word;
    bool keyword;
  };
  for (Case k : {Case{"if", true}, Case{"else", true}, Case{"while", false}, Case{"for", false}, Case{"do", false},
                 Case{"whilefor", true}}) {
    EXPECT_EQ(words.Contains(k.word), k.keyword) << k.word;
  }
  // The CR before the line feed is dropped too, both from the heading and from the word line.
  EXPECT_EQ(ReadKeywordSection(path, kAsmKeywordSection).value_or("?"), " mov ");
  // A blank after the heading keeps it from being recognised. The file was still read, so the
  // result is an empty text; only the missing file below gives no value, the case loadKeywords
  // reports.
  EXPECT_EQ(ReadKeywordSection(dir.write("other.def", "[C keyword] \n if \n"), kCKeywordSection).value_or("?"), "");
  EXPECT_FALSE(ReadKeywordSection(dir.file("missing.def"), kCKeywordSection));
}

}  // namespace
