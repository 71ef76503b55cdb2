// Hoisting at two-way branches: statements that both arms of a branch begin with, equal in
// tree and destinations, run once before the branch's compare. A statement that assigns
// what the compare reads stays, and so does one that a store or a read through a pointer
// there may reach. Then expressions that both arms compute before anything changes what
// they read (very busy at the branch) are computed once before the compare: the whole
// statement, when both arms compute it as the same statement and nothing before it in
// either arm reads or changes its variable (both arms' statements then go), else into a
// new "@T" temporary that both arms read.
#include <map>
#include <unordered_set>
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

// Whether the statement may come before every statement from `from` to the block's end.
bool passesTail(StatementItem* from, StatementItem* s, const std::vector<bool>& escaping) {
  const StatementEffects moving = effects_of(s);
  for (StatementItem* b = from; b; b = b->next)
    if (is_walkable(b->tree) && !may_pass(moving, effects_of(b), escaping)) return false;
  return true;
}

void insertBefore(Pass2& p, std::uint16_t block, StatementItem* at, StatementItem* s) {
  StatementItem* previous = nullptr;
  for (StatementItem* i = block_statements(p, block); i && i != at; i = i->next) previous = i;
  s->next = at;
  if (previous) previous->next = s;
  else set_block_statements(p, block, s);
}

bool isFork(const compiler::BlockGraph& g, std::uint16_t b);

unsigned hoistAt(Pass2& p, std::uint16_t b, ExpressionKeyer& keyer, const std::vector<bool>& escaping) {
  const compiler::BlockGraph& g = p.dataflow.graph;
  const std::vector<std::uint16_t>& succs = g.successors[b];
  if (!isFork(g, b)) return 0;
  unsigned moved = 0;
  for (;;) {
    StatementItem* at = branchStart(p, b);
    StatementItem* one = leadingStatement(p, succs[0]);
    StatementItem* two = leadingStatement(p, succs[1]);
    if (!at || !one || !two) return moved;
    const std::uint16_t k = movable_statement_key(keyer, one);
    if (!k || k != movable_statement_key(keyer, two) || !passesTail(at, one, escaping)) return moved;
    unlink_statement(p, succs[0], one);
    unlink_statement(p, succs[1], two);
    insertBefore(p, b, at, one);
    ++moved;
  }
}

// The blocks that branch two ways into blocks of their own.
bool isFork(const compiler::BlockGraph& g, std::uint16_t b) {
  const std::vector<std::uint16_t>& succs = g.successors[b];
  if (succs.size() != 2 || succs[0] == succs[1] || succs[0] == b || succs[1] == b) return false;
  for (std::uint16_t s : succs)
    if (g.predecessors[s].size() != 1) return false;
  return true;
}

// The expressions that an assignment or a store through memory changes.
struct ExpressionReaders {
  std::vector<std::vector<std::uint16_t>> of_variable;  // by variable
  std::vector<std::uint16_t> escaping;
};

ExpressionReaders readersOf(Pass2& p, const ExpressionCollection& c) {
  ExpressionReaders r;
  r.of_variable.resize(p.dataflow.nvars + 1u);
  const std::uint8_t* escaping = p.dataflow.sets.row(compiler::FS_ScratchMark, 0);
  for (std::uint16_t e = 1; e <= c.count; ++e) {
    for (std::uint16_t v : c.reads[e])
      if (v && v < r.of_variable.size()) r.of_variable[v].push_back(e);
    if (compiler::test_bit(escaping, e)) r.escaping.push_back(e);
  }
  return r;
}

// Per expression, the first event of the block's events [first, end) that computes it as
// a candidate before anything in the block changes what it reads.
std::map<std::uint16_t, std::size_t> busyAtEntry(const ExpressionCollection& c, const ExpressionReaders& readers,
                                                 std::size_t first, std::size_t end) {
  std::map<std::uint16_t, std::size_t> busy;
  std::vector<bool> killed(c.count + 1u, false);
  bool all = false;
  for (std::size_t i = first; i < end && !all; ++i) {
    const compiler::ExpressionEvent& e = c.events[i];
    switch (e.kind) {
      case compiler::EE_Computed:
        if (e.candidate && !killed[e.expression]) busy.emplace(e.expression, i);
        break;
      case compiler::EE_KillVariable:
        if (e.variable < readers.of_variable.size())
          for (std::uint16_t x : readers.of_variable[e.variable]) killed[x] = true;
        break;
      case compiler::EE_KillEscaping:
        for (std::uint16_t x : readers.escaping) killed[x] = true;
        break;
      case compiler::EE_KillAll:
        all = true;
        break;
    }
  }
  return busy;
}

