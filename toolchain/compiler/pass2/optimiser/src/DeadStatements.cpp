#include "DeadStatements.h"

#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

#include "DataFlow.h"
#include "Options.h"
#include "Pass2.h"

namespace yorva {

namespace {

bool isPure(std::uint8_t op) {
  return (op >= 1 && op <= 20) || (op >= 23 && op <= 29) || (op >= 39 && op <= 67) || (op >= 69 && op <= 75) ||
         (op >= 77 && op <= 82);
}

bool isInPlaceOrCall(std::uint8_t op) {
  return op == TO_Add || op == TO_And || op == TO_Or || op == TO_ShiftLeft || op == TO_Subtract ||
         op == TO_UsesEverything || op == TO_Argument || op == TO_Call;
}

// "@" names but the reserved "@T0" to "@T3".
bool isRemovableName(const char* name) {
  if (!name || name[0] != '@') return false;
  if (name[1] != 'T') return true;
  char* end = nullptr;
  const long n = std::strtol(name + 2, &end, 10);
  return end == name + 2 || *end != '\0' || n > 3;
}

bool statementIsPure(OperandTreeNode* t) {
  ExpressionWalk walk;
  walk.begin(t);
  while (OperandTreeNode* n = walk.next())
    if (!isPure(n->op)) return false;
  return true;
}

bool treeIsVolatile(OperandTreeNode* t) {
  if (t->value->next && (t->value->next->flags & kVolatileBit)) return true;
  return any_tree_node(t, [](const OperandTreeNode* n) { return (n->value->flags & kVolatileBit) != 0; });
}

// Structural equality of two trees: the same operators over the same leaves. Each pair of
// nodes is compared once, so shared subtrees cost no more than their nodes.
bool sameTree(const OperandTreeNode* a, const OperandTreeNode* b) {
  using Pair = std::pair<const OperandTreeNode*, const OperandTreeNode*>;
  std::vector<Pair> stack{{a, b}};
  std::set<Pair> compared;
  while (!stack.empty()) {
    auto [x, y] = stack.back();
    stack.pop_back();
    if (x == y || !compared.insert({x, y}).second) continue;
    if (!x || !y || x->kind != y->kind || x->op != y->op) return false;
    if (x->kind == NK_Constant && x->value->constant != y->value->constant) return false;
    if (x->kind == NK_Name && (x->value->var != y->value->var || std::strcmp(x->value->name, y->value->name) != 0))
      return false;
    if (x->kind == NK_Operator) {
      stack.push_back({x->left, y->left});
      stack.push_back({x->right, y->right});
    }
  }
  return true;
}

const OperandTreeNode* operatorChild(const OperandTreeNode* n, std::uint8_t op, bool right) {
  if (!n || n->kind != NK_Operator) return nullptr;
  const OperandTreeNode* c = right ? n->right : n->left;
  return c && c->kind == NK_Operator && c->op == op ? c : nullptr;
}

bool isConstant(const OperandTreeNode* n) { return n && n->kind == NK_Constant; }

struct BlockSweep {
  Pass2& p;
  std::uint16_t block;
  std::vector<std::uint8_t> needed;
  bool od;

