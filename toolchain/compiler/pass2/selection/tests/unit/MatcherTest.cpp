#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Matcher.h"
#include "Pass2.h"

namespace {

using Tokens = std::vector<std::uint16_t>;
using Rules = std::vector<unsigned>;

struct Parse {
  Rules rules;
  bool stopped = false;  // the pass stopped as an internal error
};

Parse parse(const Tokens& tokens) {
  yorva::Pass2 p;
  p.diag.console = std::tmpfile();
  yorva::MatcherState m;
  std::size_t next = 0;
  Parse out;
  yorva::MatcherDriver driver{
      [&](yorva::Pass2&, yorva::MatcherState& s) { s.token = next < tokens.size() ? tokens[next++] : 0; },
      [&](yorva::Pass2&, unsigned rule) { out.rules.push_back(rule); }};
  try {
    yorva::run_matcher(p, m, driver);
  } catch (const yorva::PassStop& stop) {
    EXPECT_EQ(stop.status, 3);
    out.stopped = true;
  }
  std::fclose(p.diag.console);
  return out;
}

// Tokens: 1 assign, 3 binary, 4 compare, 8 call, 9 argument, 10 indirect, 11 label,
// 12 branch, 13 complement, 14 logical not, 21 return, 22 variable, 23 constant, 24 add,
// 26 bit. The rules are those of MatcherGrammar.txt.
struct Case {
  const char* what;
  Tokens tokens;
  Rules rules;
  bool stopped;
};

const Case kCases[] = {
    {"x = y", {1, 22, 22}, {52, 39, 39, 36, 4, 2}, false},
    {"x = 5", {1, 23, 22}, {52, 40, 39, 36, 5, 3}, false},
    {"label", {11}, {18}, false},
    {"branch", {12}, {19}, false},
    {"return", {21}, {20}, false},
    {"x = y & z", {1, 3, 22, 22, 22}, {52, 42, 39, 34, 39, 34, 38, 8, 39, 36, 4, 2}, false},
    // At the top of an assignment an addition is a two-operand operator.
    {"x = y + z", {1, 24, 22, 22, 22}, {52, 59, 60, 39, 34, 39, 34, 38, 8, 39, 36, 4, 2}, false},
    // Under an indirection it is address arithmetic; the constant comes last.
    {"*(p + 4)", {10, 24, 22, 23}, {44, 59, 39, 40, 35, 13, 16, 12, 2}, false},
    {"*(4 + p)", {10, 24, 23, 22}, {44, 59, 40, 39, 34, 13, 17, 12, 2}, false},
    {"*p = 1", {1, 23, 10, 22}, {52, 40, 44, 39, 34, 13, 12, 36, 5, 3}, false},
    {"f(a)", {8, 22}, {46, 39, 34, 10, 2}, false},
    {"argument a", {9, 22}, {47, 39, 34, 11, 2}, false},
    {"compare x, 0", {4, 22, 23}, {43, 39, 34, 40, 35, 38, 9, 2}, false},
    {"x = ~~y", {1, 13, 13, 22, 22}, {52, 21, 22, 39, 34, 23, 39, 36, 4, 2}, false},
    {"!!!y", {14, 14, 14, 22}, {24, 25, 25, 39, 34, 26, 2}, false},
    {"bit 3 of *(p + 1)", {26, 24, 22, 23, 23}, {64, 59, 39, 40, 66, 40, 68, 69, 2}, false},
    // Fallbacks: a state that waits for an operand meets the end of the instruction; the
    // rest of the pattern is missing, so the pass stops after the fallback reduction.
    {"*(p = y", {10, 1, 22}, {44, 52, 39, 80, 13}, true},
    {"*(p = 5", {10, 1, 23}, {44, 52, 40, 81, 13}, true},
    {"*(+", {10, 24}, {44, 59, 77}, true},
    {"*(y +", {10, 24, 22}, {44, 59, 39, 82, 13}, true},
    {"*(5 +", {10, 24, 23}, {44, 59, 40, 83, 13}, true},
    {"bit of +", {26, 24}, {64, 59, 78}, true},
    {"*(x = (int) y", {10, 1, 20, 22}, {44, 52, 45, 39, 34, 79, 80, 13}, true},
    {"a label after a value", {22, 11}, {39, 2}, true},
    {"nothing", {}, {}, true},
    {"an operator without operands", {3}, {42}, true},
};

TEST(Matcher, ReducesTokenStreamsByRule) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const Parse got = parse(c.tokens);
    EXPECT_EQ(got.rules, c.rules);
    EXPECT_EQ(got.stopped, c.stopped);
  }
}

// The state stack grows past its first 512 entries; at 65535 the pass stops.
TEST(Matcher, LongChainsGrowTheStacksUpToTheLimit) {
  Tokens tokens(600, 13);
  tokens.push_back(22);
  Parse got = parse(tokens);
  ASSERT_FALSE(got.stopped);
  ASSERT_EQ(got.rules.size(), 604u);
  EXPECT_EQ(got.rules.front(), 21u);
  EXPECT_EQ(got.rules[599], 22u);
  EXPECT_EQ(Rules(got.rules.end() - 4, got.rules.end()), (Rules{39, 34, 23, 2}));

  tokens.assign(65535, 13);
  tokens.push_back(22);
  got = parse(tokens);
  EXPECT_TRUE(got.stopped);
  EXPECT_TRUE(got.rules.empty());
}

}  // namespace
