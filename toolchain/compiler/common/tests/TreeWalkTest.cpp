// The shared walks and the statement visitor, over a small node type of the test's own.
#include "compiler/TreeWalk.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "compiler/StatementVisitor.h"

namespace {

struct Node {
  std::string name;
  int kind;  // 0 variable, 1 constant, 2 operator, 3 control, 4 inline assembly
  int op = 0;
  Node* left = nullptr;
  Node* right = nullptr;
  std::uint8_t marks = 0;
};

struct Record {
  std::uint16_t statement;
  Node* tree;
  Record* next;
};

struct Item {
  Node* tree;
  std::uint16_t number;
  Record* records;
  Item* next;
};

struct Function {
  std::deque<Node> nodes;
  std::vector<std::vector<Item*>> blocks;
  std::deque<Item> items;
  int operator_walks = 0;
  Node* add(std::string name, int kind, Node* l = nullptr, Node* r = nullptr, int op = 0) {
    nodes.push_back({std::move(name), kind, op, l, r});
    return &nodes.back();
  }
  Item* statement(std::size_t block, Node* tree, Record* records = nullptr) {
    if (blocks.size() <= block) blocks.resize(block + 1);
    items.push_back({tree, static_cast<std::uint16_t>(items.size() + 1), records, nullptr});
    if (!blocks[block].empty()) blocks[block].back()->next = &items.back();
    blocks[block].push_back(&items.back());
    return &items.back();
  }
};

template <bool SkipsOperator1>
struct Pass {
  using Function = ::Function;
  using Node = ::Node;
  using Item = ::Item;
  using Record = ::Record;
  static constexpr bool kMode9SkipsOperator1 = SkipsOperator1;
  static Node* left(Node* n) { return n->left; }
  static Node* right(Node* n) { return n->right; }
  static bool is_operator(const Node* n) { return n->kind == 2; }
  static bool is_constant(const Node* n) { return n->kind == 1; }
  static std::uint8_t& marks(Node* n) { return n->marks; }
  static int kind(const Node* n) { return n->kind; }
  static int op(const Node* n) { return n->op; }
  static std::uint16_t block_count(Function& f) { return static_cast<std::uint16_t>(f.blocks.size()); }
  static std::uint16_t block_at(Function&, std::uint16_t pos) { return pos; }
  static Item* first_item(Function& f, std::uint16_t b) { return f.blocks[b].empty() ? nullptr : f.blocks[b][0]; }
  static Item* next_item(Item* i) { return i->next; }
  static Node* tree(Item* i) { return i->tree; }
  static std::uint16_t number(Item* i) { return i->number; }
  static Record* first_record(Node*) { return current_records; }
  static Record* next_record(Record* r) { return r->next; }
  static std::uint16_t record_statement(Record* r) { return r->statement; }
  static Node* record_tree(Record* r) { return r->tree; }
  static void start_operator_walk(Function& f) { ++f.operator_walks; }
  static inline Record* current_records = nullptr;
};

using Walk = compiler::TreeWalk<Node, Pass<true>>;

// x = (a + b) * (a + b) with the sum shared, over a + b's leaves a and b.
struct SharedSum : ::testing::Test {
  Function f;
  Node* a = f.add("a", 0);
  Node* b = f.add("b", 0);
  Node* two = f.add("2", 1);
  Node* sum = f.add("+", 2, a, b);
  Node* product = f.add("*", 2, sum, sum);
  Node* root = f.add("-", 2, product, two);
};

template <class W>
std::string walked(W& walk, Node* root) {
  std::string out;
  walk.begin(root);
  while (Node* n = walk.next()) out += n->name + " ";
  return out;
}

TEST_F(SharedSum, ASharedNodeComesOncePerWalk) {
  Walk operators;
  EXPECT_EQ(walked(operators, root), "+ * - ");
  EXPECT_EQ(walked(operators, root), "+ * - ") << "the marks are cleared when a walk ends";
  compiler::TreeWalk<Node, Pass<true>, compiler::WalkYield::Nodes> nodes;
  EXPECT_EQ(walked(nodes, root), "a b + * 2 - ");
  compiler::TreeWalk<Node, Pass<true>, compiler::WalkYield::NonConstants> nonconstants;
  EXPECT_EQ(walked(nonconstants, root), "a b + * - ");
  for (const Node& n : f.nodes) EXPECT_EQ(n.marks, 0);
}

TEST_F(SharedSum, AShallowWalkStopsAtTheNodesItIsGiven) {
  Walk walk;
  std::string out;
  walk.begin(root);
  while (Node* n = walk.next_shallow([&](Node* n) { return n == product; })) out += n->name + " ";
  EXPECT_EQ(out, "* - ");
}

TEST_F(SharedSum, LeavesComeOncePerOccurrence) {
  std::string out;
  compiler::for_each_leaf<Node, Pass<true>>(root, [](Node* n) { return n->kind == 0; }, [&](Node* n) {
    out += n->name;
    return 0u;
  });
  EXPECT_EQ(out, "abab");
}

TEST(TreeWalk, ADeepTreeDoesNotRecurse) {
  Function f;
  Node* n = f.add("x", 0);
  for (int i = 0; i < 50000; ++i) n = f.add("+", 2, n, f.add("1", 1));
  Walk walk;
  walk.begin(n);
  int count = 0;
  while (walk.next()) ++count;
  EXPECT_EQ(count, 50000);
}

TEST(StatementVisitor, ModesSkipsAndDestinations) {
  Function f;
  Node* x = f.add("x", 0);
  Node* c = f.add("1", 1);
  Node* sum = f.add("+", 2, x, c);
  Node* cell = f.add("[]", 2, f.add("p", 0));
  Record store{1, cell, nullptr};
  Pass<true>::current_records = &store;
  f.statement(0, sum);
  f.statement(1, f.add("L", 3));
  f.statement(1, f.add("J", 3, nullptr, nullptr, 3));
  struct Case {
    int mode;
    std::string nodes;
  } cases[] = {{0, "x p "}, {1, "+ [] "}, {2, "x 1 + p [] "}, {3, ""}, {4, "1 "}, {5, "J "}, {6, "L J "}, {7, "L "}, {8, "x + p [] "}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.mode);
    compiler::FlowVisitor<Pass<true>> v;
    v.mode = static_cast<std::uint16_t>(k.mode);
    std::string seen;
    int destinations = 0;
    v.node_callback = [&](auto& visitor) {
      seen += visitor.node->name + " ";
      return std::uint16_t{1};
    };
    v.destination = [&](auto&) { return static_cast<std::uint16_t>(++destinations, 0); };
    const std::uint16_t sum = compiler::walk_function<Pass<true>>(f, v);
    EXPECT_EQ(seen, k.nodes);
    EXPECT_EQ(sum, std::count(seen.begin(), seen.end(), ' '));
    EXPECT_EQ(destinations, 1);
  }
  compiler::FlowVisitor<Pass<true>> v;
  v.mode = 6;
  int ends = 0;
  v.block = [](auto& visitor) { return static_cast<std::uint16_t>(visitor.skip = visitor.block_position == 1, 0); };
  v.end_of_block = [&](auto&) { return static_cast<std::uint16_t>(++ends, 0); };
  EXPECT_EQ(compiler::walk_function<Pass<true>>(f, v), 0);
  EXPECT_EQ(ends, 1) << "a block its callback skips has no end";
  Pass<true>::current_records = nullptr;
}

