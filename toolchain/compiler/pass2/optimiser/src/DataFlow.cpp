/*
 * Recounts how often tree nodes are used, then solves live variables and reaching definitions over
 * the blocks as bit rows; dominators are a separate step. build_dataflow depends on its order: the
 * counts size the rows, definitions are entered in their variables' rows, a scan of each block
 * fills the local rows, and the solvers spread those over the graph. The results stay in
 * p.dataflow, where a pass can replay one statement on a working row through enter_definitions.
 * The replay relies on meeting destination records in the same order as the numbering did.
 */
#include "DataFlow.h"

#include "FlowGraph.h"
#include "Pass2.h"
#include "StatementVisits.h"

namespace yorva {

namespace {

using compiler::set_bit;
using compiler::test_bit;

// Counts one more parent of a node; its first parent names its statement.
void countNode(OperandTreeNode* n, std::uint16_t s) {
  if (!n) return;
  if (n->uses == 0) n->value->stmt = s;
  ++n->uses;
}

void countTree(OperandTreeNode* root, std::uint16_t s) {
  countNode(root, s);
  ExpressionWalk walk;
  walk.begin(root);
  while (OperandTreeNode* n = walk.next()) {
    // The walk reaches a node before its parent counts it, so a count of 0 means the node is new.
    // A counted node with another statement's number had its children counted there, and counting
    // them again would add a parent that does not exist.
    if (n->value->stmt != s && n->uses != 0) continue;
    countNode(n->left, s);
    countNode(n->right, s);
  }
}

// Every node of a tree, leaves included, children before parents, each once.
template <class Visit>
void forEachNode(OperandTreeNode* root, Visit visit) {
  std::vector<std::pair<OperandTreeNode*, bool>> stack{{root, false}};
  std::vector<OperandTreeNode*> seen;
  while (!stack.empty()) {
    auto [n, expanded] = stack.back();
    stack.pop_back();
    if (!n || (n->marks & 0x80)) continue;
    if (!expanded && n->kind == NK_Operator) {
      stack.push_back({n, true});
      stack.push_back({n->right, false});
      stack.push_back({n->left, false});
      continue;
    }
    n->marks |= 0x80;
    seen.push_back(n);
    visit(n);
  }
  // Only nodes marked by this walk are cleared. A walk started from inside visit, as
  // storeThroughMemory does, therefore skips what the outer walk has already visited and leaves
  // the outer marks standing.
  for (OperandTreeNode* n : seen) n->marks &= 0x7F;
}

void resetTree(OperandTreeNode* root) {
  forEachNode(root, [](OperandTreeNode* n) {
    n->uses = 0;
    n->key_offset = 0;
    n->need = 0;
  });
}

template <class Visit>
void forEachStatement(Pass2& p, Visit visit) {
  for (std::uint16_t i = 0; i < block_count(p); ++i) {
    const std::uint16_t b = p.tables.block_order.blocks[i];
    for (StatementItem* s = block_statements(p, b); s; s = s->next) visit(b, s);
  }
}

struct BlockScan {
  Pass2& p;
  DataFlowState& d;
  std::uint16_t block;
  const StatementItem* statement = nullptr;

  std::uint8_t* row(compiler::FlowSet set) { return d.sets.row(set, block); }
  std::size_t bytes(compiler::FlowSet set) { return d.sets.row_bytes(set); }

