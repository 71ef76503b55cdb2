#include "FlowFacts.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "Identifiers.h"
#include "Pass1.h"
#include "Pools.h"
#include "SubtreeFacts.h"

namespace yelta {

namespace {

using compiler::FlowSet;
using compiler::set_bit;
using compiler::test_bit;

OptimiserState& state(Pass1& p) { return p.optimiser; }

bool walkable(const OperandNode* tree) { return tree && tree->node_class < NC_Control; }

// Every node of a tree once, leaves included, children before parents.
template <class Visit>
void forEachNode(OperandNode* root, std::uint8_t mark, Visit visit) {
  if (!walkable(root)) return;
  compiler::TreeWalk<OperandNode, FirstPassVisits, compiler::WalkYield::Nodes> walk(mark);
  walk.begin(root);
  while (OperandNode* n = walk.next()) visit(n);
}

void countNode(OperandNode* n, std::uint16_t statement) {
  if (!n) return;
  if (n->uses == 0) n->value->statement = statement;
  ++n->uses;
}

// A node an earlier statement counted first has had its operands counted there: the walk
// does not go below it, so a statement that reads every earlier statement's value costs
// only its own nodes.
void countTree(OperandNode* root, std::uint16_t statement) {
  countNode(root, statement);
  OperatorWalk walk;
  walk.begin(root);
  const auto countedBefore = [statement](OperandNode* n) { return n->value->statement != statement && n->uses != 0; };
  while (OperandNode* n = walk.next_shallow(countedBefore)) {
    if (countedBefore(n)) continue;
    countNode(n->left, statement);
    countNode(n->right, statement);
  }
}

// Every node below the roots once, however many statements share it.
class SharedNodes {
 public:
  template <class Visit>
  void reset(OperandNode* root, Visit visit) {
    if (!walkable(root)) return;
    stack_.push_back(root);
    while (!stack_.empty()) {
      OperandNode* n = stack_.back();
      stack_.pop_back();
      if (!n || !seen_.insert(n).second) continue;
      visit(n);
      if (n->node_class == NC_Operator) {
        stack_.push_back(n->right);
        stack_.push_back(n->left);
      }
    }
  }

 private:
  std::unordered_set<const OperandNode*> seen_;
  std::vector<OperandNode*> stack_;
};

void resetNode(OperandNode* n) {
  n->uses = 0;
  n->need = 0;
}

template <class Visit>
void forEachStatement(Pass1& p, Visit visit) {
  for (std::uint16_t b : p.semantics.flow.layout)
    for (TreeItem* t = block_at(p, b).trees; t; t = t->next)
      if (walkable(t->tree)) visit(b, t);
}

bool isCall(const OperandNode* n) { return n->node_class == NC_Operator && n->op == OP_Call; }

// The definition sites of the statements of one block, in the order the numbering, the
// counting and the block scan all meet them: per statement every node children first,
// each node's own records in chain order. A statement's tree shares the nodes of the
// earlier statements whose values it reads; a subtree an earlier statement of the block
// walked is not walked again unless it may hold this statement's records or a call, as
// what its nodes did (their reads) has been seen already.
class BlockSites {
 public:
  explicit BlockSites(SubtreeRecordTable& facts) : facts_(facts) {}
  void enterBlock() { walked_.clear(); }
  template <class Node, class Record>
  void statement(TreeItem* item, Node node, Record record) {
    if (item->tree->node_class == NC_Variable && !item->tree->value->next) return;
    const std::uint16_t s = item->sequence;
    const auto seenBefore = [&](OperandNode* n) { return walked_.count(n) && facts_.holds_nothing_of(n, s); };
    NodeWalk walk(1);
    walk.begin(item->tree);
    while (OperandNode* n = walk.next_shallow(seenBefore)) {
      if (!walked_.insert(n).second && seenBefore(n)) continue;
      node(n);
      for (ValueRecord* r = n->value->next; r; r = r->next)
        if (record_of(r, item)) record(n, r);
    }
  }

