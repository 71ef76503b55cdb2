// Global common subexpressions by available expressions: an expression that every path
// to a block has computed, with nothing changed since that it reads, is not computed
// again there; the computations that reach it also assign a compiler temporary, and the
// repeat reads the temporary. A call or a store through a pointer changes every escaping
// variable; inline assembly any variable.
#include <vector>

#include "Expressions.h"
#include "Identifiers.h"
#include "FlowFacts.h"
#include "Optimiser.h"
#include "Pass1.h"
#include "compiler/AvailableExpressions.h"

namespace yelta {

namespace {

using compiler::FlowSets;

// Holds no results of its own: the rows live in the optimiser state. The rows must be sized, the
// memory reads noted and the records applied, in that order, before the flow is solved and
// repeats() is asked.
struct Solver {
  Pass1& p;
  OptimiserState& d;
  ExpressionCollection& c;

  FlowSets& sets() { return d.sets; }
  std::size_t bytes() { return d.sets.row_bytes(compiler::FS_DefGen); }

  void size() { size_expression_sets(p, c); }
  // What a record changes, in a block's GEN and KILL rows.
  void apply(const ExpressionRecord& r) {
    // Records must be applied in collection order, since a kill after a computation in the same
    // block has another outcome than one before it.
    switch (r.kind) {
      case ER_Expression:
        if (r.candidate) compiler::generate_expression(d.sets, r.block, r.expression);
        break;
      case ER_KillVariable:
        if (r.variable && r.variable < d.nvars) compiler::kill_variable_expressions(d.sets, r.block, r.variable);
        break;
      // This row must already include the expressions that read memory, so note_memory_reads() has
      // to run before the first record is applied.
      case ER_KillEscaping: compiler::kill_expression_row(d.sets, r.block, d.sets.row(compiler::FS_ScratchMark, 0)); break;
      case ER_KillAll: compiler::kill_all_expressions(d.sets, r.block); break;
    }
  }
  void unavailable(const ExpressionRecord& r, std::vector<std::uint8_t>& w) { note_unavailable(d, r, w); }
  // Which candidate records read a value computed before their block.
  std::vector<bool> repeats() {
    std::vector<bool> out(c.records.size());
    // The expressions whose value from the block's entry can no longer be used at the current
    // record.
    std::vector<std::uint8_t> w(bytes());
    std::uint16_t block = 0xFFFF;
    for (std::size_t i = 0; i < c.records.size(); ++i) {
      const ExpressionRecord& r = c.records[i];
      // The row starts empty for each block, which relies on the records of one block standing
      // together.
      if (r.block != block) {
        block = r.block;
        compiler::fill_row(w.data(), 0, w.size());
      }
      // Suppose expression 3 is available on entry and the block computes it, assigns a variable
      // it reads, then computes it again. The first computation is a repeat; the second is not,
      // because its bit is set by then.
      if (r.kind == ER_Expression && r.candidate && compiler::test_bit(d.sets.row(compiler::FS_DefIn, r.block), r.expression) &&
          !compiler::test_bit(w.data(), r.expression)) {
        out[i] = true;
        compiler::set_bit(w.data(), r.expression);
      }
      unavailable(r, w);
    }
    return out;
  }
};

}  // namespace

void size_expression_sets(Pass1& p, const ExpressionCollection& c) {
  OptimiserState& d = p.optimiser;
  const std::size_t blocks = p.semantics.flow.blocks.size();
  // Expressions are numbered from 1, so 5 of them need 6 bits.
  d.sets.size_for_expressions({d.nvars, d.definitions, blocks, c.count + 1u});
  // Other passes keep reaching definitions in these same rows. From here they describe
  // expressions, and the definition facts must be rebuilt before anything reads them again.
  d.sets.clear({compiler::FS_DefIn, compiler::FS_DefOut, compiler::FS_DefGen, compiler::FS_DefKill, compiler::FS_VarDefs,
                compiler::FS_ScratchMark, compiler::FS_Escaping, compiler::FS_Aliased});
  mark_escaping_variables(p);
  for (std::uint16_t e = 1; e <= c.count; ++e)
    for (std::uint16_t v : c.reads[e])
      if (v && v < d.nvars) compiler::note_expression_read(d.sets, v, e);
  // Needs both the escaping variables and the reads of each variable, so it comes after the two
  // steps above.
  compiler::unite_escaping_expressions(d.sets, d.sets.row(compiler::FS_Escaping, 0), d.nvars);
}

// A read through memory may see any variable that lives there, so such an expression counts as
// reading all of them, and assigning any one ends its availability. It must follow
// size_expression_sets(), which clears the rows.
void note_memory_reads(Pass1& p, const ExpressionCollection& c) {
  OptimiserState& d = p.optimiser;
  std::vector<std::uint16_t> inMemory;
  for (std::uint16_t v = 1; v < d.nvars; ++v)
    if (variable_entry(p, v)->kind <= VT_InMemory) inMemory.push_back(v);
  for (std::uint16_t e = 1; e <= c.count && e < c.reads_memory.size(); ++e) {
    if (!c.reads_memory[e]) continue;
    for (std::uint16_t v : inMemory) compiler::note_expression_read(d.sets, v, e);
    // A call or a store through a pointer ends these expressions too.
    compiler::set_bit(d.sets.row(compiler::FS_ScratchMark, 0), e);
  }
}

// Mirrors the kills of Solver::apply(), but collects them in the caller's row. A computation adds
// nothing here, because the row tracks only the loss of values that came from before the block.
void note_unavailable(OptimiserState& d, const ExpressionRecord& r, std::vector<std::uint8_t>& w) {
  switch (r.kind) {
    case ER_KillVariable:
      if (r.variable && r.variable < d.nvars) compiler::unite_rows(w.data(), d.sets.variable_row(r.variable), w.size());
      break;
    case ER_KillEscaping: compiler::unite_rows(w.data(), d.sets.row(compiler::FS_ScratchMark, 0), w.size()); break;
    case ER_KillAll: compiler::fill_row(w.data(), 0xFF, w.size()); break;
    default: break;
  }
}

namespace {

bool assignsVariable(const OperandNode* n, std::uint16_t v) {
  for (const ValueRecord* r = n->value->next; r; r = r->next)
    if (r->kind == VK_Variable && r->variable == v) return true;
  return false;
}

// The computation also assigns the expression's temporary, in a statement of its own.
void assignTemporary(Pass1& p, const ExpressionRecord& r, const compiler::ExpressionKey& key) {
  OperandNode* n = r.node;
  // A node that already assigns the temporary needs no second statement.
  if (assignsVariable(n, key.temporary)) return;
  // The last argument decides whether the new statement goes before or after the one that holds
  // the computation.
  TreeItem* item = insert_statement(p, r.block, r.item, n, temporary_assigned_before(r.item->tree));
  append_temporary_record(p, n, key.temporary, item->sequence);
}

}  // namespace

unsigned eliminate_common_subexpressions(Pass1& p) {
  OptimiserState& d = p.optimiser;
  ExpressionCollection c;
  c.memory_reads = true;
  collect_function_expressions(p, c);
  // Set even when there is nothing to eliminate, because branch hoisting compares variable numbers
  // with it.
  d.cse_variables = d.nvars;
  if (c.count == 0) return 0;
  Solver s{p, d, c};
  s.size();
  note_memory_reads(p, c);
  for (const ExpressionRecord& r : c.records) s.apply(r);
  describe_flow_graph(p);
  compiler::solve_available(d.sets, d.graph, false);
  const std::vector<bool> repeat = s.repeats();
  // Only an expression with at least one repeat gets a temporary. If expression 2 is computed in
  // one block and repeated in another, the first computation assigns the temporary and the second
  // reads it; an expression without repeats is left untouched.
  std::vector<bool> needed(c.count + 1u);
  for (std::size_t i = 0; i < repeat.size(); ++i)
    if (repeat[i]) needed[c.records[i].expression] = true;
  unsigned changes = 0;
  for (std::size_t i = 0; i < c.records.size(); ++i) {
    const ExpressionRecord& r = c.records[i];
    if (r.kind != ER_Expression || !r.candidate || !needed[r.expression]) continue;
    compiler::ExpressionKey& key = d.keys.by_number(r.expression);
    // Zero means no temporary yet. The first record met creates it with that node's type, and
    // later records of the same expression share it.
    if (!key.temporary) {
      const char* name = nullptr;
      key.temporary = new_temporary(p, *r.node->value, name);
      if (r.node->op == OP_Indirect) variable_entry(p, key.temporary)->keeps_read = 1;
    }
    if (repeat[i]) {
      make_variable_leaf(p, r.node, variable_entry(p, key.temporary)->name, key.temporary);
      ++changes;
    } else {
      // Every other computation of the expression assigns the temporary, without asking which ones
      // reach a repeat, so each path to a repeat has set it.
      assignTemporary(p, r, key);
    }
  }
  // The new temporaries now count as variables: with 12 in the pool the bound becomes 13. Passes
  // that skip numbers at or above nvars would otherwise ignore them.
  d.nvars = static_cast<std::uint16_t>(p.pools.pools.pool_count(PK_Variables) + 1);
  count_uses(p);
  if (changes) d.changed = true;
  return changes;
}

}  // namespace yelta
