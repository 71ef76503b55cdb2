#include "Expressions.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "FlowFacts.h"
#include "Identifiers.h"
#include "Pass1.h"
#include "Pools.h"
#include "SubtreeFacts.h"
#include "TypeDescriptor.h"

namespace yelta {

namespace {

void appendWord(compiler::KeyBytes& bytes, std::uint32_t w, int n) {
  for (int i = 0; i < n; ++i) bytes.push_back(static_cast<char>((w >> (8 * i)) & 0xFF));
}

bool isConversionOperator(std::uint8_t op) {
  return op == 8 || (op >= 25 && op <= 30) || (op >= 41 && op <= 58) || (op >= 61 && op <= 80);
}

bool isVolatileLeaf(const OperandNode* n) {
  return n && n->node_class == NC_Variable && (n->value->flags & VF_Volatile);
}

struct Collector {
  Pass1& p;
  ExpressionKeyer& keyer;
  ExpressionCollection& c;
  std::unordered_set<const OperandNode*> shared;
  std::unordered_set<const OperandNode*> rejected;  // non-candidates and what reads them
  SubtreeReads subtreeReads{};
  // The trees stay as they are while they are collected: a subtree walked before gives
  // nothing again unless it calls or holds a node of the statement being walked.
  SubtreeRecordTable subtrees{};
  std::unordered_set<const OperandNode*> walked{};

  void add(ExpressionRecordKind kind, OperandNode* n, ValueRecord* r, TreeItem* item, std::uint16_t block,
           std::uint16_t e, std::uint16_t v, bool candidate) {
    c.records.push_back({kind, n, r, item, block, e, v, candidate});
  }
  // Indirections stored through; with memory reads, which subtrees read through a pointer.
  std::unordered_set<const OperandNode*> stored{};
  std::unordered_map<const OperandNode*, bool> loads{};
  // Reads through a pointer are kept in this statement: its temporary is assigned after it,
  // or before a statement that changes nothing (the read moves ahead of the rest of it).
  bool keepsMemoryReads = false;

