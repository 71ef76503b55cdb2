// Very busy expressions: an expression that both arms of a branch compute, each before
// anything it reads changes, is computed once before the branch into a temporary. The
// arms keep their computations; the common-subexpression pass that follows finds the
// value available and reads it instead, and the temporary goes when nothing reads it.
// When the expression is the whole of a plain assignment that both arms make before
// anything that reads or changes its variable, the assignment itself moves.
#include <algorithm>
#include <vector>

#include "Expressions.h"
#include "FlowFacts.h"
#include "Optimiser.h"
#include "Pass1.h"
#include "Statements.h"
#include "compiler/AvailableExpressions.h"

namespace yelta {

namespace {

using compiler::test_bit;

// GEN: what the block computes before it changes anything the expression reads; KILL:
// what it changes. A block entered from more than one place passes nothing on.
void busyRows(Pass1& p, const ExpressionCollection& c) {
  OptimiserState& d = p.optimiser;
  std::vector<std::uint8_t> killed(d.sets.row_bytes(compiler::FS_DefGen));
  std::vector<std::pair<std::uint16_t, std::uint16_t>> exposed;
  std::uint16_t block = 0xFFFF;
  for (const ExpressionRecord& r : c.records) {
    if (r.block != block) {
      block = r.block;
      compiler::fill_row(killed.data(), 0, killed.size());
    }
    if (r.kind == ER_Expression) {
      if (r.candidate && !test_bit(killed.data(), r.expression)) exposed.emplace_back(r.block, r.expression);
      continue;
    }
    note_unavailable(d, r, killed);
    if (r.kind == ER_KillVariable && r.variable && r.variable < d.nvars) compiler::kill_variable_expressions(d.sets, r.block, r.variable);
    else if (r.kind == ER_KillEscaping) compiler::kill_expression_row(d.sets, r.block, d.sets.row(compiler::FS_ScratchMark, 0));
    else if (r.kind == ER_KillAll) compiler::kill_all_expressions(d.sets, r.block);
  }
  for (auto [b, e] : exposed) compiler::set_bit(d.sets.row(compiler::FS_DefGen, b), e);
  for (std::uint16_t b : p.semantics.flow.layout)
    if (block_at(p, b).predecessors.size() != 1) {
      compiler::fill_row(d.sets.row(compiler::FS_DefKill, b), 0xFF, killed.size());
      compiler::fill_row(d.sets.row(compiler::FS_DefGen, b), 0, killed.size());
    }
}

// The arm's blocks: the successor and on through blocks only it leads to.
std::vector<std::uint16_t> armBlocks(Pass1& p, std::uint16_t start) {
  std::vector<std::uint16_t> blocks{start};
  for (std::uint16_t b = start;;) {
    const BasicBlock& x = block_at(p, b);
    const std::uint16_t next = x.successor[0];
    if (!next || x.successor[1] || block_at(p, next).predecessors.size() != 1 ||
        std::find(blocks.begin(), blocks.end(), next) != blocks.end())
      return blocks;
    blocks.push_back(b = next);
  }
}

bool readsAny(const ExpressionCollection& c, std::uint16_t e, const std::vector<std::uint16_t>& vars) {
  for (std::uint16_t v : c.reads[e])
    if (std::find(vars.begin(), vars.end(), v) != vars.end()) return true;
  return false;
}

// Moving computations before a branch: the branch and the statements already moved there.
struct BranchHoist {
  Pass1& p;
  ExpressionKeyer& keyer;
  const std::uint8_t* escaping;
  std::uint16_t nvars;
  std::vector<TreeItem*> removed{};
  std::vector<std::pair<std::uint16_t, TreeItem*>> placed{};  // whole statements, by branch block

