// Merging at joins: statements that every predecessor of a join block ends with, equal in
// tree and assignment, run once at the start of the join instead (cross-jumping); and a
// statement that every predecessor computes further back, when nothing after it on the
// way to the join reads or changes what it assigns or changes what it reads, moves into the
// join too (sinking). A predecessor's statements run on back through blocks that only lead
// to it. Calls, argument statements and volatile accesses never move and stop a statement
// from moving past them.
#include <algorithm>
#include <cstdint>
#include <unordered_map>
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

// A new item at the front of the join with the statement `like` holds (its tree moves).
void placeAtFront(Pass1& p, BasicBlock& j, const TreeItem& like) {
  TreeItem* moved = compiler::pool_new_as<TreeItem>(p.pools.pools, PK_TreeItems);
  *moved = like;
  moved->new_line = 0;
  TreeItem** front = joinFront(j);
  moved->next = *front;
  *front = moved;
  if (j.tail == front) j.tail = &moved->next;
}

bool isCallRoot(const OperandNode* t) { return t->node_class == NC_Operator && (t->op == OP_Call || t->op == OP_Argument); }

unsigned crossJump(Pass1& p, std::uint16_t block, ExpressionKeyer& keyer) {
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
    if (isCallRoot(t)) return changes;
    if (t->uses > 1 || !tree_moves_whole(t)) return changes;
    for (std::size_t i = 1; i < preds.size(); ++i)
      if (!same_statement(keyer, first, last[i])) return changes;
    if (!same_statement(keyer, first, first)) return changes;
    placeAtFront(p, j, *first);
    for (std::size_t i = 0; i < preds.size(); ++i) {
      limits[i] = last[i]->next;
      unlink_item(p, preds[i], last[i]);
    }
    ++changes;
  }
}

struct Placed {
  TreeItem* item;
  std::uint16_t block;
};

struct Sinking {
  Pass1& p;
  ExpressionKeyer& keyer;
  const std::uint8_t* escaping;
  std::uint16_t nvars;
  std::unordered_map<const TreeItem*, StatementEffects> known{};

  const StatementEffects& effects(TreeItem* t) {
    auto it = known.find(t);
    if (it == known.end()) it = known.emplace(t, statement_effects(t)).first;
    return it->second;
  }
  // The predecessor's statements in order, from the first block that only leads to it.
  std::vector<Placed> chainOf(std::uint16_t pred, std::uint16_t join) {
    std::vector<std::uint16_t> blocks{pred};
    for (std::uint16_t b = pred;;) {
      const BasicBlock& x = block_at(p, b);
      if (x.predecessors.size() != 1) break;
      const std::uint16_t q = x.predecessors[0];
      const BasicBlock& before = block_at(p, q);
      if (q == join || before.successor[0] != b || before.successor[1] || dispatches_jump_table(p, q) ||
          std::find(blocks.begin(), blocks.end(), q) != blocks.end())
        break;
      blocks.insert(blocks.begin(), b = q);
    }
    std::vector<Placed> out;
    for (std::uint16_t b : blocks)
      for (TreeItem* t = block_at(p, b).trees; t; t = t->next)
        if (t->tree && !isControlItem(t)) out.push_back({t, b});
    return out;
  }
  // Every statement after `at` in the chain lets the statement at `at` move past it.
  bool reachesJoin(TreeItem* s, std::uint16_t variable, const std::vector<Placed>& chain, std::size_t at) {
    const StatementEffects& moved = effects(s);
    for (std::size_t k = at + 1; k < chain.size(); ++k)
      if (!statements_commute(moved, variable, effects(chain[k].item), escaping, nvars)) return false;
    return true;
  }
  // The last statement of the chain equal to `s` that can reach the join, by index.
  std::size_t findEqual(TreeItem* s, std::uint16_t variable, const std::vector<Placed>& chain) {
    for (std::size_t k = chain.size(); k-- > 0;)
      if (same_statement(keyer, s, chain[k].item)) return reachesJoin(s, variable, chain, k) ? k : SIZE_MAX;
    return SIZE_MAX;
  }
  unsigned sink(std::uint16_t block) {
    BasicBlock& j = block_at(p, block);
    std::vector<std::vector<Placed>> chains;
    for (std::uint16_t pr : j.predecessors) chains.push_back(chainOf(pr, block));
    unsigned changes = 0;
    for (std::size_t i = chains[0].size(); i-- > 0;) {
      TreeItem* s = chains[0][i].item;
      const ValueRecord* r = movable_assignment(s, effects(s));
      if (!r || !same_statement(keyer, s, s) || !reachesJoin(s, r->variable, chains[0], i)) continue;
      std::vector<std::size_t> found{i};
      for (std::size_t c = 1; c < chains.size() && found.size() == c; ++c)
        if (const std::size_t k = findEqual(s, r->variable, chains[c]); k != SIZE_MAX) found.push_back(k);
      if (found.size() != chains.size()) continue;
      placeAtFront(p, j, *s);
      for (std::size_t c = 0; c < chains.size(); ++c) {
        unlink_item(p, chains[c][found[c]].block, chains[c][found[c]].item);
        chains[c].erase(chains[c].begin() + static_cast<std::ptrdiff_t>(found[c]));
      }
      ++changes;
    }
    return changes;
  }
};

}  // namespace

unsigned merge_at_joins(Pass1& p) {
  if (has_inline_assembly(p)) return 0;
  OptimiserState& d = p.optimiser;
  d.keys.reset();
  ExpressionKeyer keyer(d.keys);
  mark_escaping_variables(p);
  Sinking sinking{p, keyer, d.sets.row(compiler::FS_Escaping, 0), d.nvars};
  unsigned changes = 0;
  for (std::uint16_t b : std::vector<std::uint16_t>(p.semantics.flow.layout)) {
    if (!isJoin(p, b)) continue;
    changes += crossJump(p, b, keyer);
    changes += sinking.sink(b);
  }
  if (changes) {
    count_uses(p);
    d.changed = true;
  }
  return changes;
}

}  // namespace yelta
