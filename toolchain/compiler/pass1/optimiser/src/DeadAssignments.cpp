// Dead assignments: a backward scan of every block keeps one byte per variable, nonzero
// while the variable's value may still be read; a plain assignment to a variable that is
// not live there is removed, and a statement left computing nothing needed goes with it.
// Under /Od only assignments to compiler temporaries are removed.
#include <cassert>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "FlowFacts.h"
#include "Optimiser.h"
#include "IrInstructions.h"
#include "Options.h"
#include "Pass1.h"
#include "SubtreeFacts.h"

namespace yelta {

namespace {

constexpr std::uint32_t kAssignmentRemoved = 1u << 24;

bool isMovable(std::uint8_t op) { return (op >= 1 && op <= 21) || (op >= 24 && op <= 30) || op == 39 || op >= 41; }

bool isVolatileRecord(const ValueRecord* r) { return r && (r->flags & VF_Volatile); }

// The records of one statement on one node.
template <class Visit>
void forEachOwnRecord(OperandNode* n, std::uint16_t statement, Visit visit) {
  for (ValueRecord* r = n->value->next; r; r = r->next)
    if (r->statement == statement) visit(r);
}

bool hasRecords(const OperandNode* n) { return n->value && n->value->next; }
bool hasOwnRecords(const OperandNode* n, std::uint16_t statement) {
  for (const ValueRecord* r = n->value->next; r; r = r->next)
    if (r->statement == statement) return true;
  return false;
}

// Whether the statement's only record assigns a compiler temporary.
bool onlyTemporary(const OperandNode* t) {
  const ValueRecord* r = t->value->next;
  return r && !r->next && r->kind == VK_Variable && is_temporary_name(r->name);
}

// A node other than a constant that is volatile or assigns a volatile destination.
bool isVolatileNode(const OperandNode* n) {
  if (n->node_class == NC_Constant) return false;
  if (n->value->flags & VF_Volatile) return true;
  for (const ValueRecord* r = n->value->next; r; r = r->next)
    if (isVolatileRecord(r)) return true;
  return false;
}

// What the scan needs of a subtree besides its reads and records. The trees keep their
// shape through the scan, and records only go (volatile ones never), so the facts stay
// true, the statement range of the records covering those that are left.
struct TreeSummary {
  bool indirectStore = false;   // it stores through a pointer or into a bit field
  bool volatileNode = false;
  bool fixedOperator = false;   // an operator that is neither movable nor a store through a pointer
};

class TreeSummaries {
 public:
  const TreeSummary& of(OperandNode* root) {
    return subtree_fact(summaries_, root, [this](const OperandNode* n, const TreeSummary* l, const TreeSummary* r) {
      return summarise(n, l, r);
    });
  }
  SubtreeReads reads;
  SubtreeRecordTable records;
  // Operator nodes whose operands all have one use or none, as have all nodes below them.
  std::unordered_set<const OperandNode*> settled;

 private:
  TreeSummary summarise(const OperandNode* n, const TreeSummary* l, const TreeSummary* r) {
    TreeSummary s;
    const bool isOperator = n->node_class == NC_Operator;
    s.indirectStore = is_indirect_store(n);
    s.volatileNode = isVolatileNode(n);
    s.fixedOperator = isOperator && !isMovable(n->op) && !s.indirectStore;
    for (const TreeSummary* o : {l, r}) {
      if (!o) continue;
      s.indirectStore = s.indirectStore || o->indirectStore;
      s.volatileNode = s.volatileNode || o->volatileNode;
      s.fixedOperator = s.fixedOperator || o->fixedOperator;
    }
    return s;
  }

