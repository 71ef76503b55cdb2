// Merging at joins: statements that every predecessor of a join block ends with, equal in
// tree and destinations, run once at the start of the join instead. Only whole statements
// of the predecessors themselves move: no node of them is read by another statement, no
// call (nor its arguments), no store through memory and no volatile access.
#include <vector>

#include "Expressions.h"
#include "OptimiserSteps.h"
#include "Pass2.h"
#include "TreeEdits.h"

namespace yorva {

namespace {

constexpr std::size_t kJoinLimit = 1023;

bool isJoin(const compiler::BlockGraph& g, std::uint16_t b) {
  const std::vector<std::uint16_t>& preds = g.predecessors[b];
  if (preds.size() < 2 || preds.size() >= kJoinLimit) return false;
  for (std::uint16_t pr : preds)
    if (pr == b || g.successors[pr].size() != 1 || g.successors[pr][0] != b) return false;
  return true;
}

// The last statement of the block, past its closing jump; null when none or when it is
// another control statement.
StatementItem* trailingStatement(Pass2& p, std::uint16_t block) {
  StatementItem* last = nullptr;
  for (StatementItem* s = block_statements(p, block); s; s = s->next)
    if (s->tree && !(s->tree->kind == NK_Control && s->tree->op == CO_Jump)) last = s;
  return last && is_walkable(last->tree) ? last : nullptr;
}

unsigned mergeJoin(Pass2& p, std::uint16_t block, ExpressionKeyer& keyer) {
  const std::vector<std::uint16_t> preds = p.dataflow.graph.predecessors[block];
  unsigned moved = 0;
  for (;;) {
    std::vector<StatementItem*> last(preds.size());
    std::uint16_t key = 0;
    for (std::size_t i = 0; i < preds.size(); ++i) {
      last[i] = trailingStatement(p, preds[i]);
      const std::uint16_t k = last[i] ? movable_statement_key(keyer, last[i]) : 0;
      if (!k || (i && k != key)) return moved;
      key = k;
    }
    for (std::size_t i = 0; i < preds.size(); ++i) unlink_statement(p, preds[i], last[i]);
    insert_at_front(p, block, last[0]);
    ++moved;
  }
}

}  // namespace

void merge_join_statements(Pass2& p) {
  move_statements_per_block(p, false, [&](std::uint16_t b, ExpressionKeyer& keyer) {
    return isJoin(p.dataflow.graph, b) ? mergeJoin(p, b, keyer) : 0u;
  });
}

}  // namespace yorva
