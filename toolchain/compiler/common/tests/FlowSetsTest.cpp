#include "compiler/FlowSets.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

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
      {{1, 1, 1, 0}, 1, 1, 1, 5},
      {{8, 1, 8, 0}, 1, 2, 1, 5},
      {{50, 30, 9, 0}, 7, 10, 2, 7},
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
  sets.size_for({16, 1, 4, 0});
  compiler::set_bit(sets.row(compiler::FS_LiveOut, 3), 9);
  sets.size_for({16, 1, 5000, 0});  // past the reserved 2048 bytes
  EXPECT_TRUE(compiler::test_bit(sets.row(compiler::FS_LiveOut, 3), 9));
  EXPECT_FALSE(compiler::test_bit(sets.row(compiler::FS_LiveOut, 2), 9));
  sets.clear();
  EXPECT_FALSE(compiler::test_bit(sets.row(compiler::FS_LiveOut, 3), 9));
}

TEST(FlowSetsTest, ExpressionRowsRaiseTheDefinitionRows) {
  FlowSets sets(memory);
  sets.reserve();
  sets.size_for_expressions({2, 1, 3, 100});
  EXPECT_EQ(sets.rows().E, 13u);
  EXPECT_EQ(sets.rows().D, 13u);
}

// Only the variables given a row hold one; every other variable reads as an empty row,
// or as a row of its own entry definition alone while entry definitions are held. A
// function of thousands of variables with few definitions keeps a table of a few rows.
TEST(FlowSetsTest, OnlyFilledVariablesHoldRows) {
  FlowSets sets(memory);
  sets.reserve();
  const std::size_t nvars = 8004;
  sets.size_for({nvars, 2, 1, 0});
  const std::size_t D = sets.rows().D;
  compiler::set_bit(sets.variable_row_to_fill(5), nvars + 1);
  sets.hold_entry_definitions(nvars);
  compiler::set_bit(sets.variable_row_to_fill(8000), nvars + 1);
  EXPECT_EQ(sets.variable_rows(), 2u);
  EXPECT_EQ(sets.used(compiler::FS_VarDefs), 2 * D);
  // (variable, the bits its row holds)
  const std::pair<std::size_t, std::vector<std::size_t>> cases[] = {
      {0, {}},                  // never a real variable: no entry definition
      {1, {1}},                 // the first one, without a row
      {5, {5, nvars + 1}},      // a row made before the entry definitions were held
      {7, {7}},                 // the last bit of a byte
      {8, {8}},                 // the first of the next
      {8000, {8000, nvars + 1}},
      {nvars - 1, {nvars - 1}}, // the last variable: its bit in the row's last bytes
      {nvars, {}},              // past the variables
  };
  for (const auto& [v, bits] : cases) {
    SCOPED_TRACE(v);
    const std::uint8_t* row = sets.variable_row(v);
    std::vector<std::size_t> held;
    for (std::size_t i = 0; i < D * 8; ++i)
      if (compiler::test_bit(row, i)) held.push_back(i);
    EXPECT_EQ(held, bits);
  }
  // Rows read one after another stay what they were.
  const std::uint8_t* first = sets.variable_row(3);
  const std::uint8_t* second = sets.variable_row(4);
  EXPECT_TRUE(compiler::test_bit(first, 3));
  EXPECT_FALSE(compiler::test_bit(first, 4));
  EXPECT_TRUE(compiler::test_bit(second, 4));
}

// A clear of the variable rows, and a change of the row length, leave no variable a row
// nor an entry definition; sizing for the same rows keeps them.
TEST(FlowSetsTest, VariableRowsEndWithAClearOrANewRowLength) {
  struct Case {
    const char* name;
    void (*end)(FlowSets&);
    bool kept;
  };
  const Case cases[] = {
      {"clear", [](FlowSets& s) { s.clear(); }, false},
      {"clear of the set", [](FlowSets& s) { s.clear({compiler::FS_VarDefs}); }, false},
      {"all but the dominators", [](FlowSets& s) { s.clear_all_but_dominators(); }, false},
      {"longer rows", [](FlowSets& s) { s.size_for({40, 30, 3, 0}); }, false},
      {"more blocks, same rows", [](FlowSets& s) { s.size_for({40, 2, 9, 0}); }, true},
      {"another set", [](FlowSets& s) { s.clear({compiler::FS_DefIn}); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FlowSets sets(memory);
    sets.reserve();
    sets.size_for({40, 2, 3, 0});
    sets.hold_entry_definitions(40);
    compiler::set_bit(sets.variable_row_to_fill(9), 41);
    c.end(sets);
    EXPECT_EQ(sets.variable_rows(), c.kept ? 1u : 0u);
    EXPECT_EQ(compiler::test_bit(sets.variable_row(9), 41), c.kept);
    EXPECT_EQ(compiler::test_bit(sets.variable_row(12), 12), c.kept);
  }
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

// Rows longer than a word combine a word at a time and then byte by byte: a change in
// either part is made and reported, and only there.
TEST(FlowSetsTest, LongRowsChangeInTheirWordsAndInTheBytesPastThem) {
  using Combine = bool (*)(std::uint8_t*, const std::uint8_t*, std::size_t);
  struct Case {
    const char* name;
    Combine combine;
    std::uint8_t to, from, result;
  };
  const Case cases[] = {
      {"unite", compiler::unite_rows, 0x01, 0x82, 0x83},
      {"intersect", compiler::intersect_rows, 0x83, 0x02, 0x02},
      {"subtract", compiler::subtract_rows, 0x83, 0x02, 0x81},
  };
  for (const Case& c : cases)
    for (std::size_t at : {std::size_t{3}, std::size_t{9}}) {  // in the first word; past the last one
      SCOPED_TRACE(std::string(c.name) + " at byte " + std::to_string(at));
      std::uint8_t to[11] = {}, from[11] = {};
      to[at] = c.to;
      from[at] = c.from;
      EXPECT_TRUE(c.combine(to, from, sizeof to));
      for (std::size_t i = 0; i < sizeof to; ++i) EXPECT_EQ(to[i], i == at ? c.result : 0) << "byte " << i;
      EXPECT_FALSE(c.combine(to, from, sizeof to));
    }
}

}  // namespace