  std::unordered_map<const OperandNode*, TreeSummary> summaries_;
};

// The walk of every node, for the one tree whose own summary cannot answer: an address
// whose operand is volatile, which the address does not read.
bool volatileBesideAddressOperand(OperandNode* t) {
  bool found = false;
  NodeWalk walk;
  walk.begin(t);
  const OperandNode* addressOperand = t->node_class == NC_Operator && t->op == OP_Address ? t->left : nullptr;
  while (OperandNode* n = walk.next()) {
    if (n->node_class == NC_Constant) continue;
    if (n != addressOperand && (n->value->flags & VF_Volatile)) found = true;
    for (const ValueRecord* r = n->value->next; r; r = r->next)
      if (isVolatileRecord(r)) found = true;
  }
  return found;
}

// A node first computed by this statement that a later statement reads too: were the
// statement to go, the node would be computed there instead, after what it reads may
// have changed (c = g + a; a = *p; return a + c). `records`: the statement's own records
// on the root, each of which counted a use.
bool feedsLaterStatements(TreeItem& item, std::size_t records) {
  OperandNode* t = item.tree;
  if (t->node_class != NC_Operator) return false;
  std::vector<OperandNode*> nodes;
  std::unordered_map<const OperandNode*, unsigned> parents;
  // Nodes an earlier statement computed are not entered: their subtrees are that one's.
  auto earlier = [&](const OperandNode* n) { return n->value->statement != item.sequence; };
  OperatorWalk walk;
  walk.begin(t);
  while (OperandNode* n = walk.next_shallow(earlier)) {
    nodes.push_back(n);
    for (OperandNode* o : {n->left, n->right})
      if (o && o->node_class == NC_Operator) ++parents[o];
  }
  for (OperandNode* n : nodes) {
    const std::size_t own = n == t ? std::max<std::size_t>(records, 1) : 0;
    if (n->value->statement == item.sequence && n->uses > parents[n] + own) return true;
  }
  return false;
}

bool touchesVolatile(OperandNode* t, TreeSummaries& summaries) {
  if (onlyTemporary(t)) return false;
  const bool address = t->node_class == NC_Operator && t->op == OP_Address && t->left;
  if (address && isVolatileNode(t->left)) return volatileBesideAddressOperand(t);
  return summaries.of(t).volatileNode;
}

// Whether the statement may go as far as its operators say, and the mark of a removed
// assignment taken off when it may.
bool removableWith(TreeItem& item, bool fixedOperator) {
  OperandNode* t = item.tree;
  bool removable = true;
  switch (t->node_class) {
    case NC_Operator: removable = !fixedOperator; break;
    case NC_Constant: removable = t->op == 1 && !hasRecords(t) ? (t->value->flags & kAssignmentRemoved) != 0 : true; break;
    case NC_Variable: break;
    default: removable = t->node_class != NC_Control && t->node_class != NC_Statement && t->node_class != NC_Scope; break;
  }
  if (removable) t->value->flags &= ~kAssignmentRemoved;
  return removable;
}

void unlinkRecord(OperandNode* n, ValueRecord* r) {
  for (ValueRecord** link = &n->value->next; *link; link = &(*link)->next) {
    if (*link != r) continue;
    *link = r->next;
    r->next = nullptr;
    return;
  }
}

struct BlockScan {
  Pass1& p;
  std::uint16_t block;
  std::vector<std::uint8_t>& live;
  bool od;
  TreeSummaries& summaries;
  TreeItem** link = nullptr;  // to the statement being scanned: those before it stay linked
  unsigned changes = 0;
  // What the statements after the current one in the block change: assigned variables,
  // and whether one calls or stores through a pointer (or touches a volatile value).
  std::vector<std::uint8_t> changedLater = std::vector<std::uint8_t>(live.size());
  bool outsideLater = false;

  void noteChange(const ValueRecord* r) {
    if (r->kind != VK_Variable) outsideLater = true;
    else if (r->variable < changedLater.size()) changedLater[r->variable] = 1;
  }
  // After a statement that stays; its inner records were noted by innerAssignments.
  void noteChanges(TreeItem& item, bool isVolatile) {
    OperandNode* t = item.tree;
    if (isVolatile || (t->node_class == NC_Operator && (t->op == OP_Call || t->op == OP_Argument))) outsideLater = true;
    forEachOwnRecord(t, item.sequence, [&](ValueRecord* r) { noteChange(r); });
  }
  // A later statement of the block may change what the statement reads; what an earlier
  // statement computed is a value already.
  bool changedAfter(TreeItem& item) {
    auto earlier = [&](const OperandNode* n) { return n->node_class == NC_Operator && n->value->statement != item.sequence; };
    NodeWalk walk(0x20);
    walk.begin(item.tree);
    const std::uint8_t* escaping = p.optimiser.sets.row(compiler::FS_Escaping, 0);
    while (OperandNode* n = walk.next_shallow(earlier)) {
      if (earlier(n)) continue;
      if (n->node_class == NC_Operator && is_indirect_store(n) && outsideLater) return true;
      if (n->node_class != NC_Variable || !n->value->variable) continue;
      const std::uint16_t v = n->value->variable;
      if (v < changedLater.size() && changedLater[v]) return true;
      if (outsideLater && v < p.optimiser.nvars && compiler::test_bit(escaping, v)) return true;
    }
    return false;
  }
  // The statement computes a value that a later statement reads while what it reads may
  // change in between: it must stay where it is.
  bool mustStay(TreeItem& item, std::size_t records) {
    return feedsLaterStatements(item, records) && changedAfter(item);
  }