 private:
  std::unordered_set<const OperandNode*> walked_;
  SubtreeRecordTable& facts_;
};

// Every statement of the function in block order, with the sites of each. The facts serve
// every walk until the trees change.
template <class Block, class Node, class Record>
void forEachBlockSite(Pass1& p, SubtreeRecordTable& facts, Block block, Node node, Record record) {
  BlockSites sites(facts);
  for (std::uint16_t b : p.semantics.flow.layout) {
    sites.enterBlock();
    block(b);
    for (TreeItem* t = block_at(p, b).trees; t; t = t->next)
      if (walkable(t->tree)) sites.statement(t, node, record);
  }
}

struct BlockScan {
  Pass1& p;
  OptimiserState& d;
  std::uint16_t block;
  BlockDefinitionKills kills{};

  std::uint8_t* row(FlowSet set) { return d.sets.row(set, block); }
  std::uint8_t* escaping() { return d.sets.row(compiler::FS_Escaping, 0); }

  void use(std::uint16_t v) {
    if (v && v < d.nvars && !test_bit(row(compiler::FS_LiveDef), v)) set_bit(row(compiler::FS_LiveUse), v);
  }
  void useEscaping() {
    for (std::uint16_t v = 1; v < d.nvars; ++v)
      if (test_bit(escaping(), v)) use(v);
  }
  // Values from outside the function's own code: the entry definitions of a set of variables.
  void outsideValues(const std::uint8_t* vars) {
    for (std::uint16_t v = 1; v < d.nvars; ++v)
      if (test_bit(vars, v))
        for (FlowSet s : {compiler::FS_DefGen, compiler::FS_DefKill, compiler::FS_BlockDefs}) set_bit(row(s), v);
  }
  void define(std::uint16_t v, OperandNode* node) {
    d.definition_nodes.push_back(node);
    d.definition_vars.push_back(v);
    if (!v || v >= d.nvars) return;
    if (!test_bit(row(compiler::FS_LiveUse), v)) set_bit(row(compiler::FS_LiveDef), v);
    const std::size_t number = d.nvars + d.definition_nodes.size() - 1;
    const std::uint8_t* ofV = d.sets.variable_row(v);
    const std::size_t n = d.sets.row_bytes(compiler::FS_DefGen);
    if (kills.kill(row(compiler::FS_DefGen), ofV, n, v, number)) compiler::unite_rows(row(compiler::FS_DefKill), ofV, n);
    for (FlowSet s : {compiler::FS_DefGen, compiler::FS_DefKill, compiler::FS_BlockDefs}) set_bit(row(s), number);
  }
  void storeThrough(OperandNode* target) {
    d.definition_nodes.push_back(target);
    d.definition_vars.push_back(0);
    if (is_indirect_store(target)) outsideValues(d.sets.row(compiler::FS_Aliased, 0));
    forEachNode(target, 0x80, [&](OperandNode* n) {
      if (n->node_class == NC_Variable) use(n->value->variable);
      else if (n != target && is_indirect_store(n)) useEscaping();
    });
  }
  void node(OperandNode* n) {
    if (n->node_class == NC_Variable) use(n->value->variable);
    if (is_indirect_store(n)) useEscaping();
    // A call may read and change every escaping variable.
    if (isCall(n)) {
      useEscaping();
      outsideValues(escaping());
    }
  }
  void record(OperandNode* n, ValueRecord* r) {
    d.definition_records.push_back(r);
    if (r->kind == VK_Result) return storeThrough(r->target);
    define(r->variable, n);
  }
};

void markEscaping(Pass1& p, OptimiserState& d) {
  std::uint8_t* escaping = d.sets.row(compiler::FS_Escaping, 0);
  for (std::uint16_t v = 1; v < d.nvars; ++v) {
    const VariableEntry* e = variable_entry(p, v);
    // The return value is read after the function's own code.
    if (e->kind <= VT_External || std::strcmp(e->name, "@ret") == 0) set_bit(escaping, v);
  }
  // Whatever /Oa says, a store through a pointer may change any escaping variable.
  compiler::copy_row(d.sets.row(compiler::FS_Aliased, 0), escaping, d.sets.rows().V);
}

void numberVariableDefinitions(Pass1& p, OptimiserState& d, SubtreeRecordTable& facts) {
  d.sets.hold_entry_definitions(d.nvars);
  std::size_t k = 0;
  forEachBlockSite(p, facts, [](std::uint16_t) {}, [](OperandNode*) {}, [&](OperandNode*, ValueRecord* r) {
    ++k;
    if (r->kind != VK_Result && r->variable && r->variable < d.nvars)
      set_bit(d.sets.variable_row_to_fill(r->variable), d.nvars + k);
  });
}

std::uint16_t countDefinitions(Pass1& p, SubtreeRecordTable& facts) {
  std::size_t n = 1;
  forEachBlockSite(p, facts, [](std::uint16_t) {}, [](OperandNode*) {}, [&](OperandNode*, ValueRecord*) { ++n; });
  return static_cast<std::uint16_t>(n > 0xFFFF ? 0xFFFF : n);
}

void addEscaping(OptimiserState& d, FlowSet set, std::uint16_t block) {
  compiler::unite_rows(d.sets.row(set, block), d.sets.row(compiler::FS_Escaping, 0), d.sets.rows().V);
}

// A block that closes a loop (its one successor lies at or before it) keeps the escaping
// variables live around the loop.
void keepEscapingAroundLoops(Pass1& p, OptimiserState& d) {
  const std::vector<std::uint16_t>& order = p.semantics.flow.layout;
  std::unordered_map<std::uint16_t, std::size_t> firstAt;
  for (std::size_t i = 0; i < order.size(); ++i) firstAt.try_emplace(order[i], i);
  for (std::size_t i = 0; i < order.size(); ++i) {
    const BasicBlock& b = block_at(p, order[i]);
    if (!b.successor[0] || b.successor[1]) continue;
    const auto at = firstAt.find(b.successor[0]);
    if (at != firstAt.end() && at->second <= i) addEscaping(d, compiler::FS_LiveOut, order[i]);
  }
}

}  // namespace

std::uint16_t FirstPassVisits::block_count(Pass1& p) { return static_cast<std::uint16_t>(p.semantics.flow.layout.size()); }
std::uint16_t FirstPassVisits::block_at(Pass1& p, std::uint16_t position) { return p.semantics.flow.layout[position]; }
TreeItem* FirstPassVisits::first_item(Pass1& p, std::uint16_t block) { return yelta::block_at(p, block).trees; }

bool BlockDefinitionKills::kill(std::uint8_t* row, const std::uint8_t* definitions, std::size_t bytes, std::uint16_t v,
                                std::size_t bit) {
  auto [last, first] = last_.try_emplace(v, bit);
  if (first) {
    compiler::subtract_rows(row, definitions, bytes);
    return true;
  }
  for (std::size_t b : {std::size_t{v}, last->second})
    if (test_bit(definitions, b)) compiler::clear_bit(row, b);
  last->second = bit;
  return false;
}

bool record_of(const ValueRecord* r, const TreeItem* item) { return r->statement == item->sequence; }

bool is_indirect_store(const OperandNode* n) {
  return n && n->node_class == NC_Operator &&
         (n->op == OP_Indirect || n->op == OP_ArrayElement || n->op == OP_BitFieldNear || n->op == OP_BitFieldFar);
}

bool is_temporary_name(const char* name) { return name && name[0] == '@' && std::strcmp(name, "@ret") != 0; }

void describe_flow_graph(Pass1& p) {
  compiler::BlockGraph& g = state(p).graph;
  const FlowState& f = p.semantics.flow;
  const std::size_t blocks = f.blocks.size();
  g.order = f.layout;
  g.successors.assign(blocks, {});
  g.predecessors.assign(blocks, {});
  for (std::size_t b = 0; b < blocks; ++b) {
    g.successors[b] = block_successors(p, static_cast<std::uint16_t>(b));
    g.predecessors[b] = f.blocks[b].predecessors;
  }
}

// Every tree is reset before any is counted: a loop's copied test shares nodes with the
// test in another block, and each parent in either block counts.
void count_uses(Pass1& p) {
  SharedNodes nodes;
  forEachStatement(p, [&](std::uint16_t, TreeItem* t) {
    nodes.reset(t->tree, resetNode);
    for (ValueRecord* r = t->tree->value->next; r; r = r->next)
      if (r->kind == VK_Result && r->target) nodes.reset(r->target, resetNode);
  });
  for (std::uint16_t b : p.semantics.flow.layout) {
    for (TreeItem* t = block_at(p, b).trees; t; t = t->next) {
      if (!walkable(t->tree)) continue;
      countTree(t->tree, t->sequence);
      std::uint16_t k = 0;
      for (ValueRecord* r = t->tree->value->next; r; r = r->next) {
        if (!record_of(r, t)) continue;
        ++k;
        if (r->kind == VK_Result && r->target) countTree(r->target, t->sequence);
      }
      if (k > 0) t->tree->uses = static_cast<std::uint16_t>(t->tree->uses + k - 1);
    }
  }
}

void refresh_flow_facts(Pass1& p) {
  OptimiserState& d = state(p);
  describe_flow_graph(p);
  d.nvars = static_cast<std::uint16_t>(p.pools.pools.pool_count(PK_Variables) + 1);
  SubtreeRecordTable facts;
  d.definitions = countDefinitions(p, facts);
  d.definition_nodes.assign(1, nullptr);
  d.definition_vars.assign(1, 0);
  d.definition_records.assign(1, nullptr);
  const std::size_t blocks = d.graph.successors.size();
  d.sets.size_for({d.nvars, d.definitions, blocks, 0});
  d.sets.clear_all_but_dominators();
  markEscaping(p, d);
  numberVariableDefinitions(p, d, facts);
  BlockScan scan{p, d, 0};
  forEachBlockSite(
      p, facts,
      [&](std::uint16_t b) {
        scan.block = b;
        scan.kills.enter_block();
      },
      [&](OperandNode* n) { scan.node(n); },
      [&](OperandNode* n, ValueRecord* r) { scan.record(n, r); });
  if (p.semantics.flow.exit_block) addEscaping(d, compiler::FS_LiveOut, p.semantics.flow.exit_block);
  keepEscapingAroundLoops(p, d);
  compiler::solve_liveness(d.sets, d.graph);
  if (!d.graph.order.empty())
    for (std::uint16_t v = 0; v < d.nvars; ++v) set_bit(d.sets.row(compiler::FS_DefIn, d.graph.order.front()), v);
  compiler::solve_reaching(d.sets, d.graph);
}

void mark_escaping_variables(Pass1& p) { markEscaping(p, state(p)); }

void compute_dominator_sets(Pass1& p) {
  OptimiserState& d = state(p);
  describe_flow_graph(p);
  // Block 0 is no block of the function: it stands for the entry, so that the first block
  // laid out is dominated by itself and the entry only.
  if (!d.graph.order.empty() && d.graph.order.front() != 0) {
    d.graph.successors[0].push_back(d.graph.order.front());
    d.graph.predecessors[d.graph.order.front()].push_back(0);
  }
  d.sets.size_for({d.nvars, d.definitions, d.graph.successors.size(), 0});
  compiler::compute_dominators(d.sets, d.graph);
}

void unlink_item(Pass1& p, std::uint16_t block, TreeItem* item) {
  for (TreeItem** link = &block_at(p, block).trees; *link; link = &(*link)->next)
    if (*link == item) return unlink_item_at(p, block, link);
}

void unlink_item_at(Pass1& p, std::uint16_t block, TreeItem** link) {
  BasicBlock& b = block_at(p, block);
  TreeItem* item = *link;
  *link = item->next;
  if (b.tail == &item->next) b.tail = link;
  item->next = nullptr;
}

int single_bit_index(std::uint32_t word) {
  if (word == 0 || (word & (word - 1)) != 0) return -1;
  int i = 0;
  while (!(word & 1u)) {
    word >>= 1;
    ++i;
  }
  return i;
}

}  // namespace yelta
