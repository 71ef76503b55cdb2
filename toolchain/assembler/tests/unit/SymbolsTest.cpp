// The symbol table: every name found again however many there are, in both case modes,
// and the lists that follow the buckets of the name hash (the hash dump, the EXTRN file)
// in the order those buckets hold them.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "SourceRun.h"

using kasmo::test::SourceRun;

namespace {

std::string fileText(const std::filesystem::path& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A source of n labels, each a word after the one before, referred to again in reverse.
std::string manyLabels(int n) {
  std::string s = "        TYPE (M610)\n        CSEG\n";
  for (int i = 0; i < n; ++i) s += "Name_" + std::to_string(i) + ":  DW " + std::to_string(i) + "\n";
  for (int i = n - 1; i >= 0; i -= 97) s += "        DW Name_" + std::to_string(i) + "\n";
  return s + "        END\n";
}

TEST(SymbolTable, EveryNameFoundAgainAsTheTableGrows) {
  const int n = 12000;  // 24,000 bytes of the chip's 32 KB of code
  struct Case {
    const char* option;
    const char* spelling;  // the prefix a look-up uses
  } cases[] = {{"/CD", "Name_"}, {"/NCD", "NAME_"}, {"/NCD", "name_"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.option) + " " + c.spelling);
    SourceRun run(manyLabels(n), {"/NPR", "/NO", c.option});
    ASSERT_EQ(run.status, 0) << run.output().substr(0, 2000);
    for (int i = 0; i < n; i += 7) {
      const kasmo::SymbolRecord* s = run.symbol(c.spelling + std::to_string(i));
      ASSERT_NE(s, nullptr) << i;
      EXPECT_EQ(s->val.value, static_cast<std::uint32_t>(2 * i));
    }
    EXPECT_EQ(run.symbol(std::string(c.spelling) + std::to_string(n)), nullptr);
  }
  // With case, the spelling counts.
  SourceRun exact(manyLabels(100), {"/NPR", "/NO", "/CD"});
  EXPECT_EQ(exact.symbol("NAME_5"), nullptr);
}

// APQ, AQA and BAA share bucket 1609 of the 8196; ABC is alone in 1371, ZED in 7820.
// Buckets come in order, and a bucket holds its names newest first.
TEST(SymbolTable, ListsInBucketOrderNewestFirst) {
  const std::string source =
      "        TYPE (M610)\n"
      "        PUBLIC ZED APQ ABC BAA AQA\n"
      "        CSEG\n"
      "AQA:    NOP\nBAA:    NOP\nABC:    NOP\nAPQ:    NOP\nZED:    NOP\n"
      "        END\n";
  SourceRun run(source, {"/NPR", "/NO", "/X", "/!1"});
  ASSERT_EQ(run.status, 0) << run.output();
  const std::string dump = run.output();
  EXPECT_NE(dump.find("\n1371 : ABC->\n"), std::string::npos);
  EXPECT_NE(dump.find("\n1609 : AQA->BAA->APQ->\n"), std::string::npos);
  EXPECT_NE(dump.find("\n7820 : ZED->\n"), std::string::npos);
  EXPECT_NE(dump.find("\n8195 : \n"), std::string::npos);
  const std::string ext = fileText(run.dir / "t.ext");
  const std::string expected =
      "\tEXTRN\tCODE NEAR\t: ABC\n\tEXTRN\tCODE NEAR\t: AQA\n\tEXTRN\tCODE NEAR\t: BAA\n"
      "\tEXTRN\tCODE NEAR\t: APQ\n\tEXTRN\tCODE NEAR\t: ZED\n";
  EXPECT_NE(ext.find(expected), std::string::npos) << ext;
}

}  // namespace
