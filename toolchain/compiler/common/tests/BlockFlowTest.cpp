// The shared solvers over a small flow graph: a loop 1 -> 2 -> 1 after the entry 0, and
// its exit 3.
#include "compiler/BlockFlow.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using compiler::FlowSets;

struct Exhausted {};
compiler::Memory memory([] { throw Exhausted{}; });

struct LoopGraph : ::testing::Test {
  LoopGraph() : sets(memory) {
    graph.order = {0, 1, 2, 3};
    graph.successors = {{1}, {2, 3}, {1}, {}};
    graph.predecessors = {{}, {0, 2}, {1}, {1}};
    sets.size_for({8, 8, 4, 0, 0});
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
