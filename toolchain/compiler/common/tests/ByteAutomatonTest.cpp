/*
 * Checks that an automaton reports the state it stops in, even a state that accepts nothing, and
 * that matching works after compress.
 */
#include "compiler/ByteAutomaton.h"

#include <gtest/gtest.h>

namespace {

// The longest match without backing up: "+", "++", "+=", and "..." through a state
// that accepts nothing.
TEST(ByteAutomaton, MatchesTheLongestShapeWithoutBackingUp) {
  compiler::ByteAutomaton a;
  auto start = a.add_state();
  a.spell(start, "+", 1);
  a.spell(start, "++", 2);
  a.spell(start, "+=", 3);
  a.spell(start, "...", 4);
  a.spell(start, ".", 5);
  // Two dots alone are no unit: "..x" must give 0, not fall back to the 5 of one dot.
  a.set_accept(a.transition(a.transition(start, '.'), '.'), 0);
  a.compress();
  auto run = [&](const char* text) {
    compiler::ByteAutomaton::State s = compiler::ByteAutomaton::kStart;
    for (const char* p = text; *p; ++p) {
      auto next = a.step(s, static_cast<unsigned char>(*p));
      if (!next) break;
      s = next;
    }
    return a.accept(s);
  };
  EXPECT_EQ(run("+"), 1);
  EXPECT_EQ(run("+++"), 2);
  EXPECT_EQ(run("+=x"), 3);
  EXPECT_EQ(run("..."), 4);
  EXPECT_EQ(run(".x"), 5);
  EXPECT_EQ(run("..x"), 0);
  // Only three byte values matter to these shapes, so the rest can share classes.
  EXPECT_LT(a.class_count(), 8u);
}

}  // namespace
