// The shared solvers over a small flow graph: a loop 1 -> 2 -> 1 after the entry 0, and
// its exit 3.
#include "compiler/BlockFlow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using compiler::FlowSets;

struct Exhausted {};
compiler::Memory memory([] { throw Exhausted{}; });

struct LoopGraph : ::testing::Test {
  LoopGraph() : sets(memory) {
    graph.order = {0, 1, 2, 3};
    graph.successors = {{1}, {2, 3}, {1}, {}};
    graph.predecessors = {{}, {0, 2}, {1}, {1}};
    sets.size_for({8, 8, 4, 0});
    sets.clear();
  }
  std::string bits(compiler::FlowSet set, std::size_t row, std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i)
      if (compiler::test_bit(sets.row(set, row), i)) out += std::to_string(i);
    return out;
  }
  compiler::BlockGraph graph;
  FlowSets sets;
};

TEST_F(LoopGraph, Dominators) {
  compiler::compute_dominators(sets, graph);
  const char* expected[] = {"0", "01", "012", "013"};
  for (std::size_t b = 0; b < 4; ++b) EXPECT_EQ(bits(compiler::FS_Dominators, b, 4), expected[b]) << b;
}

// Variable 1 is set in the entry and read in the loop's body; 2 is set in the body.
TEST_F(LoopGraph, LivenessReachesAroundTheLoop) {
  compiler::set_bit(sets.row(compiler::FS_LiveDef, 0), 1);
  compiler::set_bit(sets.row(compiler::FS_LiveUse, 2), 1);
  compiler::set_bit(sets.row(compiler::FS_LiveDef, 2), 2);
  compiler::solve_liveness(sets, graph);
  EXPECT_EQ(bits(compiler::FS_LiveOut, 0, 8), "1");
  EXPECT_EQ(bits(compiler::FS_LiveIn, 1, 8), "1");
  EXPECT_EQ(bits(compiler::FS_LiveOut, 2, 8), "1");
  EXPECT_EQ(bits(compiler::FS_LiveIn, 3, 8), "");
}

// Definition 9 in the entry, definition 10 in the body kills it.
TEST_F(LoopGraph, DefinitionsReachAroundTheLoop) {
  compiler::set_bit(sets.row(compiler::FS_DefGen, 0), 9);
  compiler::set_bit(sets.row(compiler::FS_DefGen, 2), 10);
  compiler::set_bit(sets.row(compiler::FS_DefKill, 2), 9);
  compiler::solve_reaching(sets, graph);
  EXPECT_EQ(bits(compiler::FS_DefIn, 1, 16), "910");
  EXPECT_EQ(bits(compiler::FS_DefOut, 2, 16), "10");
  EXPECT_EQ(bits(compiler::FS_DefIn, 3, 16), "910");
}

}  // namespace

// Dominator sets of further graphs, given by their successors; block 0 is the entry.
TEST(Dominators, SmallGraphs) {
  struct Case {
    const char* name;
    std::vector<std::vector<std::uint16_t>> successors;
    std::vector<std::vector<std::uint16_t>> expected;
  };
  const Case cases[] = {
      {"one block", {{}}, {{0}}},
      {"diamond", {{1, 2}, {3}, {3}, {}}, {{0}, {0, 1}, {0, 2}, {0, 3}}},
      // Block 2 is met before its own set is known: a second sweep confirms it.
      {"loop", {{1}, {2}, {1}}, {{0}, {0, 1}, {0, 1, 2}}},
      // Nine blocks in a chain: two-byte sets, block 8 in bit 0 of the second byte.
      {"nine", {{1}, {2}, {3}, {4}, {5}, {6}, {7}, {8}, {}},
       {{0}, {0, 1}, {0, 1, 2}, {0, 1, 2, 3}, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 5, 6},
        {0, 1, 2, 3, 4, 5, 6, 7}, {0, 1, 2, 3, 4, 5, 6, 7, 8}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    compiler::BlockGraph graph;
    const std::size_t n = c.successors.size();
    graph.successors = c.successors;
    graph.predecessors.assign(n, {});
    for (std::uint16_t b = 0; b < n; ++b) {
      graph.order.push_back(b);
      for (std::uint16_t s : c.successors[b]) graph.predecessors[s].push_back(b);
    }
    FlowSets sets(memory);
    sets.size_for({1, 1, n, 0});
    sets.clear();
    compiler::compute_dominators(sets, graph);
    EXPECT_EQ(sets.row_bytes(compiler::FS_Dominators), (n + 7) / 8);
    for (std::size_t b = 0; b < n; ++b) {
      std::vector<std::uint16_t> members;
      for (std::uint16_t i = 0; i < n; ++i)
        if (compiler::test_bit(sets.row(compiler::FS_Dominators, b), i)) members.push_back(i);
      EXPECT_EQ(members, c.expected[b]) << "block " << b;
    }
    if (n == 9) {
      EXPECT_EQ(sets.row(compiler::FS_Dominators, 8)[1], 1);
    }
    for (std::size_t i = 0; i < sets.row_bytes(compiler::FS_WorkSet); ++i) EXPECT_EQ(sets.row(compiler::FS_WorkSet, 0)[i], 0);
  }
}