  bool isLive(std::uint16_t v) const { return v == 0 || v >= live.size() || live[v]; }
  void makeLive(std::uint16_t v) {
    if (v && v < live.size()) live[v] = 1;
  }
  void makeAliasedLive() {
    const std::uint8_t* aliased = p.optimiser.sets.row(compiler::FS_Aliased, 0);
    for (std::size_t v = 1; v < live.size(); ++v)
      if (compiler::test_bit(aliased, v)) live[v] = 1;
  }
  void makeEscapingLive() {
    const std::uint8_t* escaping = p.optimiser.sets.row(compiler::FS_Escaping, 0);
    for (std::size_t v = 1; v < live.size(); ++v)
      if (compiler::test_bit(escaping, v)) live[v] = 1;
  }
  // Every variable a tree reads, and what a read through a pointer or a call may read.
  void readsOf(OperandNode* t) {
    if (!t || t->node_class >= NC_Control) return;
    for (std::uint16_t v : summaries.reads.of(t)) makeLive(v);
    if (summaries.of(t).indirectStore) makeAliasedLive();
    if (summaries.records.of(t).calls) makeEscapingLive();
  }
  // A plain record of a variable nobody reads afterwards.
  bool removable(const ValueRecord* r, bool isVolatile) const {
    if (r->kind != VK_Variable || isLive(r->variable) || isVolatileRecord(r)) return false;
    if (is_temporary_name(r->name)) return true;
    return !od && !isVolatile;
  }

  // Below the root, only subtrees that may hold the statement's records are entered.
  void innerAssignments(TreeItem& item) {
    const auto holdsNone = [&](OperandNode* n) {
      return n != item.tree && !summaries.records.of(n).mayAssignAt(item.sequence);
    };
    OperatorWalk walk;
    walk.begin(item.tree);
    while (OperandNode* n = walk.next_shallow(holdsNone)) {
      if (n == item.tree || holdsNone(n)) continue;
      std::vector<ValueRecord*> dead;
      forEachOwnRecord(n, item.sequence, [&](ValueRecord* r) {
        if (removable(r, false)) dead.push_back(r);
        else noteChange(r);
      });
      for (ValueRecord* r : dead) unlinkRecord(n, r);
      changes += static_cast<unsigned>(dead.size());
    }
  }

  // Uses only fall during the scan: below a settled node there is nothing left to drop.
  void dropOneUse(OperandNode* t) {
    if (t->uses) --t->uses;
    const auto settled = [&](OperandNode* n) { return summaries.settled.count(n) != 0; };
    OperatorWalk walk;
    walk.begin(t);
    while (OperandNode* n = walk.next_shallow(settled)) {
      if (settled(n)) continue;
      bool quiet = true;
      for (OperandNode* o : {n->left, n->right}) {
        if (o && o->uses > 1) --o->uses;
        if (o && (o->uses > 1 || (o->node_class == NC_Operator && !settled(o)))) quiet = false;
      }
      if (quiet) summaries.settled.insert(n);
    }
  }

