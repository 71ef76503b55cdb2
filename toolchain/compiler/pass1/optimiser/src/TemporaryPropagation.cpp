// Propagation of compiler temporaries: a read of a "@" temporary whose only reaching
// definition, earlier in the same block, copied a variable w (an inline function's
// parameter given a variable, say) or loaded through one, reads w (or loads through it)
// itself when nothing can have changed that value since. The copy keeps its assignment
// for any other reader; once none is left, dead-assignment removal drops it. A temporary
// that common-subexpression elimination made to keep a read through a pointer stays read:
// loading again would undo that pass, which would then keep the read again, without end.
#include <unordered_map>
#include <vector>

#include "FlowFacts.h"
#include "Identifiers.h"
#include "Optimiser.h"
#include "Pass1.h"
#include "RunningDefinitions.h"

namespace yelta {

namespace {

using compiler::test_bit;

// A read of a scalar "@" temporary; `assigns`: the leaf may carry destination records
// (a statement that copies the temporary on).
bool isPropagatedTemporary(const OperandNode* n, bool assigns) {
  if (!n || n->node_class != NC_Variable || !n->value->variable || (n->value->next && !assigns)) return false;
  const char* name = n->value->name;
  return is_temporary_name(name) && name[1] != '@' && value_base(*n->value) < 11 &&
         n->value->kind == VK_Variable;
}

bool sameValueShape(const ValueRecord& a, const ValueRecord& b) {
  return value_base(a) == value_base(b) && a.size == b.size && ((a.flags ^ b.flags) & VF_Unsigned) == 0 &&
         !((a.flags | b.flags) & VF_Volatile);
}

// What one statement may change, for the sources read later.
struct StatementChanges {
  std::vector<std::uint16_t> variables;
  bool call = false;
  bool store = false;  // through a pointer or into a bit field
};

StatementChanges changesOf(TreeItem* item, SubtreeRecordTable& subtrees) {
  StatementChanges c;
  subtrees.for_each_site(item->tree, item->sequence, 0x80, [&](OperandNode* n) {
    if (n->node_class == NC_Operator && n->op == OP_Call) c.call = true;
    for (ValueRecord* r = n->value->next; r; r = r->next) {
      if (!record_of(r, item)) continue;
      if (r->kind == VK_Result) c.store = c.store || is_indirect_store(r->target);
      else c.variables.push_back(r->variable);
    }
  });
  return c;
}

struct TemporaryPropagation {
  Pass1& p;
  OptimiserState& d;
  RunningDefinitions running;
  // Per run of blocks, by statement count from the run's start: when each variable was last
  // changed, when a call or a store through a pointer last ran, and when each definition
  // number of the run was made.
  std::unordered_map<std::uint16_t, unsigned> changedAt{};
  std::unordered_map<std::size_t, unsigned> definedAt{};
  unsigned lastCall = 0, lastStore = 0, lastEscapingChange = 0, now = 0;
  std::uint16_t previous = 0;
  std::vector<std::size_t> definitions{};
  std::unordered_map<const OperandNode*, OperandNode*> copies{};  // of the current statement
  unsigned changes = 0;