  void use(std::uint16_t v) {
    if (v && !test_bit(row(compiler::FS_LiveDef), v)) set_bit(row(compiler::FS_LiveUse), v);
  }
  void useExternals() {
    for (std::uint16_t v : d.external_vars) use(v);
  }
  // A variable read earlier in the block stays out of FS_LiveDef, since its old value is needed at
  // the block's start. In x = x + 1 the leaf x is visited first, so x enters FS_LiveUse only.
  void define(std::uint16_t v, OperandTreeNode* node) {
    if (!test_bit(row(compiler::FS_LiveUse), v)) set_bit(row(compiler::FS_LiveDef), v);
    d.definition_nodes.push_back(node);
    d.definition_vars.push_back(v);
    // Entry 0 of definition_nodes is empty, so with nvars 10 the first record pushed makes the
    // size 2 and gets number 11.
    const std::size_t number = d.nvars + d.definition_nodes.size() - 1;
    const std::uint8_t* of_v = d.sets.variable_row(v);
    // The variable's whole row leaves FS_DefGen before the new number enters, so an earlier
    // definition in the block is no longer generated, while FS_DefKill gathers the whole row.
    compiler::subtract_rows(row(compiler::FS_DefGen), of_v, bytes(compiler::FS_DefGen));
    compiler::unite_rows(row(compiler::FS_DefKill), of_v, bytes(compiler::FS_DefKill));
    for (auto set : {compiler::FS_DefGen, compiler::FS_DefKill, compiler::FS_BlockDefs}) set_bit(row(set), number);
  }
  void storeThroughMemory(OperandTreeNode* node, OperandTreeNode* target) {
    // Nothing is subtracted here because the store may miss any given variable: earlier
    // definitions still reach, joined by the undetermined value.
    if (reads_memory(target)) {
      // The undetermined values of every variable that the store may change.
      for (std::uint16_t v : d.external_vars)
        for (auto set : {compiler::FS_DefGen, compiler::FS_DefKill, compiler::FS_BlockDefs}) set_bit(row(set), v);
    }
    d.definition_nodes.push_back(node);
    d.definition_vars.push_back(0);
    // The address is read although the target is written: in *(p + i) = e both p and i are uses,
    // but the outer indirection is not. An indirection inside the address does read memory.
    forEachNode(target, [&](OperandTreeNode* n) {
      if (n->kind == NK_Name) use(n->value->var);
      else if (n != target && reads_memory(n)) useExternals();
    });
  }
  void destinations(OperandTreeNode* n) {
    for (OperandValueRecord* r = n->value->next; r; r = r->next) {
      if (!belongs_to(r, statement)) continue;
      if (r->value_kind == VK_Expression) storeThroughMemory(n, r->tree);
      else if (r->var) define(r->var, n);
    }
  }
  void visit(OperandTreeNode* n) {
    if (n->kind == NK_Name) use(n->value->var);
    if (n->kind == NK_Operator && reads_memory(n)) useExternals();
    // This covers even variables the block has already defined, and for the rest of the block
    // define can add nothing to FS_LiveDef.
    if (n->kind == NK_Operator && n->op == TO_UsesEverything)
      compiler::fill_row(row(compiler::FS_LiveUse), 0xFF, bytes(compiler::FS_LiveUse));
    destinations(n);
  }
};

void markExternals(Pass2& p, DataFlowState& d) {
  std::uint8_t* external = d.sets.row(compiler::FS_Escaping, 0);
  // The list serves the walks that meet a read or store through memory once per node:
  // looking over every variable there grew with the square of a long chain of them.
  d.external_vars.clear();
  for (std::uint16_t v = 1; v < d.nvars; ++v)
    if (variable_entry(p, v)->external) set_bit(external, v), d.external_vars.push_back(v);
  // Whatever /Oa says, a store through memory may change any external variable.
  compiler::copy_row(d.sets.row(compiler::FS_Aliased, 0), external, d.sets.rows().V);
}

// This must run before the block scan: define moves a variable's whole row out of FS_DefGen and
// into FS_DefKill, so the row must already hold definitions from blocks not yet scanned.
void numberVariableDefinitions(Pass2& p, DataFlowState& d) {
  d.sets.hold_entry_definitions(d.nvars);
  std::size_t k = 0;
  forEachStatement(p, [&](std::uint16_t, StatementItem* s) {
    if (!is_walkable(s->tree)) return;
    // In the order in which the block scan meets them.
    forEachNode(s->tree, [&](OperandTreeNode* n) {
      for (OperandValueRecord* r = n->value->next; r; r = r->next) {
        if (!belongs_to(r, s)) continue;
        ++k;
        if (r->value_kind != VK_Expression && r->var) set_bit(d.sets.variable_row_to_fill(r->var), d.nvars + k);
      }
    });
  });
}

// Destination records hang on the statement's root, but also on inner nodes (an inner
// assignment); every node's chain counts.
std::uint16_t countDefinitions(Pass2& p) {
  StatementVisitor v;
  v.mode = 2;
  v.node_callback = [](StatementVisitor& visit) {
    std::uint16_t n = 0;
    for (const OperandValueRecord* r = visit.node->value->next; r; r = r->next)
      if (belongs_to(r, visit.item)) ++n;
    return n;
  };
  return static_cast<std::uint16_t>(1 + walk_function(p, v));
}

// Serves rows of variables and rows of definitions alike, because the undetermined value of
// variable v has definition number v.
void addExternals(DataFlowState& d, compiler::FlowSet set, std::uint16_t block) {
  compiler::unite_rows(d.sets.row(set, block), d.sets.row(compiler::FS_Escaping, 0), d.sets.rows().V);
}

}  // namespace

bool belongs_to(const OperandValueRecord* record, const StatementItem* s) { return record->stmt == s->number; }
bool is_walkable(const OperandTreeNode* tree) { return tree && tree->kind < NK_Control; }
bool reads_memory(const OperandTreeNode* n) {
  return n->kind == NK_Operator && (n->op == TO_Indirect || n->op == TO_BitAccess);
}

void enter_definitions(Pass2& p, StatementItem* s, std::vector<std::uint8_t>& work, std::size_t& counter) {
  DataFlowState& d = p.dataflow;
  const std::size_t bytes = d.sets.row_bytes(compiler::FS_DefIn);
  compiler::TreeWalk<OperandTreeNode, TreeNodeAccess, compiler::WalkYield::Nodes> walk(0x10);
  walk.begin(s->tree);
  while (OperandTreeNode* n = walk.next())
    for (OperandValueRecord* r = n->value->next; r; r = r->next) {
      if (!belongs_to(r, s)) continue;
      // The counter advances even when the record is a store through memory. With nvars 10 and
      // counter 3 the record is number 13 and the counter becomes 4.
      const std::size_t number = d.nvars + counter++;
      if (r->value_kind == VK_Expression) {
        if (r->tree && reads_memory(r->tree))
          for (std::uint16_t v : d.external_vars) set_bit(work.data(), v);
        continue;
      }
      if (!r->var) continue;
      compiler::subtract_rows(work.data(), d.sets.variable_row(r->var), bytes);
      set_bit(work.data(), number);
    }
}

void describe_block_graph(Pass2& p) {
  compiler::BlockGraph& g = p.dataflow.graph;
  const std::uint16_t blocks = table_count(p, TK_Blocks);
  g.order.assign(p.tables.block_order.blocks, p.tables.block_order.blocks + block_count(p));
  g.successors.assign(blocks, {});
  g.predecessors.assign(blocks, {});
  for (std::uint16_t b = 0; b < blocks; ++b) {
    // Link 0 ends the chain. Inserting at the front reverses it: edges chained to 3 and then 5
    // give successors 5, 3.
    for (std::uint16_t l = block_record(p, b)->succs; l; l = flow_edge(p, l)->next_succ)
      g.successors[b].insert(g.successors[b].begin(), flow_edge(p, l)->to);
    for (std::uint16_t l = block_record(p, b)->preds; l; l = flow_edge(p, l)->next_pred)
      g.predecessors[b].insert(g.predecessors[b].begin(), flow_edge(p, l)->from);
  }
}

void recount_uses(Pass2& p) {
  for (std::uint16_t i = 0; i < block_count(p); ++i) {
    const std::uint16_t b = p.tables.block_order.blocks[i];
    for (StatementItem* s = block_statements(p, b); s; s = s->next) {
      if (!is_walkable(s->tree)) continue;
      // Every tree of the block is reset before any is counted. Statements can share nodes, and a
      // reset between counts would wipe what an earlier statement had added.
      resetTree(s->tree);
      for (OperandValueRecord* r = s->tree->value->next; r; r = r->next)
        if (r->value_kind == VK_Expression && r->tree) resetTree(r->tree);
    }
    for (StatementItem* s = block_statements(p, b); s; s = s->next) {
      if (!is_walkable(s->tree)) continue;
      countTree(s->tree, s->number);
      std::uint16_t k = 0;
      for (OperandValueRecord* r = s->tree->value->next; r; r = r->next) {
        if (!belongs_to(r, s)) continue;
        ++k;
        if (r->value_kind == VK_Expression && r->tree) countTree(r->tree, s->number);
      }
      // countTree gave the root one use, and k destinations should make that k, so two records
      // raise 1 to 2. Without the test, a root with no record would lose its one use.
      if (k > 0) s->tree->uses = static_cast<std::uint16_t>(s->tree->uses + k - 1);
    }
  }
}

void build_dataflow(Pass2& p) {
  DataFlowState& d = p.dataflow;
  recount_uses(p);
  describe_block_graph(p);
  d.nvars = variable_count(p);
  d.definitions = countDefinitions(p);
  d.definition_nodes.assign(1, nullptr);
  d.definition_vars.assign(1, 0);
  const std::size_t blocks = d.graph.successors.size();
  d.sets.size_for({d.nvars, d.definitions, blocks, 0});
  d.sets.clear_all_but_dominators();
  markExternals(p, d);
  numberVariableDefinitions(p, d);
  for (std::uint16_t b : d.graph.order) {
    BlockScan scan{p, d, b};
    for (StatementItem* s = block_statements(p, b); s; s = s->next) {
      if (!is_walkable(s->tree) || (s->tree->kind == NK_Name && !s->tree->value->next)) continue;
      scan.statement = s;
      forEachNode(s->tree, [&](OperandTreeNode* n) { scan.visit(n); });
    }
  }
  // These rows are seeded before solving. Code that runs after the function or inside a call may
  // read external variables, so they are live where those blocks end; a call may also change them,
  // hence FS_BlockDefs.
  addExternals(d, compiler::FS_LiveOut, p.trees.exit_block);
  for (std::uint16_t b : p.trees.call_blocks) {
    addExternals(d, compiler::FS_LiveOut, b);
    addExternals(d, compiler::FS_BlockDefs, b);
  }
  compiler::solve_liveness(d.sets, d.graph);
  for (std::uint16_t v = 0; v < d.nvars; ++v) set_bit(d.sets.row(compiler::FS_DefIn, 0), v);
  // A call ends its block: the values it may change are undetermined where the next begins.
  for (std::uint16_t b : p.trees.call_blocks)
    for (std::uint16_t next : d.graph.successors[b]) addExternals(d, compiler::FS_DefIn, next);
  compiler::solve_reaching(d.sets, d.graph);
}

void ComputeDominators(Pass2& p) {
  describe_block_graph(p);
  const std::size_t blocks = p.dataflow.graph.successors.size();
  // The stored counts are passed again, so the rows are sized for the same variables and
  // definitions as in the last build_dataflow.
  p.dataflow.sets.size_for({p.dataflow.nvars, p.dataflow.definitions, blocks, 0});
  compiler::compute_dominators(p.dataflow.sets, p.dataflow.graph);
}

}  // namespace yorva
