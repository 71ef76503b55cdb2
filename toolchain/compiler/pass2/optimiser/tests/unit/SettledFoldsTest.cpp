// The folds of the identity walk remember which subtrees hold nothing to fold, so that a
// long chain is walked once; what they remember must never hide a fold that fold_tree
// would make.
#include <gtest/gtest.h>

#include "Operations.h"
#include "Pass2.h"
#include "Tables.h"
#include "TreeEdits.h"

namespace {

using namespace yorva;

class SettledFoldsTest : public ::testing::Test {
 protected:
  void SetUp() override { start_arenas(p); }

  OperandTreeNode* constant(std::uint64_t value) {
    OperandTreeNode* n = new_tree_node(p, NK_Constant);
    make_constant(n, value, OC_SignedWord);
    return n;
  }
  OperandTreeNode* name(const char* text) {
    OperandTreeNode* n = new_tree_node(p, NK_Name);
    n->value->name = text;
    n->value->var = 1;
    n->value->flags = OC_SignedWord;
    n->value->width = 2;
    return n;
  }
  OperandTreeNode* op(std::uint8_t code, OperandTreeNode* l, OperandTreeNode* r = nullptr) {
    OperandTreeNode* n = new_tree_node(p, NK_Operator);
    n->op = code;
    n->left = l;
    n->right = r;
    n->value->flags = OC_SignedWord;
    n->value->width = 2;
    return n;
  }

  Pass2 p;
};

TEST_F(SettledFoldsTest, ANodeSettledAfterItsLeftSlotChangedStillFoldsAfterItsRight) {
  SettledFolds folds;
  OperandTreeNode* top = op(TO_Subtract, op(TO_Negate, name("x")), op(TO_Negate, name("y")));
  folds.fold(p, top);
  ASSERT_EQ(top->kind, NK_Operator);
  top->left = constant(5);  // the replacements of a walk at `top`, one slot at a time
  folds.fold(p, top);
  ASSERT_EQ(top->kind, NK_Operator);
  top->right = constant(3);
  folds.fold(p, top);
  ASSERT_EQ(top->kind, NK_Constant);
  EXPECT_EQ(top->value->constant, 2u);
}

TEST_F(SettledFoldsTest, ForgettingLetsANodeChangedInPlaceFold) {
  SettledFolds folds;
  OperandTreeNode* inner = op(TO_Negate, name("x"));
  OperandTreeNode* top = op(TO_Add, inner, name("y"));
  folds.fold(p, top);
  inner->left = constant(4);  // a rewrite in place below a settled node
  folds.forget();
  folds.fold(p, top);
  ASSERT_EQ(inner->kind, NK_Constant);
  EXPECT_EQ(static_cast<std::uint16_t>(inner->value->constant), 0xFFFCu);
  EXPECT_EQ(top->kind, NK_Operator);
}

TEST_F(SettledFoldsTest, FoldsWhatFoldTreeFoldsAndLeavesNoMarks) {
  // A constant sum below a settled chain's top, and a node shared by two parents.
  OperandTreeNode* shared = op(TO_Add, constant(1), constant(2));
  OperandTreeNode* chain = name("p");
  for (int k = 0; k < 20; ++k) chain = op(TO_Indirect, chain);
  OperandTreeNode* top = op(TO_Add, op(TO_Add, chain, shared), op(TO_Negate, shared));
  SettledFolds folds;
  folds.fold(p, top);
  ASSERT_EQ(shared->kind, NK_Constant);
  EXPECT_EQ(shared->value->constant, 3u);
  EXPECT_EQ(top->right->kind, NK_Constant);
  folds.forget();
  for (OperandTreeNode* n = chain; n->kind == NK_Operator; n = n->left) EXPECT_EQ(n->marks, 0) << "a mark left behind";
  EXPECT_EQ(top->marks, 0);
}

}  // namespace