  // The aliased variables are the external ones.
  void markExternals() {
    for (std::uint16_t v : p.dataflow.external_vars) needed[v] = 1;
  }
  // Every variable that the tree reads. Shared subtrees are read here too, since the
  // statement that made them may be one that this sweep removes.
  void markTreeNeeded(OperandTreeNode* t) {
    if (t->kind == NK_Name) needed[t->value->var] = 1;
    ExpressionWalk walk;
    walk.begin(t);
    while (OperandTreeNode* n = walk.next()) {
      if (reads_memory(n)) markExternals();
      for (OperandTreeNode* c : {n->left, n->right})
        if (c && c->kind == NK_Name) needed[c->value->var] = 1;
    }
  }
  bool hasOwnRecord(const OperandTreeNode* t, const StatementItem* s) {
    for (const OperandValueRecord* r = t->value->next; r; r = r->next)
      if (belongs_to(r, s)) return true;
    return false;
  }
  bool deadVariable(const OperandValueRecord* r) {
    return r->value_kind != VK_Expression && r->var && !needed[r->var] && !(r->flags & kVolatileBit);
  }
  void dropInnerDestinations(OperandTreeNode* t, const StatementItem* s) {
    ExpressionWalk walk;
    walk.begin(t);
    while (OperandTreeNode* n = walk.next()) {
      if (n == t) continue;
      for (OperandValueRecord** at = &n->value->next; *at;) {
        OperandValueRecord* r = *at;
        if (belongs_to(r, s) && deadVariable(r) && (!od || r->name[0] == '@')) *at = r->next;
        else at = &r->next;
      }
    }
  }
  bool isBitFieldSelfStore(OperandTreeNode* t, const StatementItem* s) {
    const OperandValueRecord* only = nullptr;
    for (const OperandValueRecord* r = t->value->next; r; r = r->next) {
      if (!belongs_to(r, s)) continue;
      if (only) return false;
      only = r;
    }
    return only && only->value_kind == VK_Expression && is_masked_store_of(t, only->tree) && statementIsPure(t);
  }
  // Examines the root's own destinations; returns whether the statement goes.
  bool sweepRootDestinations(OperandTreeNode* t, const StatementItem* s, bool vol) {
    bool unlinked = false;
    for (OperandValueRecord** at = &t->value->next; *at;) {
      OperandValueRecord* r = *at;
      if (!belongs_to(r, s)) {
        at = &r->next;
        continue;
      }
      const bool stays = r->value_kind == VK_Expression || !r->var || needed[r->var] || (r->flags & kVolatileBit) || od ||
                         !isRemovableName(r->name) || vol;
      if (stays) {
        if (r->value_kind == VK_Expression) markTreeNeeded(r->tree);
        else if (r->var) needed[r->var] = 0;
        at = &r->next;
        continue;
      }
      *at = r->next;
      unlinked = true;
    }
    if (!unlinked) return false;
    if (!hasOwnRecord(t, s) && statementIsPure(t)) return true;
    return !hasOwnRecord(t, s) && t->value->stmt != s->number;
  }
  // Whether the statement goes.
  bool sweep(StatementItem* s) {
    OperandTreeNode* t = s->tree;
    if (!is_walkable(t)) return false;
    const bool vol = treeIsVolatile(t);
    if (!vol) {
      const bool no_effect = !hasOwnRecord(t, s) && statementIsPure(t) && !(t->kind == NK_Operator && isInPlaceOrCall(t->op));
      if (no_effect) return true;
      if (!od && isBitFieldSelfStore(t, s)) return true;
      dropInnerDestinations(t, s);
    }
    if (sweepRootDestinations(t, s, vol)) return true;
    if (t->value->stmt == s->number || t->kind == NK_Name) markTreeNeeded(t);
    if (t->kind == NK_Operator && t->op == TO_Call) markExternals();
    return false;
  }
  void run() {
    const std::uint8_t* out = p.dataflow.sets.row(compiler::FS_LiveOut, block);
    for (std::uint16_t v = 1; v < needed.size(); ++v) needed[v] = compiler::test_bit(out, v);
    std::vector<StatementItem*> items;
    for (StatementItem* s = block_statements(p, block); s; s = s->next) items.push_back(s);
    for (std::size_t i = items.size(); i-- > 0;) {
      if (!sweep(items[i])) continue;
      // Unlinked from the block: the previous statement (or the block) takes its successor.
      if (i == 0) set_block_statements(p, block, items[i]->next);
      else items[i - 1]->next = items[i]->next;
    }
  }
};

}  // namespace

bool is_masked_store_of(const OperandTreeNode* t, const OperandTreeNode* d) {
  // xor(ind A, and(xor(ind B, X), M2)) with X either and(ind C, M1), M1 = M2, or
  // shl(and(shr(ind C, K), M1), K2) with M2 = M1 << K2.
  if (!t || t->kind != NK_Operator || t->op != TO_Xor || !operatorChild(t, TO_Indirect, false)) return false;
  const OperandTreeNode* outer_and = operatorChild(t, TO_And, true);
  const OperandTreeNode* inner_xor = operatorChild(outer_and, TO_Xor, false);
  if (!inner_xor || !isConstant(outer_and->right) || !operatorChild(inner_xor, TO_Indirect, false)) return false;
  const std::uint64_t m2 = outer_and->right->value->constant;
  const OperandTreeNode* c = nullptr;
  if (const OperandTreeNode* a = operatorChild(inner_xor, TO_And, true)) {
    if (!isConstant(a->right) || a->right->value->constant != m2) return false;
    c = operatorChild(a, TO_Indirect, false);
  } else if (const OperandTreeNode* shl = operatorChild(inner_xor, TO_ShiftLeft, true)) {
    const OperandTreeNode* a = operatorChild(shl, TO_And, false);
    const OperandTreeNode* shr = operatorChild(a, TO_ShiftRight, false);
    if (!shr || !isConstant(a->right) || !isConstant(shl->right) || shl->right->value->constant >= 32) return false;
    if (((a->right->value->constant << shl->right->value->constant) & 0xFFFFFFFF) != (m2 & 0xFFFFFFFF)) return false;
    c = operatorChild(shr, TO_Indirect, false);
  }
  return c && sameTree(c, d);
}

void remove_dead_statements(Pass2& p) {
  recount_uses(p);
  for (std::uint16_t b : p.dataflow.graph.order) {
    BlockSweep sweep{p, b, std::vector<std::uint8_t>(p.dataflow.nvars), option_given(p, O_Od)};
    sweep.run();
  }
  recount_uses(p);
}

}  // namespace yorva
