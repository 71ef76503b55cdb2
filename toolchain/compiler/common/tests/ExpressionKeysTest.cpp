// Expression keys over a small node type of the test's own, and the available and very
// busy solvers on a diamond 0 -> {1, 2} -> 3.
#include "compiler/ExpressionKeys.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "compiler/AvailableExpressions.h"

namespace {

struct Node {
  int op = 0;  // 0 a leaf
  int type = 3;
  std::string leaf;
  Node* left = nullptr;
  Node* right = nullptr;
  bool is_volatile = false;
  std::uint8_t marks = 0;
};

struct Access {
  static bool is_operator(const Node* n) { return n->op != 0; }
  static bool is_constant(const Node*) { return false; }
  static Node* left(Node* n) { return n->left; }
  static Node* right(Node* n) { return n->right; }
  static std::uint8_t op(const Node* n) { return static_cast<std::uint8_t>(n->op); }
  static std::uint8_t base_type(const Node* n) { return static_cast<std::uint8_t>(n->type); }
  static bool keyable(const Node* n) { return !n->is_volatile && n->op != 32; }
  static void describe(const Node* n, compiler::KeyBytes& bytes) { bytes += n->leaf; }
  static std::uint8_t& marks(Node* n) { return n->marks; }
};

struct Trees {
  std::deque<Node> nodes;
  Node* leaf(std::string name, int type = 3) {
    nodes.push_back({0, type, std::move(name)});
    return &nodes.back();
  }
  Node* op(int code, Node* l, Node* r, int type = 3) {
    nodes.push_back({code, type, "", l, r});
    return &nodes.back();
  }
};

TEST(ExpressionKeys, EqualSubtreesShareANumberAndOthersDoNot) {
  Trees t;
  compiler::ExpressionKeyTable table;
  compiler::ExpressionKeyer<Node, Access> keyer(table);
  Node* ab = t.op(2, t.leaf("a"), t.leaf("b"));
  Node* ab2 = t.op(2, t.leaf("a"), t.leaf("b"));
  Node* sum = t.op(1, ab, t.leaf("c"));
  Node* sum2 = t.op(1, ab2, t.leaf("c"));
  EXPECT_EQ(keyer.key_node(sum), keyer.key_node(sum2));
  EXPECT_EQ(keyer.key_node(ab), keyer.key_node(ab2));
  EXPECT_NE(keyer.key_node(ab), keyer.key_node(sum));
  struct Case {
    Node* other;
    const char* why;
  } differ[] = {
      {t.op(2, t.leaf("b"), t.leaf("a")), "operands exchanged"},
      {t.op(1, t.leaf("a"), t.leaf("b")), "another operator"},
      {t.op(2, t.leaf("a"), t.leaf("b"), 4), "another type"},
      {t.op(2, t.leaf("a", 4), t.leaf("b")), "an operand of another type"},
      {t.op(2, t.leaf("a"), nullptr), "one operand"},
  };
  for (const Case& c : differ) EXPECT_NE(keyer.key_node(c.other), keyer.key_node(ab)) << c.why;
  // Interning counts the repeats; a lookup never adds.
  EXPECT_EQ(table.by_number(keyer.key_node(ab)).interned, 2);
  EXPECT_EQ(table.find("none"), 0);
}

TEST(ExpressionKeys, UnkeyableNodesAndWhatReadsThemHaveNoKey) {
  Trees t;
  compiler::ExpressionKeyTable table;
  compiler::ExpressionKeyer<Node, Access> keyer(table);
  Node* v = t.leaf("v");
  v->is_volatile = true;
  Node* call = t.op(32, t.leaf("f"), nullptr);
  EXPECT_EQ(keyer.key_node(t.op(1, v, t.leaf("a"))), 0);
  EXPECT_EQ(keyer.key_node(t.op(1, t.leaf("a"), call)), 0);
  EXPECT_EQ(keyer.key_tree(v), 0);
  EXPECT_NE(keyer.key_tree(t.leaf("a")), 0);
}

TEST(ExpressionKeys, DeepTreesNeedNoRecursionAndTooLongStringsNoKey) {
  Trees t;
  compiler::ExpressionKeyTable table;
  compiler::ExpressionKeyer<Node, Access> keyer(table);
  // Two long chains that differ only at their far end: a key cut at some length would
  // give them one number.
  Node* chain = t.leaf("x");
  Node* other = t.leaf("z");
  for (int i = 0; i < 20000; ++i) {
    chain = t.op(1, chain, t.leaf("y"));
    other = t.op(1, other, t.leaf("y"));
  }
  EXPECT_NE(keyer.key_node(chain), 0);
  EXPECT_NE(keyer.key_node(chain), keyer.key_node(other));
  EXPECT_NE(table.intern(compiler::KeyBytes(compiler::ExpressionKeyTable::kMaxKey, 'a')), nullptr);
  EXPECT_EQ(table.intern(compiler::KeyBytes(compiler::ExpressionKeyTable::kMaxKey + 1, 'a')), nullptr);
  table.reset();
  EXPECT_EQ(table.count(), 0);
}

struct Diamond : ::testing::Test {
  static compiler::Memory& memory() {
    static compiler::Memory m([] { std::abort(); });
    return m;
  }
  Diamond() : sets(memory()) {
    graph.order = {0, 1, 2, 3};
    graph.successors = {{1, 2}, {3}, {3}, {}};
    graph.predecessors = {{}, {0}, {0}, {1, 2}};
    sets.size_for_expressions({4, 1, 4, 9});
    sets.clear();
  }
  std::string bits(compiler::FlowSet set, std::size_t b) {
    std::string out;
    for (std::size_t e = 1; e <= 8; ++e)
      if (compiler::test_bit(sets.row(set, b), e)) out += std::to_string(e);
    return out;
  }
  compiler::BlockGraph graph;
  compiler::FlowSets sets;
};

TEST_F(Diamond, AvailableOnlyWhatEveryPathComputesAndNoKillUndoes) {
  // 1 reads variable 1, 2 reads variable 2; the entry computes 1 and 2, the left arm kills
  // variable 2, the right arm computes 3, both arms compute 4.
  compiler::note_expression_read(sets, 1, 1);
  compiler::note_expression_read(sets, 2, 2);
  compiler::generate_expression(sets, 0, 1);
  compiler::generate_expression(sets, 0, 2);
  compiler::kill_variable_expressions(sets, 1, 2);
  compiler::generate_expression(sets, 2, 3);
  compiler::generate_expression(sets, 1, 4);
  compiler::generate_expression(sets, 2, 4);
  compiler::solve_available(sets, graph, false);
  EXPECT_EQ(bits(compiler::FS_DefIn, 0), "");
  EXPECT_EQ(bits(compiler::FS_DefIn, 1), "12");
  EXPECT_EQ(bits(compiler::FS_DefIn, 3), "14");
  compiler::unite_escaping_expressions(sets, sets.row(compiler::FS_Escaping, 0), 4);
  EXPECT_EQ(bits(compiler::FS_ScratchMark, 0), "");
}

TEST_F(Diamond, VeryBusyWhatBothArmsComputeBeforeAKill) {
  compiler::note_expression_read(sets, 1, 5);
  compiler::generate_expression(sets, 1, 4);
  compiler::generate_expression(sets, 2, 4);
  compiler::generate_expression(sets, 1, 5);
  // A backward problem meets a block's records last to first: the right arm computes 5
  // only after it changed variable 1.
  compiler::generate_expression(sets, 2, 5);
  compiler::kill_variable_expressions(sets, 2, 1);
  compiler::generate_expression(sets, 3, 6);
  compiler::solve_very_busy(sets, graph);
  // 6 is computed after the join on every path, 4 on both arms; 5 is not busy on entry to
  // the right arm.
  EXPECT_EQ(bits(compiler::FS_DefOut, 0), "46");
  EXPECT_EQ(bits(compiler::FS_DefOut, 3), "");
}

}  // namespace
