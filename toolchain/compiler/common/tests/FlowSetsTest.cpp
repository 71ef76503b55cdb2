#include "compiler/FlowSets.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using compiler::FlowSets;

struct Exhausted {};

compiler::Memory memory([] { throw Exhausted{}; });

// Row lengths follow the universes: a variable's entry definition comes before the
// numbered ones, and the live rows never fall below five bytes.
TEST(FlowSetsTest, RowLengthsFromTheCounts) {
  struct Case {
    compiler::FlowCounts counts;
    std::size_t V, D, B, live_row;
  };
  const Case cases[] = {
      {{1, 1, 1, 0, 0}, 1, 1, 1, 5},
      {{8, 1, 8, 0, 0}, 1, 2, 1, 5},
      {{50, 30, 9, 0, 0}, 7, 10, 2, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.counts.variables);
    FlowSets sets(memory);
    sets.reserve();
    sets.size_for(c.counts);
    EXPECT_EQ(sets.rows().V, c.V);
    EXPECT_EQ(sets.rows().D, c.D);
    EXPECT_EQ(sets.rows().B, c.B);
    EXPECT_EQ(sets.row_bytes(compiler::FS_LiveIn), c.live_row);
    // The last block's row ends inside the array.
    EXPECT_LE((c.counts.blocks) * c.D, sets.used(compiler::FS_DefIn));
    EXPECT_GE(sets.capacity(compiler::FS_DefIn), FlowSets::kReserve);
  }
}

TEST(FlowSetsTest, GrowingKeepsTheRowsAndClearZeroesThem) {
  FlowSets sets(memory);
  sets.reserve();
  sets.size_for({16, 1, 4, 0, 0});
  compiler::set_bit(sets.row(compiler::FS_LiveOut, 3), 9);
  sets.size_for({16, 1, 5000, 0, 0});  // past the reserved 2048 bytes
  EXPECT_TRUE(compiler::test_bit(sets.row(compiler::FS_LiveOut, 3), 9));
  EXPECT_FALSE(compiler::test_bit(sets.row(compiler::FS_LiveOut, 2), 9));
  sets.clear();
  EXPECT_FALSE(compiler::test_bit(sets.row(compiler::FS_LiveOut, 3), 9));
}

TEST(FlowSetsTest, ExpressionRowsRaiseTheDefinitionRows) {
  FlowSets sets(memory);
  sets.reserve();
  sets.size_for_expressions({2, 1, 3, 100, 0});
  EXPECT_EQ(sets.rows().E, 13u);
  EXPECT_EQ(sets.rows().D, 13u);
}

TEST(FlowSetsTest, RowOperationsTellWhetherTheyChanged) {
  std::uint8_t a[2] = {0x05, 0x00}, b[2] = {0x04, 0x80};
  EXPECT_TRUE(compiler::unite_rows(a, b, 2));
  EXPECT_EQ(a[0], 0x05);
  EXPECT_EQ(a[1], 0x80);
  EXPECT_FALSE(compiler::unite_rows(a, b, 2));
  EXPECT_TRUE(compiler::intersect_rows(a, b, 2));
  EXPECT_TRUE(compiler::rows_equal(a, b, 2));
  EXPECT_TRUE(compiler::subtract_rows(a, b, 2));
  EXPECT_FALSE(compiler::test_bit(a, 15));
  EXPECT_FALSE(compiler::subtract_rows(a, b, 2));
}

}  // namespace
