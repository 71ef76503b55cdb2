// Hoisting at two-way branches: statements that both arms of a branch begin with, equal in
// tree and destinations, run once before the branch's compare. A statement that assigns
// what the compare reads stays.
#include <vector>

#include "Expressions.h"
#include "OptimiserSteps.h"
#include "Pass2.h"
#include "TreeEdits.h"

namespace yorva {

namespace {

// The first statement of an arm past its labels; null when it is a control statement.
StatementItem* leadingStatement(Pass2& p, std::uint16_t block) {
  for (StatementItem* s = block_statements(p, block); s; s = s->next) {
    if (!s->tree || is_label(s->tree)) continue;
    return is_walkable(s->tree) ? s : nullptr;
  }
  return nullptr;
}

// Where a hoisted statement goes: before the compare of the block's branch, else before
// the branch itself.
StatementItem* branchStart(Pass2& p, std::uint16_t block) {
  StatementItem* compare = nullptr;
  for (StatementItem* s = block_statements(p, block); s; s = s->next) {
    if (!s->tree) continue;
    if (s->tree->kind == NK_Control && s->tree->op == CO_ConditionalJump) return compare ? compare : s;
    compare = s->tree->kind == NK_Operator && s->tree->op == TO_Compare ? s : nullptr;
  }
  return nullptr;
}

bool readsVariable(OperandTreeNode* tree, std::uint16_t v) {
  bool found = false;
  compiler::for_each_leaf<OperandTreeNode, TreeNodeAccess>(
      tree, [](OperandTreeNode* n) { return n->kind == NK_Name; },
      [&](OperandTreeNode* n) {
        found = found || n->value->var == v;
        return 0u;
      });
  return found;
}

// The statement assigns something that the branch's statements read or assign.
bool conflicts(StatementItem* from, StatementItem* s) {
  for (StatementItem* b = from; b; b = b->next) {
    if (!is_walkable(b->tree)) continue;
    for (const OperandValueRecord* r = s->tree->value->next; r; r = r->next) {
      if (!belongs_to(r, s)) continue;
      if (readsVariable(b->tree, r->var)) return true;
      for (const OperandValueRecord* d = b->tree->value->next; d; d = d->next)
        if (belongs_to(d, b)) return true;
    }
  }
  return false;
}

void insertBefore(Pass2& p, std::uint16_t block, StatementItem* at, StatementItem* s) {
  StatementItem* previous = nullptr;
  for (StatementItem* i = block_statements(p, block); i && i != at; i = i->next) previous = i;
  s->next = at;
  if (previous) previous->next = s;
  else set_block_statements(p, block, s);
}

unsigned hoistAt(Pass2& p, std::uint16_t b, ExpressionKeyer& keyer) {
  const compiler::BlockGraph& g = p.dataflow.graph;
  const std::vector<std::uint16_t>& succs = g.successors[b];
  if (succs.size() != 2 || succs[0] == succs[1] || succs[0] == b || succs[1] == b) return 0;
  for (std::uint16_t s : succs)
    if (g.predecessors[s].size() != 1) return 0;
  unsigned moved = 0;
  for (;;) {
    StatementItem* at = branchStart(p, b);
    StatementItem* one = leadingStatement(p, succs[0]);
    StatementItem* two = leadingStatement(p, succs[1]);
    if (!at || !one || !two) return moved;
    const std::uint16_t k = movable_statement_key(keyer, one);
    if (!k || k != movable_statement_key(keyer, two) || conflicts(at, one)) return moved;
    unlink_statement(p, succs[0], one);
    unlink_statement(p, succs[1], two);
    insertBefore(p, b, at, one);
    ++moved;
  }
}

}  // namespace

void hoist_forks(Pass2& p) {
  move_statements_per_block(p, true, [&](std::uint16_t b, ExpressionKeyer& keyer) { return hoistAt(p, b, keyer); });
}

}  // namespace yorva