  // The root's records; false when the statement went.
  bool rootAssignments(TreeItem& item, bool isVolatile) {
    OperandNode* t = item.tree;
    std::vector<ValueRecord*> dead;
    forEachOwnRecord(t, item.sequence, [&](ValueRecord* r) {
      if (removable(r, isVolatile)) dead.push_back(r);
    });
    std::size_t records = 0;
    forEachOwnRecord(t, item.sequence, [&](ValueRecord*) { ++records; });
    // The last record stays on a value that must be computed here: the second pass drops a
    // statement left with only a register to store into, and computes it where it is read.
    if (!dead.empty() && dead.size() == records && mustStay(item, records)) dead.erase(dead.begin());
    if (!dead.empty()) {
      for (ValueRecord* r : dead) unlinkRecord(t, r);
      changes += static_cast<unsigned>(dead.size());
      if (!hasRecords(t)) {
        t->value->flags |= kAssignmentRemoved;  // also for a temporary: the constant computes nothing
        if (statementRemovable(item)) return unlinkItem(item);
      } else {
        t->value->flags &= ~kAssignmentRemoved;
      }
      dropOneUse(t);
      bool own = t->value->statement == item.sequence;
      forEachOwnRecord(t, item.sequence, [&](ValueRecord*) { own = true; });
      if (!own) return unlinkItem(item);
    }
    forEachOwnRecord(t, item.sequence, [&](ValueRecord* r) {
      if (r->kind == VK_Variable) {
        if (r->variable && r->variable < live.size()) live[r->variable] = 0;
      } else {
        readsOf(r->target);
      }
    });
    return true;
  }

  bool unlinkItem([[maybe_unused]] TreeItem& item) {
    assert(*link == &item);
    unlink_item_at(p, block, link);
    ++changes;
    return false;
  }

  bool statementRemovable(TreeItem& item) { return removableWith(item, summaries.of(item.tree).fixedOperator); }

  void statement(TreeItem& item) {
    OperandNode* t = item.tree;
    const bool isVolatile = touchesVolatile(t, summaries);
    if (!isVolatile && !hasRecords(t) && statementRemovable(item) && !mustStay(item, 0)) {
      unlinkItem(item);
      return;
    }
    // A leaf that stores nothing of its own statement computes nothing there.
    if (!isVolatile && t->node_class <= NC_Constant && !hasOwnRecords(t, item.sequence)) {
      unlinkItem(item);
      return;
    }
    if (!isVolatile) innerAssignments(item);
    if (!rootAssignments(item, isVolatile)) return;
    noteChanges(item, isVolatile);
    // Reads are counted wherever the statement stays: a node first computed by a
    // statement that goes is computed again where it is used.
    readsOf(t);
  }
};

}  // namespace

bool statement_is_removable(TreeItem& item) {
  bool fixedOperator = false;
  if (item.tree->node_class == NC_Operator) {
    OperatorWalk walk;
    walk.begin(item.tree);
    while (OperandNode* n = walk.next())
      if (!isMovable(n->op) && !is_indirect_store(n)) fixedOperator = true;
  }
  return removableWith(item, fixedOperator);
}

bool has_inline_assembly(Pass1& p) {
  for (IrInstruction* i = ir_first(p); i; i = ir_next(p, i))
    if (i->opcode == IR_Asm) return true;
  return false;
}

unsigned remove_dead_assignments(Pass1& p) {
  count_uses(p);
  OptimiserState& d = p.optimiser;
  // Inline assembly may read any variable by name: only compiler temporaries are known dead.
  const bool od = option_given(p, O_Od) || has_inline_assembly(p);
  unsigned changes = 0;
  std::vector<std::uint8_t> live(d.nvars);
  std::vector<TreeItem*> items;
  TreeSummaries summaries;
  for (std::uint16_t b : p.semantics.flow.layout) {
    const std::uint8_t* out = d.sets.row(compiler::FS_LiveOut, b);
    for (std::size_t v = 0; v < live.size(); ++v) live[v] = compiler::test_bit(out, v);
    items.clear();
    for (TreeItem* t = block_at(p, b).trees; t; t = t->next) items.push_back(t);
    BlockScan scan{p, b, live, od, summaries};
    for (std::size_t i = items.size(); i-- > 0;) {
      if (!items[i]->tree || items[i]->tree->node_class >= NC_Control) continue;
      scan.link = i ? &items[i - 1]->next : &block_at(p, b).trees;
      scan.statement(*items[i]);
    }
    changes += scan.changes;
  }
  return changes;
}

}  // namespace yelta