  void noteReads(std::uint16_t e, OperandNode* n) {
    if (c.reads.size() <= e) c.reads.resize(e + 1u);
    if (!c.reads[e].empty()) return;
    c.reads[e] = subtreeReads.of(n);
    if (c.reads[e].empty()) c.reads[e].push_back(0);
    if (!c.memory_reads) return;
    if (c.reads_memory.size() <= e) c.reads_memory.resize(e + 1u);
    c.reads_memory[e] = subtree_fact(loads, n, [](const OperandNode* m, const bool* l, const bool* r) {
      return (m->node_class == NC_Operator && m->op == OP_Indirect) || (l && *l) || (r && *r);
    });
  }
  // A scalar read through a pointer, neither volatile nor stored through.
  bool memoryRead(const OperandNode* n) const {
    return keepsMemoryReads && n->node_class == NC_Operator && n->op == OP_Indirect && n->left && !n->right &&
           !(n->value->flags & VF_Volatile) && value_base(*n->value) < 11 && n->value->size <= 4 &&
           !isVolatileLeaf(n->left) && !stored.count(n);
  }
  bool candidate(OperandNode* n) {
    bool ok = (is_expression_candidate(n) || memoryRead(n)) && !shared.count(n) && !rejected.count(n);
    // An operand that assigns (an inner assignment) must stay where it is computed.
    for (OperandNode* o : {n->left, n->right})
      if (o && ((o->node_class == NC_Operator && rejected.count(o)) || o->value->next)) ok = false;
    if (!ok) rejected.insert(n);
    return ok;
  }
  void expression(OperandNode* n, TreeItem* item, std::uint16_t block) {
    const std::uint16_t e = keyer.key_tree(n);
    if (e) noteReads(e, n);
    add(ER_Expression, n, nullptr, item, block, e, 0, e && candidate(n));
  }
  // The address an array element or a bit field is reached through stays with its access,
  // which code selection forms as one operand.
  // Subtrees an earlier statement walked were marked then.
  template <typename Walked>
  void markAccessAddresses(OperandNode* root, Walked walked) {
    OperatorWalk walk;
    walk.begin(root);
    while (OperandNode* n = walk.next_shallow(walked)) {
      if ((n->op == OP_ArrayElement || n->op == OP_BitFieldNear) && n->left) rejected.insert(n->left);
      // The object an address is formed of, or a function called through a pointer, is not read.
      if (c.memory_reads && (n->op == OP_Address || n->op == OP_Call) && n->left) rejected.insert(n->left);
    }
  }
  void noteStoreTargets(TreeItem* item) {
    OperandNode* t = item->tree;
    if (!t || t->node_class >= NC_Control) return;
    subtrees.for_each_site(t, item->sequence, 0x80, [&](OperandNode* n) {
      for (ValueRecord* r = n->value->next; r; r = r->next)
        if (record_of(r, item) && r->kind == VK_Result && r->target) stored.insert(r->target);
    });
  }
  void walkOperators(OperandNode* root, TreeItem* item, std::uint16_t block) {
    if (!root || root->node_class != NC_Operator) return;
    const auto nothingNew = [&](OperandNode* n) {
      if (!walked.count(n)) return false;
      const SubtreeRecords& f = subtrees.of(n);
      return !f.calls && !f.mayBeNumbered(item->sequence);
    };
    markAccessAddresses(root, nothingNew);
    OperatorWalk walk;
    walk.begin(root);
    while (OperandNode* n = walk.next_shallow(nothingNew)) {
      if (!walked.insert(n).second && nothingNew(n)) continue;
      const bool ok = candidate(n);
      const std::uint16_t e = keyer.key_node(n);
      if (n->value->statement == item->sequence && e) {
        noteReads(e, n);
        add(ER_Expression, n, nullptr, item, block, e, 0, ok);
      }
      if (n->op == OP_Call) add(ER_KillEscaping, n, nullptr, item, block, 0, 0, false);
    }
  }
  void kills(TreeItem* item, std::uint16_t block) {
    std::vector<std::pair<OperandNode*, ValueRecord*>> records;
    subtrees.for_each_site(item->tree, item->sequence, 0x80, [&](OperandNode* n) {
      for (ValueRecord* r = n->value->next; r; r = r->next)
        if (record_of(r, item)) records.emplace_back(n, r);
    });
    for (auto [n, r] : records) {
      if (r->kind == VK_Result) {
        if (r->target) walkOperators(r->target->left, item, block);
        add(ER_KillEscaping, n, r, item, block, 0, 0, false);
      } else if (r->kind == VK_Variable) {
        add(ER_KillVariable, n, r, item, block, 0, r->variable, false);
      }
    }
  }
  static bool changesNothing(TreeItem* item) {
    const StatementEffects e = statement_effects(item);
    return !e.calls && !e.stores && e.assigned.empty() && !e.touches_volatile && !e.assembly;
  }
  void statement(TreeItem* item, std::uint16_t block, bool sinking) {
    OperandNode* t = item->tree;
    if (!t || t->node_class == NC_Control) return;
    if (t->node_class >= NC_Statement) return add(ER_KillAll, t, nullptr, item, block, 0, 0, false);
    if (t->node_class == NC_Operator) {
      keepsMemoryReads = c.memory_reads && (!temporary_assigned_before(t) || changesNothing(item));
      walkOperators(t, item, block);
    }
    else if (sinking && t->value->statement == item->sequence) expression(t, item, block);
    kills(item, block);
  }
};

}  // namespace

std::unordered_set<const OperandNode*> nodes_shared_across_blocks(Pass1& p) {
  std::unordered_map<const OperandNode*, std::uint16_t> seen;
  std::unordered_set<const OperandNode*> shared;
  for (std::uint16_t b : p.semantics.flow.layout)
    for (TreeItem* t = block_at(p, b).trees; t; t = t->next) {
      if (!t->tree || t->tree->node_class != NC_Operator) continue;
      // Below a node this block has seen, every node has been seen in it.
      const auto seenHere = [&](const OperandNode* n) {
        auto it = seen.find(n);
        return it != seen.end() && (it->second == b || shared.count(n));
      };
      OperatorWalk walk;
      walk.begin(t->tree);
      while (OperandNode* n = walk.next_shallow(seenHere)) {
        auto [it, added] = seen.emplace(n, b);
        if (!added && it->second != b) shared.insert(n);
      }
    }
  return shared;
}

std::vector<std::uint16_t> variables_read(OperandNode* root) {
  std::vector<std::uint16_t> reads;
  if (!root || root->node_class >= NC_Control) return reads;
  // Its own mark: the callers may be inside walks of their own.
  NodeWalk walk(0x20);
  walk.begin(root);
  while (OperandNode* n = walk.next())
    if (n->node_class == NC_Variable) reads.push_back(n->value->variable);
  return reads;
}

bool FirstPassKeys::keyable(const OperandNode* n) {
  if (!n->value || n->node_class >= NC_Control) return false;
  if (n->node_class == NC_Operator) return n->op != OP_Call && n->op != OP_Argument;
  return !(n->value->flags & VF_Volatile);
}

void FirstPassKeys::describe(const OperandNode* n, compiler::KeyBytes& bytes) {
  const ValueRecord& v = *n->value;
  appendWord(bytes, v.size, 2);
  appendWord(bytes, v.flags & (VF_Unsigned | VF_BitField), 4);
  if (n->node_class == NC_Operator) {
    bytes.push_back(static_cast<char>(n->difference));
  } else if (n->node_class == NC_Constant) {
    appendWord(bytes, v.word[0], 4);
    appendWord(bytes, v.word[1], 4);
  } else {
    appendWord(bytes, v.variable, 2);
    if (!v.variable && v.name) bytes += v.name;
  }
}

bool temporary_assigned_before(const OperandNode* tree) {
  return tree->node_class == NC_Operator && tree->op >= OP_Argument && tree->op <= OP_BranchLast && tree->op != OP_Call;
}

bool is_expression_candidate(const OperandNode* n) {
  if (!n || n->node_class != NC_Operator) return false;
  const std::uint8_t op = n->op;
  if (op == OP_Address || op == OP_Not || (op >= 16 && op <= 23) || (op >= 31 && op <= 40) || op == 59) return false;
  if (op == OP_Indirect || op == OP_BitFieldFar || isConversionOperator(op)) return false;
  return !isVolatileLeaf(n->left) && !isVolatileLeaf(n->right);
}

void collect_expressions(Pass1& p, ExpressionKeyer& keyer, ExpressionCollection& c, bool sinking) {
  c.records.clear();
  c.reads.clear();
  Collector collector{p, keyer, c, nodes_shared_across_blocks(p), {}, {}, {}, {}, {}, {}};
  if (c.memory_reads)
    for (std::uint16_t b : p.semantics.flow.layout)
      for (TreeItem* t = block_at(p, b).trees; t; t = t->next) collector.noteStoreTargets(t);
  for (std::uint16_t b : p.semantics.flow.layout)
    for (TreeItem* t = block_at(p, b).trees; t; t = t->next) collector.statement(t, b, sinking);
  c.count = keyer.table().count();
  if (c.reads.size() <= c.count) c.reads.resize(c.count + 1u);
  if (c.reads_memory.size() <= c.count) c.reads_memory.resize(c.count + 1u);
}

void collect_function_expressions(Pass1& p, ExpressionCollection& c) {
  OptimiserState& d = p.optimiser;
  d.keys.reset();
  ExpressionKeyer keyer(d.keys);
  collect_expressions(p, keyer, c, false);
  d.nvars = static_cast<std::uint16_t>(p.pools.pools.pool_count(PK_Variables) + 1);
}

std::uint16_t tree_key(ExpressionKeyer& keyer, OperandNode* tree) {
  if (!tree || tree->node_class >= NC_Control) return 0;
  return keyer.key_tree(tree);
}

ValueRecord* single_assignment(OperandNode* tree, const TreeItem* item) {
  ValueRecord* found = nullptr;
  for (ValueRecord* r = tree->value->next; r; r = r->next) {
    if (!record_of(r, item)) continue;
    if (found || r->kind != VK_Variable) return nullptr;
    found = r;
  }
  return found;
}

bool same_statement(ExpressionKeyer& keyer, TreeItem* a, TreeItem* b) {
  if (!a->tree || !b->tree || a->tree->node_class >= NC_Control || b->tree->node_class >= NC_Control) return false;
  const ValueRecord* ra = single_assignment(a->tree, a);
  const ValueRecord* rb = single_assignment(b->tree, b);
  if (!ra || !rb || ra->variable != rb->variable || !ra->variable || value_base(*ra) != value_base(*rb) ||
      ((ra->flags ^ rb->flags) & VF_Volatile))
    return false;
  const std::uint16_t k = tree_key(keyer, a->tree);
  return k && k == tree_key(keyer, b->tree);
}

bool tree_moves_whole(OperandNode* tree) {
  if (!tree || tree->node_class != NC_Operator) return tree != nullptr;
  OperatorWalk walk;
  walk.begin(tree);
  while (OperandNode* n = walk.next())
    if (n->uses > 1 || (n != tree && n->value->next)) return false;
  return true;
}

namespace {

void noteNode(StatementEffects& e, OperandNode* n, const TreeItem* item, bool root, bool target,
              std::vector<const OperandNode*>& addressed) {
  if (n->node_class != NC_Constant && (n->value->flags & VF_Volatile)) e.touches_volatile = true;
  if (n->node_class == NC_Operator) {
    if (n->op == OP_Call || n->op == OP_Argument) e.calls = true;
    if (n->op == OP_Address && n->left) addressed.push_back(n->left);
    if (is_indirect_store(n) && !target) e.loads = true;
  } else if (n->node_class == NC_Variable && n->value->variable) {
    e.reads.push_back(n->value->variable);
  }
  for (ValueRecord* r = n->value->next; r; r = r->next) {
    if (!record_of(r, item)) continue;
    if (r->flags & VF_Volatile) e.touches_volatile = true;
    if (r->kind == VK_Result) {
      e.stores = true;
      if (!root) e.inner_stores = true;
    } else if (r->kind == VK_Variable) {
      e.assigned.push_back(r->variable);
      if (!root) e.inner_assigned.push_back(r->variable);
    }
  }
}

void walkEffects(StatementEffects& e, OperandNode* tree, const TreeItem* item, bool isStatementTree,
                 std::vector<const OperandNode*>& addressed) {
  NodeWalk walk(0x10);
  walk.begin(tree);
  while (OperandNode* n = walk.next()) noteNode(e, n, item, isStatementTree && n == tree, !isStatementTree && n == tree, addressed);
}

bool contains(const std::vector<std::uint16_t>& list, std::uint16_t v) {
  return std::find(list.begin(), list.end(), v) != list.end();
}

bool anyEscaping(const std::vector<std::uint16_t>& vars, const std::uint8_t* escaping, std::uint16_t nvars) {
  for (std::uint16_t v : vars)
    if (v < nvars && compiler::test_bit(escaping, v)) return true;
  return false;
}

}  // namespace

StatementEffects statement_effects(TreeItem* item) {
  StatementEffects e;
  OperandNode* t = item->tree;
  if (!t || t->node_class == NC_Control || t->node_class == NC_Scope) return e;
  if (t->node_class == NC_Statement) {
    e.assembly = true;
    return e;
  }
  std::vector<const OperandNode*> addressed;
  walkEffects(e, t, item, true, addressed);
  for (ValueRecord* r = t->value->next; r; r = r->next)
    if (record_of(r, item) && r->kind == VK_Result && r->target) walkEffects(e, r->target, item, false, addressed);
  // The operand of an address is no read of its value (it is a private leaf).
  for (const OperandNode* a : addressed)
    if (a->node_class == NC_Variable)
      if (auto it = std::find(e.reads.begin(), e.reads.end(), a->value->variable); it != e.reads.end()) e.reads.erase(it);
  return e;
}

bool statements_commute(const StatementEffects& moved, std::uint16_t variable, const StatementEffects& other,
                        const std::uint8_t* escaping, std::uint16_t nvars) {
  if (moved.assembly || other.assembly || moved.touches_volatile || other.touches_volatile) return false;
  if (moved.calls || moved.stores) return false;
  if (contains(other.reads, variable) || contains(other.assigned, variable)) return false;
  for (std::uint16_t v : moved.reads)
    if (contains(other.assigned, v)) return false;
  const bool outside = other.calls || other.stores;
  // A call or an access through a pointer may reach an escaping variable.
  if (variable < nvars && compiler::test_bit(escaping, variable) && (outside || other.loads)) return false;
  if ((moved.loads || anyEscaping(moved.reads, escaping, nvars)) && outside) return false;
  return true;
}

const ValueRecord* movable_assignment(TreeItem* t, const StatementEffects& effects) {
  OperandNode* tree = t->tree;
  if (!tree || tree->node_class >= NC_Control || tree->uses > 1 || !tree_moves_whole(tree)) return nullptr;
  if (tree->node_class == NC_Operator && (tree->op == OP_Call || tree->op == OP_Argument || is_indirect_store(tree)))
    return nullptr;
  if (effects.calls || effects.stores || effects.touches_volatile) return nullptr;
  const ValueRecord* r = single_assignment(tree, t);
  if (!r || is_temporary_name(r->name) || (r->flags & VF_Volatile) || !r->variable) return nullptr;
  return r;
}

std::uint16_t new_temporary(Pass1& p, const ValueRecord& v, const char*& name) {
  name = new_temporary_name(p);
  const std::uint16_t count = p.pools.pools.pool_count(PK_Variables);
  VariableEntry* e = compiler::pool_new_as<VariableEntry>(p.pools.pools, PK_Variables);
  e->name = name;
  e->kind = VT_Temporary;
  e->size = v.size;
  return static_cast<std::uint16_t>(count + 1);
}

TreeItem* insert_statement(Pass1& p, std::uint16_t block, TreeItem* at, OperandNode* tree, bool before) {
  TreeItem* t = compiler::pool_new_as<TreeItem>(p.pools.pools, PK_TreeItems);
  *t = *at;
  t->tree = tree;
  t->sequence = p.semantics.statement_number++;
  t->new_line = 0;
  BasicBlock& b = block_at(p, block);
  if (before) {
    TreeItem** link = &b.trees;
    while (*link && *link != at) link = &(*link)->next;
    t->next = at;
    *link = t;
  } else {
    t->next = at->next;
    at->next = t;
    if (b.tail == &at->next) b.tail = &t->next;
  }
  return t;
}

void make_variable_leaf(Pass1& p, OperandNode* n, const char* name, std::uint16_t variable) {
  n->node_class = NC_Variable;
  n->op = 0;
  n->left = n->right = nullptr;
  n->temp = 0;
  ValueRecord& v = *n->value;
  v.name = name;
  v.variable = variable;
  v.kind = VK_Variable;
  v.symbol = nullptr;
  v.word[0] = v.word[1] = 0;
  decay_array_type(p, v);
}

ValueRecord* append_temporary_record(Pass1& p, OperandNode* n, std::uint16_t temporary, std::uint16_t statement) {
  ValueRecord* t = copy_value_record(p, *n->value);
  t->name = variable_entry(p, temporary)->name;
  t->variable = temporary;
  t->kind = VK_Variable;
  t->symbol = nullptr;
  t->flags &= ~(VF_Const | VF_Volatile);
  t->statement = statement;
  t->next = nullptr;
  t->target = nullptr;
  decay_array_type(p, *t);
  ValueRecord** link = &n->value->next;
  while (*link) link = &(*link)->next;
  *link = t;
  return t;
}

void decay_array_type(Pass1& p, ValueRecord& v) {
  if (!v.type_length || !v.type || v.type[0] != DV_Array) return;
  auto* type = reinterpret_cast<std::uint8_t*>(string_space(p, 2));
  type[0] = DV_Pointer;
  type[1] = 0;
  v.type = type;
  v.type_length = 2;
}

}  // namespace yelta