  bool passes(const StatementEffects& moved, std::uint16_t variable, TreeItem* other) {
    return statements_commute(moved, variable, statement_effects(other), escaping, nvars);
  }
  // The first statement of the arm equal to `s`, when `s` may move before everything the
  // arm runs ahead of it.
  TreeItem* inArm(TreeItem* s, const StatementEffects& moved, std::uint16_t variable, const std::vector<std::uint16_t>& arm,
                  std::uint16_t& block) {
    for (std::uint16_t b : arm)
      for (TreeItem* t = block_at(p, b).trees; t; t = t->next) {
        if (!t->tree || t->tree->node_class == NC_Control || t->tree->node_class == NC_Scope) continue;
        if (same_statement(keyer, s, t)) {
          block = b;
          return t;
        }
        if (!passes(moved, variable, t)) return nullptr;
      }
    return nullptr;
  }
  // The statement that computes the expression moves before the branch whole, when both
  // arms begin, in effect, with it: it is deleted from both.
  bool whole(std::uint16_t b, TreeItem* branch, TreeItem* s, const std::vector<std::uint16_t>& one,
             const std::vector<std::uint16_t>& two) {
    const StatementEffects moved = statement_effects(s);
    const ValueRecord* r = movable_assignment(s, moved);
    if (!r || !same_statement(keyer, s, s) || !passes(moved, r->variable, branch)) return false;
    for (auto [at, t] : placed)
      if (at == b && !passes(moved, r->variable, t)) return false;
    std::uint16_t inOne = 0, inTwo = 0;
    TreeItem* first = inArm(s, moved, r->variable, one, inOne);
    TreeItem* second = first ? inArm(s, moved, r->variable, two, inTwo) : nullptr;
    if (!second) return false;
    TreeItem* item = insert_statement(p, b, branch, s->tree, true);
    item->sequence = s->sequence;
    placed.emplace_back(b, item);
    for (auto [block, t] : {std::pair{inOne, first}, std::pair{inTwo, second}}) {
      unlink_item(p, block, t);
      removed.push_back(t);
    }
    return true;
  }
  // The expression alone, into a temporary: it must read nothing the branch changes.
  bool beforeBranch(const ExpressionCollection& c, const ExpressionRecord& r, TreeItem* branch) {
    if (std::find(removed.begin(), removed.end(), r.item) != removed.end()) return false;
    StatementEffects computed;
    computed.reads = c.reads[r.expression];
    return passes(computed, 0, branch);
  }
};

}  // namespace

unsigned hoist_very_busy_expressions(Pass1& p) {
  OptimiserState& d = p.optimiser;
  ExpressionCollection c;
  collect_function_expressions(p, c);
  if (c.count == 0) return 0;
  size_expression_sets(p, c);
  busyRows(p, c);
  describe_flow_graph(p);
  compiler::solve_very_busy(d.sets, d.graph);
  std::vector<std::pair<std::uint16_t, const ExpressionRecord*>> hoists;
  for_each_branch_block(p, [&](std::uint16_t b) {
    TreeItem* branch = branch_item(block_at(p, b));
    if (!branch) return;
    const std::vector<std::uint16_t> reads = condition_reads(branch);
    const BasicBlock& block = block_at(p, b);
    std::vector<std::uint16_t> arms = armBlocks(p, block.successor[0]);
    const std::vector<std::uint16_t> second = armBlocks(p, block.successor[1]);
    arms.insert(arms.end(), second.begin(), second.end());
    for (std::uint16_t e = 1; e <= c.count; ++e) {
      if (!test_bit(d.sets.row(compiler::FS_DefOut, b), e) || readsAny(c, e, reads)) continue;
      for (auto r = c.records.rbegin(); r != c.records.rend(); ++r)
        if (r->kind == ER_Expression && r->expression == e && r->candidate &&
            std::find(arms.begin(), arms.end(), r->block) != arms.end()) {
          hoists.emplace_back(b, &*r);
          break;
        }
    }
  });
  ExpressionKeyer keyer(d.keys);
  BranchHoist h{p, keyer, d.sets.row(compiler::FS_Escaping, 0), d.nvars};
  unsigned changes = 0;
  for (auto [b, r] : hoists) {
    TreeItem* branch = branch_item(block_at(p, b));
    const BasicBlock& block = block_at(p, b);
    if (r->node == r->item->tree &&
        h.whole(b, branch, r->item, armBlocks(p, block.successor[0]), armBlocks(p, block.successor[1]))) {
      ++changes;
      continue;
    }
    if (!h.beforeBranch(c, *r, branch)) continue;
    TreeItem* item = insert_statement(p, b, branch, nullptr, true);
    item->tree = copy_statement_tree(p, r->node, item->sequence, item->sequence);
    const char* name = nullptr;
    const std::uint16_t t = new_temporary(p, *r->node->value, name);
    append_temporary_record(p, item->tree, t, item->sequence);
    ++changes;
  }
  if (changes) {
    d.nvars = static_cast<std::uint16_t>(p.pools.pools.pool_count(PK_Variables) + 1);
    count_uses(p);
  }
  return changes;
}

}  // namespace yelta
