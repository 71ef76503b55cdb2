#include "ambrel/CMapDbgInfoString.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

TEST(WildString, MatcherTruthTable) {
  struct Case {
    const char* pattern;
    const char* text;
    BOOL match;
  } cases[] = {
      {"*ab", "aab", 0},   // after "*" the first "a" is taken and never retried
      {"a*c", "abcbc", 0}, {"a*c", "abc", 1},  {"ab*", "ab", 1},    {"ab**", "ab", 0},
      {"a?", "a", 0},      {"a*?", "ab", 1},   {"*", "", 0},        {"", "abc", 0},
      {"", "", 0},         {"A*", "abc", 0},   {"*", "x", 1},       {"?", "x", 1},
      {"??", "x", 0},      {"a?c", "abc", 1},  {"a?c", "abbc", 0},  {"*c", "abc", 1},
      {"*b*", "abc", 1},   {"abc", "abc", 1},  {"abc", "abd", 0},   {"_$L*", "_$L12", 1},
      {"a*", "a", 1},      {"a*b*c", "axbyc", 1}, {"*?", "x", 1},   {"abc", "ab", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " ~ " + c.text);
    EXPECT_EQ(CMapDbgInfoString::wildStringChk(c.pattern, c.text), c.match);
  }
}

namespace {

struct Fixture {
  CMapDbgInfoString map;
  int values[6] = {0, 1, 2, 3, 4, 5};
  Fixture() {
    map.InitHashTable(127);
    const char* names[] = {"alpha", "beta", "alpine", "gamma", "al", "Alps"};
    for (int i = 0; i < 6; ++i) map.SetAt(names[i], &values[i]);
  }
  std::set<std::string> all(const char* pattern) {
    std::set<std::string> found;
    int* value = nullptr;
    for (BOOL ok = map.findFirstString(pattern, value); ok; ok = map.findNextString(value))
      found.insert(map.lastKey().str());
    return found;
  }
};

}  // namespace

TEST(WildString, SearchVisitsEveryMatchOnce) {
  Fixture f;
  EXPECT_EQ(f.all("al*"), (std::set<std::string>{"alpha", "alpine", "al"}));
  // "*a" stops at the first "a": only names whose first "a" is their last character.
  EXPECT_EQ(f.all("*a"), (std::set<std::string>{"beta"}));
  EXPECT_EQ(f.all("?l*"), (std::set<std::string>{"alpha", "alpine", "al", "Alps"}));
  EXPECT_TRUE(f.all("x*").empty());
  EXPECT_TRUE(f.all("").empty());
}

TEST(WildString, PlainNameIsOneExactLookUp) {
  Fixture f;
  int* value = nullptr;
  ASSERT_TRUE(f.map.findFirstString("gamma", value));
  EXPECT_EQ(*value, 3);
  EXPECT_FALSE(f.map.findNextString(value));
  EXPECT_FALSE(f.map.findFirstString("Gamma", value));  // names keep their case
  EXPECT_FALSE(f.map.findNextString(value));
}

TEST(WildString, RemovingTheNextEntryDuringASearchSkipsIt) {
  Fixture f;
  int* value = nullptr;
  std::set<std::string> seen;
  for (BOOL ok = f.map.findFirstString("*", value); ok; ok = f.map.findNextString(value)) {
    seen.insert(f.map.lastKey().str());
    // Remove every entry not yet seen that the walk might visit next.
    for (const char* name : {"alpha", "beta", "alpine", "gamma", "al", "Alps"})
      if (!seen.count(name) && seen.size() == 1) f.map.RemoveKey(name);
  }
  EXPECT_EQ(seen.size(), 1u);
  EXPECT_EQ(f.map.GetCount(), 1);
}