// The compare that the fork's jump reads, when it assigns nothing.
StatementItem* plainCompare(Pass2& p, std::uint16_t b) {
  StatementItem* at = branchStart(p, b);
  if (!at || at->tree->kind != NK_Operator || at->tree->op != TO_Compare) return nullptr;
  for (const OperandValueRecord* r = at->tree->value->next; r; r = r->next)
    if (belongs_to(r, at)) return nullptr;
  return at;
}

// Whether the statement may come before every statement of its arm that precedes it.
bool passesHead(Pass2& p, std::uint16_t arm, StatementItem* s, const std::vector<bool>& escaping) {
  const StatementEffects moving = effects_of(s);
  for (StatementItem* t = block_statements(p, arm); t && t != s; t = t->next)
    if (is_walkable(t->tree) && !may_pass(moving, effects_of(t), escaping)) return false;
  return true;
}

struct BusyHoisting {
  Pass2& p;
  ExpressionKeyer keyer;
  ExpressionCollection c;
  std::vector<bool> escaping;
  std::unordered_set<const StatementItem*> moved;  // hoisted whole, or emptied

  explicit BusyHoisting(Pass2& pass) : p(pass), keyer(pass.dataflow.keys) {}

  // Both arms compute the expression as the whole value of the same statement, which
  // nothing before it in its arm and nothing from the compare on conflicts with: the
  // statement goes before the compare once, and both arms lose theirs.
  bool hoistWhole(std::uint16_t b, StatementItem* compare, std::uint16_t arm[2], std::size_t event[2]) {
    StatementItem* s[2] = {c.sites[event[0]].statement, c.sites[event[1]].statement};
    for (int i = 0; i < 2; ++i)
      if (c.sites[event[i]].node != s[i]->tree) return false;
    keyer.forget();
    const std::uint16_t k = movable_statement_key(keyer, s[0]);
    if (!k || k != movable_statement_key(keyer, s[1]) || !passesTail(compare, s[0], escaping)) return false;
    for (int i = 0; i < 2; ++i)
      if (!passesHead(p, arm[i], s[i], escaping)) return false;
    for (int i = 0; i < 2; ++i) {
      unlink_statement(p, arm[i], s[i]);
      moved.insert(s[i]);
    }
    insertBefore(p, b, compare, s[0]);
    return true;
  }

  // Otherwise a new temporary computes the value before the compare, and both arms read it.
  void hoistIntoTemporary(std::uint16_t b, StatementItem* compare, std::size_t event[2]) {
    OperandTreeNode* n = c.sites[event[0]].node;
    const std::uint16_t temporary = new_temporary_for(p, n);
    store_in_temporary(p, b, compare, copy_tree(p, n, compare->number), temporary);
    make_temporary_leaf(p, n, temporary);
    make_temporary_leaf(p, c.sites[event[1]].node, temporary);
  }

  bool run() {
    DataFlowState& d = p.dataflow;
    d.keys.reset();
    collect_expressions(p, keyer, c);
    if (c.count == 0) return false;
    size_expression_sets(p, c);
    escaping = escaping_variables(p);
    const ExpressionReaders readers = readersOf(p, c);
    // Where each block's events lie: they come in block order.
    std::map<std::uint16_t, std::pair<std::size_t, std::size_t>> span;
    for (std::size_t i = 0; i < c.events.size(); ++i) {
      auto [it, added] = span.emplace(c.events[i].block, std::make_pair(i, i + 1));
      if (!added) it->second.second = i + 1;
    }
    const std::vector<std::uint16_t> order = d.graph.order;
    bool changed = false;
    for (auto b = order.rbegin(); b != order.rend(); ++b) {
      if (!isFork(d.graph, *b)) continue;
      StatementItem* compare = plainCompare(p, *b);
      std::uint16_t arm[2] = {d.graph.successors[*b][0], d.graph.successors[*b][1]};
      if (!compare || !span.count(arm[0]) || !span.count(arm[1])) continue;
      const auto first = busyAtEntry(c, readers, span[arm[0]].first, span[arm[0]].second);
      const auto second = busyAtEntry(c, readers, span[arm[1]].first, span[arm[1]].second);
      for (const auto& [e, i] : first) {
        auto j = second.find(e);
        if (j == second.end()) continue;
        std::size_t event[2] = {i, j->second};
        if (moved.count(c.sites[i].statement) || moved.count(c.sites[j->second].statement)) continue;
        if (!hoistWhole(*b, compare, arm, event)) hoistIntoTemporary(*b, compare, event);
        changed = true;
      }
    }
    return changed;
  }
};

}  // namespace

void hoist_forks(Pass2& p) {
  const std::vector<bool> escaping = escaping_variables(p);
  move_statements_per_block(p, true,
                            [&](std::uint16_t b, ExpressionKeyer& keyer) { return hoistAt(p, b, keyer, escaping); });
  if (keeps_expressions_in_place(p)) return;
  BusyHoisting busy(p);
  if (busy.run()) build_dataflow(p);
}

}  // namespace yorva