  // A block entered only from the block just scanned, its only successor, goes on from
  // where that block ended (an inline body after its parameter copies).
  bool continues(std::uint16_t block) {
    const BasicBlock& b = block_at(p, block);
    if (!previous || b.predecessors.size() != 1 || b.predecessors[0] != previous) return false;
    const BasicBlock& before = block_at(p, previous);
    return before.successor[0] == block && !before.successor[1];
  }
  void enter(std::uint16_t block) {
    running.enter(block);
    const bool goesOn = continues(block);
    previous = block;
    if (goesOn) return;
    changedAt.clear();
    definedAt.clear();
    lastCall = lastStore = lastEscapingChange = 0;
    now = 1;
  }
  bool escaping(std::uint16_t v) { return v && v < d.nvars && test_bit(d.sets.row(compiler::FS_Escaping, 0), v); }
  // w keeps the value it had at statement `since` up to and through the current statement;
  // `loaded`: the value read is the one w points at.
  bool unchangedSince(std::uint16_t w, unsigned since, const StatementChanges& here, bool loaded) {
    if (!w || w >= d.nvars) return false;
    if (auto it = changedAt.find(w); it != changedAt.end() && it->second >= since) return false;
    for (std::uint16_t v : here.variables)
      if (v == w || (loaded && escaping(v))) return false;
    // A call or a store through a pointer may change an escaping variable; what w points at
    // may be any escaping variable.
    if (loaded && lastEscapingChange >= since) return false;
    if (!escaping(w) && !loaded) return true;
    return lastCall < since && lastStore < since && !here.call && !here.store;
  }
  // The value the temporary read by `leaf` was given, when it may be read in its place.
  const OperandNode* source(const OperandNode* leaf, const StatementChanges& here) {
    const std::uint16_t temporary = leaf->value->variable;
    if (variable_entry(p, temporary)->keeps_read) return nullptr;
    if (!running.statement_definitions(temporary, definitions) || definitions.size() != 1) return nullptr;
    const std::size_t k = definitions[0];
    const auto at = definedAt.find(k);
    const ValueRecord* r = d.definition_records[k];
    const OperandNode* n = d.definition_nodes[k];
    if (at == definedAt.end() || !r || r->kind != VK_Variable || (r->flags & VF_Volatile) || !n) return nullptr;
    if (!sameValueShape(*leaf->value, *n->value)) return nullptr;
    const bool loaded = n->node_class == NC_Operator && n->op == OP_Indirect;
    const OperandNode* w = loaded ? n->left : n;
    if (!w || w->node_class != NC_Variable || (w->value->flags & VF_Volatile)) return nullptr;
    return unchangedSince(w->value->variable, at->second, here, loaded) ? n : nullptr;
  }
  OperandNode* leafCopy(const OperandNode* n) {
    OperandNode* c = copy_node(p, *n);
    c->value->next = nullptr;
    c->value->target = nullptr;
    return c;
  }
  void tryOperand(OperandNode*& link, const StatementChanges& here) {
    if (!isPropagatedTemporary(link, false)) return;
    const OperandNode* s = source(link, here);
    if (!s) return;
    // Two reads in one statement stay one load.
    OperandNode*& c = copies[s];
    if (!c) {
      c = leafCopy(s);
      if (s->node_class == NC_Operator) c->left = leafCopy(s->left);
    }
    link = c;
    ++changes;
  }
  // A statement that only copies the temporary becomes one that copies the source; its
  // node is changed in place, so it must be this statement's alone.
  void tryRoot(TreeItem* item, const StatementChanges& here) {
    OperandNode* t = item->tree;
    if (t->uses > 1 || !isPropagatedTemporary(t, true)) return;
    const OperandNode* s = source(t, here);
    if (!s) return;
    ValueRecord* chain = t->value->next;
    const std::uint16_t statement = t->value->statement;
    *t->value = *s->value;
    t->value->next = chain;
    t->value->statement = statement;
    t->value->target = nullptr;
    t->node_class = s->node_class;
    t->op = s->op;
    t->left = s->node_class == NC_Operator ? leafCopy(s->left) : nullptr;
    t->right = nullptr;
    ++changes;
  }
  void statement(TreeItem* item) {
    const StatementChanges here = changesOf(item, running.subtrees);
    copies.clear();
    if (item->tree->node_class == NC_Operator) {
      // Use counting numbers a node by the first statement that counts it and counts below
      // a node only for that statement: the statement's own nodes lie below its root
      // through its own nodes alone.
      std::vector<OperandNode*> nodes;
      const auto another = [&](const OperandNode* n) { return n != item->tree && n->value->statement != item->sequence; };
      OperatorWalk walk;
      walk.begin(item->tree);
      while (OperandNode* n = walk.next_shallow(another))
        if (n->value->statement == item->sequence) nodes.push_back(n);
      for (OperandNode* n : nodes) {
        tryOperand(n->left, here);
        tryOperand(n->right, here);
      }
    } else {
      tryRoot(item, here);
    }
    note(item, here);
  }
  void note(TreeItem* item, const StatementChanges& here) {
    ++now;
    for (std::uint16_t v : here.variables) {
      changedAt[v] = now;
      if (v < d.nvars && escaping(v)) lastEscapingChange = now;
    }
    if (here.call) lastCall = now;
    if (here.store) lastStore = now;
    running.subtrees.for_each_site(item->tree, item->sequence, 0x80, [&](OperandNode* n) {
      for (ValueRecord* r = n->value->next; r; r = r->next)
        if (record_of(r, item))
          if (auto it = running.numbers.find(r); it != running.numbers.end()) definedAt[it->second] = now;
    });
    running.update(item);
  }
};

}  // namespace

unsigned propagate_temporaries(Pass1& p) {
  if (has_inline_assembly(p)) return 0;
  count_uses(p);
  refresh_flow_facts(p);
  TemporaryPropagation t{p, p.optimiser, RunningDefinitions(p)};
  for (std::uint16_t b : p.semantics.flow.layout) {
    t.enter(b);
    for (TreeItem* item = block_at(p, b).trees; item; item = item->next)
      if (item->tree && item->tree->node_class < NC_Control) t.statement(item);
  }
  return facts_after_rewrites(p, t.changes);
}

}  // namespace yelta
