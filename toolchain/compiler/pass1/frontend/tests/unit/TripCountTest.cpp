// The turns of counted loops: the compare the loop goes on with, start, limit and step.
#include <gtest/gtest.h>

#include "Loops.h"

namespace yelta_test {
namespace {

using yelta::counted_loop_trip_count;
using yelta::CountedRange;

// A table of loops is run through counted_loop_trip_count, which either gives the number of turns
// or refuses to count. The ranges are inclusive bounds of the counter's type, and the operator
// codes below are passed on as the loop's compare.
constexpr CountedRange kInt{-32768, 32767};
constexpr CountedRange kUnsigned{0, 65535};
constexpr std::uint8_t kLess = 33, kGreater = 34, kLessEqual = 35, kGreaterEqual = 36, kEqual = 37, kNotEqual = 38;

struct Case {
  const char* what;
  std::uint8_t op;
  std::int64_t start, limit, step;
  CountedRange range;
  bool do_loop;
  int turns;  // -1: not countable
};

TEST(TripCount, CountsOrRefusesEachLoop) {
  // By 3 from 0, i takes 0, 3, 6 and 9, so i < 10 makes 4 turns. A do loop runs its body before
  // the first compare: with i == 1 from 0 the step makes i 1, the compare holds once, and there
  // are two turns. Refused are loops whose counter would leave its range, such as u < 65535 by 2,
  // where 65534 steps to 65536. The 70000 case has a 32-bit range, so only the number of turns
  // rules it out.
  const Case cases[] = {
      {"i < 10 from 0", kLess, 0, 10, 1, kInt, false, 10},
      {"i < 10 by 3", kLess, 0, 10, 3, kInt, false, 4},
      {"i <= 5 by 2", kLessEqual, 0, 5, 2, kInt, false, 3},
      {"i > 0 from 10 down", kGreater, 10, 0, -1, kInt, false, 10},
      {"i >= 0 from 5 down", kGreaterEqual, 5, 0, -1, kInt, false, 6},
      {"i != 12 by 4", kNotEqual, 0, 12, 4, kInt, false, 3},
      {"i >= 10 from 10 down", kGreaterEqual, 10, 10, -1, kInt, false, -1},
      {"a step larger than the range", kLess, 0, 10, 11, kInt, false, -1},
      {"a step of 0", kLess, 0, 10, 0, kInt, false, -1},
      {"a step away from the limit", kLess, 0, 10, -1, kInt, false, -1},
      {"!= missed by the step", kNotEqual, 0, 11, 2, kInt, false, -1},
      {"while i == 0", kEqual, 0, 0, 1, kInt, false, 1},
      {"do ... while i == 1 from 0: two turns", kEqual, 0, 1, 1, kInt, true, 2},
      {"do ... while i == 5 from 0: one turn", kEqual, 0, 5, 1, kInt, true, 1},
      {"do ... while i != 3 from 3 wraps round", kNotEqual, 3, 3, 1, kInt, true, -1},
      {"do ... while i < 10 from 0", kLess, 0, 10, 1, kInt, true, 10},
      {"unsigned u >= 0 never ends", kGreaterEqual, 5, 0, -1, kUnsigned, false, -1},
      {"u < 65535 by 2 wraps round", kLess, 0, 65535, 2, kUnsigned, false, -1},
      {"i <= 32767 wraps round", kLessEqual, 0, 32767, 1, kInt, false, -1},
      {"more than 65535 turns", kLess, 0, 70000, 1, CountedRange{-(1ll << 31), (1ll << 31) - 1}, false, -1},
  };
  for (const Case& c : cases) {
    const auto turns = counted_loop_trip_count(c.op, c.start, c.limit, c.step, c.range, c.do_loop);
    // An empty result becomes -1, a value no real count can have, so refusals and counts share one
    // comparison.
    EXPECT_EQ(turns ? static_cast<int>(*turns) : -1, c.turns) << c.what;
  }
}

}  // namespace
}  // namespace yelta_test
