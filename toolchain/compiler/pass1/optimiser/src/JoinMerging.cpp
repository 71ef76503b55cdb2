// Merging at joins: statements that every predecessor of a join block ends with, equal in
// tree and assignment, run once at the start of the join instead.
#include <vector>

#include "Expressions.h"
#include "FlowFacts.h"
#include "Optimiser.h"
#include "Pass1.h"

namespace yelta {

namespace {

constexpr std::size_t kJoinLimit = 4005;

bool isControlItem(const TreeItem* t) { return t->tree && t->tree->node_class >= NC_Control; }

// The last statement of a block before `limit` (a trailing jump or scope node passed over),
// or null.
TreeItem* lastStatementBefore(BasicBlock& b, const TreeItem* limit) {
  TreeItem* last = nullptr;
  for (TreeItem* t = b.trees; t && t != limit; t = t->next) {
    if (!t->tree) continue;
    if (isControlItem(t)) {
      if (t->tree->node_class == NC_Control && t->tree->op != CC_Label) continue;
      if (t->tree->node_class == NC_Scope) continue;
    }
    last = t;
  }
  return last;
}

bool isJoin(Pass1& p, std::uint16_t block) {
  const BasicBlock& j = block_at(p, block);
  if (j.predecessors.size() < 2 || j.predecessors.size() >= kJoinLimit) return false;
  for (std::uint16_t pr : j.predecessors) {
    const BasicBlock& b = block_at(p, pr);
    if (pr == block || b.successor[0] != block || b.successor[1]) return false;
  }
  return true;
}

// Where statements moved into the join go: after its leading labels and scope nodes.
TreeItem** joinFront(BasicBlock& j) {
  TreeItem** link = &j.trees;
  while (*link && (*link)->tree && (*link)->tree->node_class >= NC_Control &&
         !((*link)->tree->node_class == NC_Control && (*link)->tree->op != CC_Label))
    link = &(*link)->next;
  return link;
}

unsigned mergeJoin(Pass1& p, std::uint16_t block, ExpressionKeyer& keyer) {
  BasicBlock& j = block_at(p, block);
  const std::vector<std::uint16_t> preds = j.predecessors;
  std::vector<TreeItem*> limits(preds.size(), nullptr);
  unsigned changes = 0;
  for (;;) {
    std::vector<TreeItem*> last(preds.size());
    for (std::size_t i = 0; i < preds.size(); ++i) {
      last[i] = lastStatementBefore(block_at(p, preds[i]), limits[i]);
      if (!last[i] || isControlItem(last[i])) return changes;
    }
    TreeItem* first = last[0];
    OperandNode* t = first->tree;
    if (t->node_class == NC_Operator && (t->op == OP_Call || t->op == OP_Argument)) return changes;
    if (t->uses > 1 || !tree_moves_whole(t)) return changes;
    for (std::size_t i = 1; i < preds.size(); ++i)
      if (!same_statement(keyer, first, last[i])) return changes;
    if (!same_statement(keyer, first, first)) return changes;
    TreeItem** front = joinFront(j);
    TreeItem* moved = insert_statement(p, block, j.trees ? j.trees : first, t, false);
    unlink_item(p, block, moved);
    moved->sequence = first->sequence;
    moved->next = *front;
    *front = moved;
    if (j.tail == front) j.tail = &moved->next;
    for (std::size_t i = 0; i < preds.size(); ++i) {
      limits[i] = last[i]->next;
      unlink_item(p, preds[i], last[i]);
    }
    ++changes;
  }
}

}  // namespace

unsigned merge_at_joins(Pass1& p) {
  if (has_inline_assembly(p)) return 0;
  OptimiserState& d = p.optimiser;
  d.keys.reset();
  ExpressionKeyer keyer(d.keys);
  unsigned changes = 0;
  for (std::uint16_t b : std::vector<std::uint16_t>(p.semantics.flow.layout))
    if (isJoin(p, b)) changes += mergeJoin(p, b, keyer);
  if (changes) {
    count_uses(p);
    d.changed = true;
  }
  return changes;
}

}  // namespace yelta
