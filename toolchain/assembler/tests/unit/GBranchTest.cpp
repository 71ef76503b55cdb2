// General branches: the form chosen without /G, the forms the optimiser decides under /G
// with the labels they move, and convergence on thousands of branches whose distances
// depend on one another.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SourceRun.h"

using kasmo::test::SourceRun;

namespace {

std::string hexWords(SourceRun& run) {
  std::vector<std::uint8_t> bytes;
  for (const kasmo::ContentRecord& r : run.a.content.finished) bytes.insert(bytes.end(), r.bytes.begin(), r.bytes.end());
  std::string out;
  char buf[8];
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    std::snprintf(buf, sizeof buf, "%s%04X", out.empty() ? "" : " ", bytes[i] | (bytes[i + 1] << 8));
    out += buf;
  }
  return out;
}

std::string source(const std::string& body) { return "        TYPE (M610)\n        CSEG\n" + body + "        END\n"; }

TEST(GeneralBranch, FormsAndMessages) {
  struct Case {
    const char* name;
    const char* body;
    bool optimise;
    const char* words;     // the code words written, or "" when not checked
    const char* messages;  // E<n>@line / W<n>@line
  } cases[] = {
      {"backward near without /G is BAL", "back:   NOP\n        GJMP back\n", false, "FE8F CEFE", ""},
      {"254 bytes back is still short", "back:   DS 254\n        GJMP back\n", false, "CE80", ""},
      {"256 bytes back is long", "back:   DS 256\n        GJMP back\n", false, "F000 0000", ""},
      {"forward without /G is long however near", "        GJMP f\nf:      NOP\n", false, "F000 0004 FE8F", ""},
      {"GBcond needs /G", "        GBNE x\nx:      NOP\n", false, "FE8F", "E01@3"},
      {"only in CODE", "        DSEG\n        GJMP x\n", false, "", "E51@4"},
      {"operand must be a name", "        GJMP 10H\n", true, "", "E52@3"},
      {"text after the operand", "        GJMP f x\n        GJMP f\nf:      NOP\n", true, "CE01 CE00", "E00@3"},
      {"a SET name before its first SET", "        GJMP s\ns       SET $\n", false, "F000 0004", "W31@3"},
      {"undefined target", "        GJMP nowhere\n", true, "F000 0000", "E19@3"},
      {"forward near under /G is BAL", "        GJMP f\n        NOP\nf:      NOP\n", true, "CE01 FE8F FE8F", ""},
      {"100 bytes ahead under /G is BAL", "        GJMP f\n        DS 100\nf:      NOP\n", true, "CE32 FE8F", ""},
      {"GBcond short", "back:   GBGT back\n", true, "C2FF", ""},
      {"GBcond long skips the far jump", "        GBEQ f\n        DS 300\nf:      NOP\n", true,
       "C802 F000 0132", ""},
      {"another ORG area is long", "        GBNE f\n        ORG 10H\nf:      NOP\n", true, "C902 F000 0010", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> options{"/NPR", "/NO"};
    if (c.optimise) options.push_back("/G");
    SourceRun run(source(c.body), options);
    EXPECT_EQ(run.messages(), c.messages);
    if (*c.words) {
      EXPECT_EQ(hexWords(run).substr(0, std::string(c.words).size()), c.words);
    }
  }
}

// Ten long branches move the label after them by their growth, and each is written as
// its long form to the moved label: a GBcond's inverse branch skips the far jump's two words.
TEST(GeneralBranch, LongBranchesMoveLaterLabels) {
  const struct {
    const char* mnemonic;
    std::uint32_t size;
    const char* words;  // one long branch to f at 10 * size + 300 = 154H or 168H
  } cases[] = {{"GJMP", 4, "F000 0154"}, {"GBNE", 6, "C902 F000 0168"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mnemonic);
    std::string body;
    for (int i = 0; i < 10; ++i) body += std::string("        ") + c.mnemonic + " f\n";
    body += "        DS 300\nf:      NOP\n";
    SourceRun run(source(body), {"/NPR", "/NO", "/G"});
    ASSERT_EQ(run.status, 0) << run.output();
    EXPECT_EQ(run.symbol("f")->val.value, 10 * c.size + 300);
    std::string expected;
    for (int i = 0; i < 10; ++i) expected += std::string(i ? " " : "") + c.words;
    EXPECT_EQ(hexWords(run).substr(0, expected.size()), expected);
  }
}

// The segment, relocatable or absolute, grows by the branches decided long.
TEST(GeneralBranch, SegmentSizesCountTheLongForms) {
  const std::string branches = "        GJMP f\n        GJMP f\n        DS 300\nf:      NOP\n";
  SourceRun relocatable("        TYPE (M610)\ncode1   SEGMENT CODE\n        RSEG code1\n" + branches + "        END\n",
                        {"/NPR", "/NO", "/G"});
  ASSERT_EQ(relocatable.status, 0) << relocatable.output();
  EXPECT_EQ(relocatable.symbol("code1")->segment->size, 4u + 4 + 300 + 2);
  SourceRun absolute(source(branches), {"/NPR", "/NO", "/G"});
  ASSERT_EQ(absolute.status, 0) << absolute.output();
  std::uint32_t codeSize = 0;
  for (const kasmo::AreaRecord& r : absolute.a.seg.areas)
    if (r.usage == kasmo::U_Code) codeSize = r.size;
  EXPECT_EQ(codeSize, 4u + 4 + 300 + 2);
}

// Absolute code left for another segment and taken up again goes on at the address the
// branches decided before give it, in the optimiser as in pass 2.
TEST(GeneralBranch, AbsoluteCodeTakenUpAgainMovesWithTheBranchesBefore) {
  SourceRun run("        TYPE (M610)\n        CSEG\n        GJMP dist\n        DS 300\ndist:   NOP\n"
                "s0      SEGMENT CODE\n        RSEG s0\n        NOP\n"
                "        CSEG\nagain:  GJMP dist\n        GJMP x\nx:      NOP\n        END\n",
                {"/NPR", "/NO", "/G"});
  ASSERT_EQ(run.status, 0) << run.output();
  EXPECT_EQ(run.symbol("dist")->val.value, 4u + 300);
  EXPECT_EQ(run.symbol("again")->val.value, 4u + 300 + 2);
  EXPECT_EQ(run.symbol("x")->val.value, 4u + 300 + 2 + 2 + 2);
}

// A chain where each branch reaches just over the next ones: deciding one short brings
// the others in range, so only iteration settles them.
TEST(GeneralBranch, ChainSettlesShortWhereItCan) {
  std::string body;
  for (int i = 0; i < 130; ++i) body += "        GJMP e\n";
  body += "e:      NOP\n";
  SourceRun run(source(body), {"/NPR", "/NO", "/G"});
  ASSERT_EQ(run.status, 0) << run.output();
  // 130 short branches span 260 bytes: the first ones stay long, the rest are short.
  std::uint32_t end = run.symbol("e")->val.value;
  EXPECT_GT(end, 260u);
  EXPECT_LT(end, 260u + 2 * 10);
}

// Thousands of branches forward and back over one another: the iterations end, pass 2
// finds every decided form at its address, and every short branch is in range.
TEST(GeneralBranch, ConvergesOnThousandsOfInterdependentBranches) {
  const int n = 4000;
  std::string body;
  for (int i = 0; i < n; ++i) {
    int target = i % 3 == 0 ? std::max(0, i - 40 - i % 70) : std::min(n, i + 90 + i % 60);
    body.append("L").append(std::to_string(i)).append(":  GJMP L").append(std::to_string(target)).append("\n");
    if (i % 97 == 0) body.append("        GBNE L").append(std::to_string(std::min(n, i + 100))).append("\n");
  }
  body.append("L").append(std::to_string(n)).append(":  NOP\n");
  SourceRun run(source(body), {"/NPR", "/NO", "/G"});
  ASSERT_EQ(run.status, 0) << run.output().substr(0, 2000);
  EXPECT_EQ(run.messages(), "");
  int shortForms = 0, longForms = 0;
  for (const kasmo::BranchPoint& p : run.a.gbranch.points) {
    if (p.type != kasmo::BP_Branch) continue;
    EXPECT_EQ(p.optimistic, p.pessimistic);
    (p.form == kasmo::BF_Short ? shortForms : longForms)++;
  }
  EXPECT_GT(shortForms, 0);
  EXPECT_GT(longForms, 0);
}

// The long GBcond is two instructions; each has its own line record at its own address.
TEST(GeneralBranch, LongConditionalHasTwoLineRecords) {
  SourceRun run(source("        GBEQ f\n        DS 300\nf:      NOP\n"), {"/NPR", "/NO", "/G", "/D"});
  ASSERT_EQ(run.status, 0) << run.output();
  std::vector<std::pair<unsigned, unsigned>> lines;
  for (const kasmo::ContentRecord& r : run.a.content.finished)
    for (const kasmo::LineEntry& e : r.lines) lines.emplace_back(r.baseLine + e.lineOffset, e.address);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], std::make_pair(3u, 0u));
  EXPECT_EQ(lines[1], std::make_pair(3u, 2u));
}

}  // namespace
