// The flow graph a function body leaves behind: every edge is recorded at both of its ends,
// no block has more than two successors, and a join keeps every block that reaches it.
#include <algorithm>

#include "Flow.h"
#include "Semantics.h"
#include "YeltaFixture.h"

namespace yelta_test {
namespace {

class FlowGraphTest : public YeltaTest {
 protected:
  const yelta::FlowState& compile(const std::string& body) {
    write("f.c", "int a, b, x;\nvoid f(void)\n{\n" + body + "\n}\n");
    // Under /Od: the jump rules would merge what the statements built.
    const RunResult r = run({"/T", "M610", "/Od", "f.c"});
    EXPECT_LE(r.status, 1) << r.console;
    return pass_->semantics.flow;
  }
};

std::size_t largestJoin(const yelta::FlowState& f) {
  std::size_t most = 0;
  for (const yelta::BasicBlock& b : f.blocks) most = std::max(most, b.predecessors.size());
  return most;
}

void expectBothEndsOfEveryEdge(const yelta::FlowState& f) {
  for (std::size_t i = 1; i < f.blocks.size(); ++i) {
    for (std::uint16_t s : f.blocks[i].successor) {
      if (!s) continue;
      const auto& preds = f.blocks[s].predecessors;
      EXPECT_NE(std::find(preds.begin(), preds.end(), i), preds.end()) << "edge " << i << " -> " << s;
    }
    for (std::uint16_t pred : f.blocks[i].predecessors) {
      const auto& succ = f.blocks[pred].successor;
      EXPECT_TRUE(succ[0] == i || succ[1] == i) << "edge " << pred << " -> " << i;
    }
  }
}

TEST_F(FlowGraphTest, JoinsKeepEveryPredecessor) {
  struct Case {
    const char* body;
    std::size_t join;  // predecessors of the largest join
  };
  const Case cases[] = {
      {"if (a) x = 1; else x = 2;", 2},
      {"switch (x) { case 1: break; case 2: break; case 3: break; default: break; }", 5},
      {"while (a < b) { if (x) break; if (a) break; x = 1; }", 3},
      {"do { if (x) continue; x = 1; } while (a && b);", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    const yelta::FlowState& f = compile(c.body);
    expectBothEndsOfEveryEdge(f);
    EXPECT_EQ(largestJoin(f), c.join);
  }
}

// The loop optimiser's records: a loop whose head test stays gets one, and so does one whose
// head became a jump to its bottom test, marked as entered at its test and starting at that
// head; a logical condition of several blocks none; a do always one; a backward goto one
// without a test, taking the enclosing loop's head and condition.
TEST_F(FlowGraphTest, LoopRecords) {
  struct Case {
    const char* body;
    std::size_t records;
    bool exit_test;        // of the first record made
    std::uint16_t condition_blocks;
    bool entered_at_test = false;
  };
  const Case cases[] = {
      {"while (a < 10) x = 1;", 1, true, 1},
      {"while (a < b) x = 1;", 1, true, 1, true},
      {"for (x = 0; x < a + b; x++) b = 1;", 1, true, 1, true},
      {"while (a && b) x = 1;", 0, false, 0},
      {"do x = 1; while (a < b);", 1, true, 1},
      {"do x = 1; while (a && b);", 1, true, 2},
      {"for (;;) x = 1;", 1, false, 1},
      {"while (a < 10) { again: x = 1; if (x) goto again; }", 2, false, 1},
      {"again: x = 1; goto again;", 1, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    const yelta::FlowState& f = compile(c.body);
    ASSERT_EQ(f.loops.size(), c.records);
    if (!c.records) continue;
    const yelta::LoopRecord& first = f.loops.front();
    EXPECT_EQ(first.exit_test != nullptr, c.exit_test);
    EXPECT_EQ(first.condition_blocks, c.condition_blocks);
    EXPECT_GE(first.block_count, 1);
    EXPECT_EQ(first.entered_at_test, c.entered_at_test);
    // Entered at its test, the loop's first block is the head, which jumps to the test.
    if (c.entered_at_test) {
      EXPECT_EQ(first.first_position, first.head_position);
    }
  }
}

}  // namespace
}  // namespace yelta_test
