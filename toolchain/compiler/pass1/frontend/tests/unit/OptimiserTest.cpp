// The optimiser's facts and passes on functions the pass compiled: use counts, live
// variables and reaching definitions per block, the walks over shared nodes, and the
// scope nodes of a block that nothing reaches.
#include <algorithm>
#include <cstring>

#include "FlowFacts.h"
#include "Identifiers.h"
#include "Optimiser.h"
#include "Pass1.h"
#include "Pools.h"
#include "SubtreeFacts.h"
#include "YeltaFixture.h"

namespace yelta_test {
namespace {

using compiler::test_bit;

class OptimiserTest : public YeltaTest {
 protected:
  // Compiles f (under /Od its blocks stay as built) and recomputes the facts.
  yelta::Pass1& compile(const std::string& body, const std::vector<std::string>& options = {"/Od"}) {
    write("f.c", "int a, b, x, y, z, *p;\nint g(void);\nvoid f(void)\n{\n" + body + "\n}\n");
    std::vector<std::string> args{"/T", "M610"};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back("f.c");
    const RunResult r = run(args);
    EXPECT_LE(r.status, 1) << r.console;
    yelta::refresh_flow_facts(*pass_);
    return *pass_;
  }
  // Compiles a whole source at the default options (the trees stay after the code).
  yelta::Pass1& compileSource(const std::string& source) {
    write("g.c", source);
    const RunResult r = run({"/T", "M610", "g.c"});
    EXPECT_LE(r.status, 1) << r.console;
    // The function's end handed its items back: new ones must go past its trees.
    for (int kind : {yelta::PK_OperandNodes, yelta::PK_ValueRecords, yelta::PK_CacheEntries, yelta::PK_TreeItems})
      pass_->pools.pools.set_pool_count(kind, 30000);
    return *pass_;
  }
  // The statement of the last function whose tree has the operator.
  yelta::TreeItem* statementWith(std::uint8_t op) {
    yelta::TreeItem* found = nullptr;
    for (std::uint16_t b : pass_->semantics.flow.layout)
      for (yelta::TreeItem* t = yelta::block_at(*pass_, b).trees; t; t = t->next)
        if (t->tree && t->tree->node_class == yelta::NC_Operator && t->tree->op == op) found = t;
    EXPECT_NE(found, nullptr) << "no statement of operator " << int(op);
    return found;
  }
  // The byte operand widened to int again, as the semantic actions leave it.
  yelta::OperandNode* widened(yelta::OperandNode* byte) {
    yelta::OperandNode* w = yelta::new_operator_node(*pass_, 41, byte, nullptr);
    w->value->flags = (w->value->flags & ~yelta::VF_BaseMask) | yelta::BT_Int;
    w->value->size = 2;
    return w;
  }
  std::uint16_t variable(const char* name) {
    const std::uint16_t n = pass_->pools.pools.pool_count(yelta::PK_Variables);
    for (std::uint16_t i = 1; i <= n; ++i)
      if (std::strcmp(yelta::variable_entry(*pass_, i)->name, name) == 0) return i;
    ADD_FAILURE() << name << " is no variable of the function";
    return 0;
  }
  bool in(compiler::FlowSet set, std::size_t position, std::size_t bit) {
    return test_bit(pass_->optimiser.sets.row(set, pass_->semantics.flow.layout.at(position)), bit);
  }
  std::size_t blocks() const { return pass_->semantics.flow.layout.size(); }
};

TEST(SingleBitIndex, OnlyOneBitGivesItsIndex) {
  const std::pair<std::uint32_t, int> cases[] = {{0, -1}, {6, -1}, {1, 0}, {8, 3}, {0x80000000u, 31}, {0xFFFFFFFFu, -1}};
  for (auto [word, index] : cases) EXPECT_EQ(yelta::single_bit_index(word), index) << word;
}

// The block after the if reads t before it assigns it: t is live at its entry and at the
// end of every block before it, and not after its last read.
TEST_F(OptimiserTest, AReadBeforeAnAssignmentMakesTheVariableLiveAtEntry) {
  compile("int t;\nt = a;\nif (b) x = 1;\nx = t; t = 2; y = t;");
  const std::uint16_t t = variable("t");
  ASSERT_GE(blocks(), 3u);
  const std::size_t join = blocks() - 2;  // the exit block follows
  EXPECT_TRUE(in(compiler::FS_LiveUse, join, t));
  EXPECT_FALSE(in(compiler::FS_LiveDef, join, t));
  EXPECT_TRUE(in(compiler::FS_LiveIn, join, t));
  EXPECT_TRUE(in(compiler::FS_LiveOut, 0, t));
  EXPECT_FALSE(in(compiler::FS_LiveIn, 0, t));
  EXPECT_FALSE(in(compiler::FS_LiveOut, join, t));
}

// A store through a pointer brings in the outside values of the escaping variables (the
// entry definitions) with or without /Oa (which /Od implies); the plain stores before it
// still reach.
TEST_F(OptimiserTest, AStoreThroughAPointerAddsTheEntryDefinitionsOfEscapingVariables) {
  for (const std::vector<std::string>& options : {std::vector<std::string>{}, {"/Od"}}) {
    SCOPED_TRACE(options.empty() ? "default" : "/Od");
    compile("int t;\nx = 1; t = a; *p = 3;\nif (b) y = t;", options);
    yelta::OptimiserState& d = pass_->optimiser;
    const std::uint16_t x = variable("x"), t = variable("t");
    EXPECT_TRUE(in(compiler::FS_DefGen, 0, x));
    EXPECT_FALSE(in(compiler::FS_DefGen, 0, t));
    // Definitions 1 and 2 (x = 1, t = a) reach the if's body along with x's outside value.
    EXPECT_TRUE(in(compiler::FS_DefIn, 1, d.nvars + 1));
    EXPECT_TRUE(in(compiler::FS_DefIn, 1, d.nvars + 2));
    EXPECT_TRUE(in(compiler::FS_DefIn, 1, x));
    EXPECT_EQ(d.definition_vars.at(1), x);
    EXPECT_EQ(d.definition_vars.at(3), 0);
  }
}

// One node serves two statements and is used twice by a third: it counts one use per
// parent; a marking walk of the third tree yields it once, a leaf walk yields its leaves
// once per occurrence.
TEST_F(OptimiserTest, SharedNodesCountEveryParentAndWalksYieldThemOnce) {
  yelta::Pass1& p = compile("x = a + b; y = a + b; z = (a + b) * (a + b);");
  yelta::count_uses(p);
  yelta::TreeItem* first = yelta::block_at(p, p.semantics.flow.layout.at(0)).trees;
  while (first && first->tree->node_class != yelta::NC_Operator) first = first->next;
  ASSERT_NE(first, nullptr);
  yelta::OperandNode* sum = first->tree;
  EXPECT_EQ(sum->op, yelta::OP_Add);
  EXPECT_EQ(sum->uses, 4);
  yelta::StatementVisitor v;
  unsigned sums = 0, leaves = 0;
  v.mode = 1;
  v.node_callback = [&](yelta::StatementVisitor& visit) -> std::uint16_t {
    sums += visit.node == sum;
    return 1;
  };
  yelta::walk_function(p, v);
  EXPECT_EQ(sums, 3u);  // once in each statement's walk
  v.mode = 0;
  v.node_callback = [&](yelta::StatementVisitor&) -> std::uint16_t { return ++leaves, 1; };
  yelta::walk_function(p, v);
  EXPECT_EQ(leaves, 8u);  // a and b twice in the first two trees, four times in the third
}

// Each statement reads the one before through its shared nodes: a subtree's facts cover
// what lies below it once (the variables its leaves read, the statements of its records,
// whether it calls), whatever shares it.
TEST_F(OptimiserTest, SubtreeFactsCoverWhatIsBelowASharedNodeOnce) {
  yelta::Pass1& p = compile("int s, t;\ns = a + b;\nt = s * a;\nx = t - b;\ny = g();", {"/Od"});
  std::vector<yelta::TreeItem*> chain;
  for (const char* name : {"s", "t", "x"})
    for (yelta::TreeItem* t = yelta::block_at(p, p.semantics.flow.layout.at(0)).trees; t; t = t->next)
      if (t->tree && t->tree->value->next && std::strcmp(t->tree->value->next->name, name) == 0) chain.push_back(t);
  ASSERT_EQ(chain.size(), 3u);
  ASSERT_EQ(chain[2]->tree->left, chain[1]->tree);  // t - b reads t's node
  ASSERT_EQ(chain[1]->tree->left, chain[0]->tree);
  yelta::SubtreeReads reads;
  yelta::SubtreeRecordTable records;
  std::vector<std::uint16_t> ab{variable("a"), variable("b")};
  std::sort(ab.begin(), ab.end());
  EXPECT_EQ(reads.of(chain[2]->tree), ab);  // a read twice, b twice: each once
  EXPECT_EQ(reads.of(chain[0]->tree), ab);
  const yelta::SubtreeRecords& all = records.of(chain[2]->tree);
  EXPECT_EQ(all.first, chain[0]->sequence);
  EXPECT_EQ(all.last, chain[2]->sequence);
  EXPECT_FALSE(all.calls);
  EXPECT_TRUE(records.of(statementWith(yelta::OP_Call)->tree).calls);
  EXPECT_TRUE(records.holds_nothing_of(chain[0]->tree, chain[2]->sequence));
  EXPECT_FALSE(records.holds_nothing_of(chain[2]->tree, chain[0]->sequence));
  EXPECT_FALSE(records.holds_nothing_of(statementWith(yelta::OP_Call)->tree, 0));
}

// A block that nothing reaches is emptied; its scope nodes move to the block it led to.
TEST_F(OptimiserTest, AnUnreachableBlockHandsItsScopeNodesOn) {
  yelta::Pass1& p = compile("goto end;\nx = 1;\nend: y = 2;");
  yelta::FlowState& f = p.semantics.flow;
  std::uint16_t dead = 0;
  for (std::uint16_t b : f.layout)
    if (yelta::block_at(p, b).predecessors.empty() && b != f.layout.front() && yelta::block_at(p, b).trees) dead = b;
  ASSERT_NE(dead, 0);
  const std::uint16_t next = yelta::block_at(p, dead).successor[0];
  ASSERT_NE(next, 0);
  yelta::TreeItem* item = static_cast<yelta::TreeItem*>(yelta::pool_new(p, yelta::PK_TreeItems));
  item->tree = yelta::new_operand_node(p);
  item->tree->node_class = yelta::NC_Scope;
  item->next = yelta::block_at(p, dead).trees;
  yelta::block_at(p, dead).trees = item;
  EXPECT_GT(yelta::remove_unreachable_blocks(p), 0u);
  EXPECT_EQ(yelta::block_at(p, dead).trees, nullptr);
  EXPECT_TRUE(yelta::block_at(p, dead).predecessors.empty());
  EXPECT_EQ(yelta::block_at(p, dead).successor[0], 0);
  yelta::TreeItem* last = yelta::block_at(p, next).trees;
  while (last && last->next) last = last->next;
  EXPECT_EQ(last, item);
  const auto& preds = yelta::block_at(p, next).predecessors;
  EXPECT_EQ(std::count(preds.begin(), preds.end(), dead), 0);
}

// The code's rewrite compares two bytes widened alike as bytes; a compare-and-branch only
// in the statement that its jump follows.
TEST_F(OptimiserTest, ACompareAndBranchNarrowsOnlyBeforeItsJump) {
  for (const bool jump : {true, false}) {
    SCOPED_TRACE(jump ? "jump follows" : "no jump");
    yelta::Pass1& p = compileSource("char c1, c2;\nint x;\nvoid f(void) { if (c1 == c2) x = 1; }\n");
    // The branch jumps past the body when the two differ.
    yelta::TreeItem* compare = statementWith(yelta::OP_BranchFirst + 5);
    ASSERT_NE(compare, nullptr);
    yelta::OperandNode* n = compare->tree;
    ASSERT_EQ(n->left->node_class, yelta::NC_Variable);
    n->left = widened(n->left);
    n->right = widened(n->right);
    if (!jump) compare->next = nullptr;
    yelta::rewrite_for_code_generation(p);
    EXPECT_EQ(n->left->node_class, jump ? yelta::NC_Variable : yelta::NC_Operator);
    EXPECT_EQ(n->right->node_class, jump ? yelta::NC_Variable : yelta::NC_Operator);
  }
}

// A relation's bit stored into a char variable: the code's rewrite converts for the stores
// that take a char, all of them or only the first; other mixes stay.
TEST_F(OptimiserTest, ABitStoredIntoACharIsConvertedFirst) {
  struct Case {
    const char* what;
    std::uint8_t before, after;  // base types of records around c's, 0 for none
    bool converted;
    std::size_t moved;
  };
  const Case cases[] = {
      {"the only store", 0, 0, true, 1},
      {"two char stores", 0, yelta::BT_UnsignedChar, true, 2},
      {"the first store only", 0, yelta::BT_Bit, true, 1},
      {"a bit store first", yelta::BT_Bit, 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    yelta::Pass1& p = compileSource("unsigned char c;\nint a, b;\nvoid f(void) { c = a < b; }\n");
    yelta::TreeItem* store = statementWith(64);
    ASSERT_NE(store, nullptr);
    // The relation itself carries the store, as a rewrite may leave it.
    yelta::OperandNode* relation = store->tree->left;
    ASSERT_EQ(relation->op, yelta::OP_Less);
    yelta::ValueRecord* toC = store->tree->value->next;
    ASSERT_NE(toC, nullptr);
    store->tree->value->next = nullptr;
    store->tree = relation;
    const auto record = [&](std::uint8_t base, yelta::ValueRecord* next) {
      yelta::ValueRecord* v = yelta::copy_value_record(p, *toC);
      v->flags = (v->flags & ~yelta::VF_BaseMask) | base;
      v->next = next;
      return v;
    };
    toC->next = c.after ? record(c.after, nullptr) : nullptr;
    relation->value->next = c.before ? record(c.before, toC) : toC;
    yelta::rewrite_for_code_generation(p);
    if (!c.converted) {
      EXPECT_EQ(store->tree, relation);
      continue;
    }
    ASSERT_EQ(store->tree->op, 64);
    EXPECT_EQ(store->tree->left, relation);
    EXPECT_EQ(store->tree->value->size, 1);
    std::size_t moved = 0;
    for (yelta::ValueRecord* v = store->tree->value->next; v; v = v->next) ++moved;
    EXPECT_EQ(moved, c.moved);
    EXPECT_EQ(store->tree->value->next, toC);
    EXPECT_EQ(relation->value->next == nullptr, c.moved == (c.after ? 2u : 1u));
  }
}

}  // namespace
}  // namespace yelta_test