// The first pass leaves inline assembly of operator 1 out of mode 9; the second does not.
TEST(StatementVisitor, ModeNineByPass) {
  Function f;
  f.statement(0, f.add("asm1", 4, nullptr, nullptr, 1));
  f.statement(0, f.add("asm2", 4, nullptr, nullptr, 2));
  auto visit = [&](auto pass) {
    using P = decltype(pass);
    compiler::FlowVisitor<P> v;
    v.mode = 9;
    std::string seen;
    v.node_callback = [&](auto& visitor) {
      seen += visitor.node->name + " ";
      return std::uint16_t{0};
    };
    compiler::walk_function<P>(f, v);
    return seen;
  };
  EXPECT_EQ(visit(Pass<true>{}), "asm2 ");
  EXPECT_EQ(visit(Pass<false>{}), "asm1 asm2 ");
}

TEST(StatementVisitor, ModeOneStartsEachOperatorWalk) {
  Function f;
  f.statement(0, f.add("+", 2, f.add("a", 0), f.add("b", 0)));
  f.statement(0, f.add("-", 2, f.add("a", 0), f.add("b", 0)));
  compiler::FlowVisitor<Pass<false>> v;
  v.mode = 1;
  compiler::walk_function<Pass<false>>(f, v);
  EXPECT_EQ(f.operator_walks, 2);
}

}  // namespace
