#include "Expressions.h"

#include <algorithm>
#include <iterator>
#include <unordered_map>
#include <unordered_set>

#include "Operations.h"
#include "Pass2.h"
#include "Tables.h"
#include "TreeEdits.h"

namespace yorva {

namespace {

using compiler::ExpressionEvent;

void appendBytes(compiler::KeyBytes& bytes, std::uint64_t w, int n) {
  for (int i = 0; i < n; ++i) bytes.push_back(static_cast<char>((w >> (8 * i)) & 0xFF));
}

// The operations whose value may be kept in a temporary: an addition may be an address
// that code selection forms in the access, relations and logical values are flags.
bool isCandidateOperator(std::uint8_t op) {
  switch (op) {
    case TO_Multiply: case TO_Complement: case TO_Negate: case TO_Divide: case TO_Remainder: case TO_And: case TO_Or:
    case TO_Xor: case TO_ShiftLeft: case TO_ShiftRight: case TO_Subtract: return true;
    default: return false;
  }
}

// The node assigns a variable or memory in the statement.
bool assignsIn(const OperandTreeNode* n, const StatementItem* s) {
  for (const OperandValueRecord* r = n->value->next; r; r = r->next)
    if (belongs_to(r, s)) return true;
  return false;
}

template <class Visit>
void forEachStatement(Pass2& p, Visit visit) {
  for (std::uint16_t i = 0; i < block_count(p); ++i) {
    const std::uint16_t b = p.tables.block_order.blocks[i];
    for (StatementItem* s = block_statements(p, b); s; s = s->next)
      if (is_walkable(s->tree)) visit(b, s);
  }
}

// Operator nodes that statements of two blocks share: a rewrite in one would change the other.
std::unordered_set<const OperandTreeNode*> sharedAcrossBlocks(Pass2& p) {
  std::unordered_map<const OperandTreeNode*, std::uint16_t> seen;
  std::unordered_set<const OperandTreeNode*> shared;
  forEachStatement(p, [&](std::uint16_t b, StatementItem* s) {
    ExpressionWalk walk(0x04);
    walk.begin(s->tree);
    while (OperandTreeNode* n = walk.next()) {
      auto [it, added] = seen.emplace(n, b);
      if (!added && it->second != b) shared.insert(n);
    }
  });
  return shared;
}

struct Collector {
  Pass2& p;
  ExpressionKeyer& keyer;
  ExpressionCollection& c;
  std::unordered_set<const OperandTreeNode*> shared;
  std::unordered_set<const OperandTreeNode*> rejected;  // non-candidates and what reads them

  void add(compiler::ExpressionEventKind kind, std::uint16_t block, std::uint16_t e, std::uint16_t v, bool candidate,
           OperandTreeNode* n, StatementItem* s) {
    c.events.push_back(ExpressionEvent{kind, block, e, v, candidate});
    c.sites.push_back({n, s});
  }
  std::unordered_map<const OperandTreeNode*, std::vector<std::uint16_t>> node_reads;

  // The variables a node reads, sorted and each once: a leaf's own, or the union of its
  // operands' sets, each node's set made once. Walked leaf by leaf, a tree whose nodes are
  // shared (a sum reading the sum before it) would take time growing exponentially, and
  // every node of a long chain would walk the whole chain below it again.
  const std::vector<std::uint16_t>& readsOf(OperandTreeNode* root) {
    std::vector<OperandTreeNode*> stack{root};
    while (!stack.empty()) {
      OperandTreeNode* n = stack.back();
      if (node_reads.count(n)) {
        stack.pop_back();
        continue;
      }
      if (n->kind != NK_Operator) {
        std::vector<std::uint16_t>& own = node_reads[n];
        if (n->kind == NK_Name) own.push_back(n->value->var);
        stack.pop_back();
        continue;
      }
      bool ready = true;
      for (OperandTreeNode* o : {n->left, n->right})
        if (o && !node_reads.count(o)) {
          stack.push_back(o);
          ready = false;
        }
      if (!ready) continue;
      stack.pop_back();
      std::vector<std::uint16_t> both;
      const std::vector<std::uint16_t> none;
      const std::vector<std::uint16_t>& l = n->left ? node_reads[n->left] : none;
      const std::vector<std::uint16_t>& r = n->right ? node_reads[n->right] : none;
      std::set_union(l.begin(), l.end(), r.begin(), r.end(), std::back_inserter(both));
      node_reads[n] = std::move(both);
    }
    return node_reads[root];
  }
  void noteReads(std::uint16_t e, OperandTreeNode* n) {
    if (c.reads.size() <= e) c.reads.resize(e + 1u);
    if (!c.reads[e].empty()) return;
    c.reads[e] = readsOf(n);
    if (c.reads[e].empty()) c.reads[e].push_back(0);
  }
  bool candidate(OperandTreeNode* n, StatementItem* s) {
    bool ok = isCandidateOperator(n->op) && !shared.count(n) && !is_volatile_node(n) && class_of(n) != OC_Bit &&
              n->value->width != 3 && !n->far_mark && (n == s->tree || !assignsIn(n, s));
    for (OperandTreeNode* o : {n->left, n->right}) {
      if (!o) continue;
      if ((o->kind == NK_Operator && rejected.count(o)) || is_volatile_node(o) || assignsIn(o, s) || o->far_mark) ok = false;
    }
    if (!ok) rejected.insert(n);
    return ok;
  }
  void walkOperators(OperandTreeNode* root, StatementItem* s, std::uint16_t block) {
    if (!root || root->kind != NK_Operator) return;
    ExpressionWalk walk(0x04);
    walk.begin(root);
    while (OperandTreeNode* n = walk.next()) {
      const bool ok = candidate(n, s);
      const std::uint16_t e = keyer.key_node(n);
      if (n->value->stmt == s->number && e) {
        noteReads(e, n);
        add(compiler::EE_Computed, block, e, 0, ok, n, s);
      }
      if (n->op == TO_Call) add(compiler::EE_KillEscaping, block, 0, 0, false, n, s);
    }
  }
  void assignments(OperandTreeNode* n, StatementItem* s, std::uint16_t block) {
    for (OperandValueRecord* r = n->value->next; r; r = r->next) {
      if (!belongs_to(r, s)) continue;
      if (r->value_kind == VK_Expression) {
        if (r->tree) walkOperators(r->tree, s, block);
        add(compiler::EE_KillEscaping, block, 0, 0, false, n, s);
      } else if (r->var) {
        add(compiler::EE_KillVariable, block, 0, r->var, false, n, s);
      }
    }
  }
  void statement(StatementItem* s, std::uint16_t block) {
    OperandTreeNode* t = s->tree;
    walkOperators(t, s, block);
    std::vector<OperandTreeNode*> nodes{t};
    if (t->kind == NK_Operator) {
      ExpressionWalk walk(0x04);
      walk.begin(t);
      while (OperandTreeNode* n = walk.next())
        if (n != t) nodes.push_back(n);
    }
    for (OperandTreeNode* n : nodes) assignments(n, s, block);
  }
};

bool movableOperator(const OperandTreeNode* n) {
  return n->op != TO_Call && n->op != TO_Argument && n->op != TO_Return && n->op != TO_UsesEverything &&
         n->op != TO_Compare;
}

// A tree whose nodes no other statement reads, that reads no memory and nothing volatile.
bool movableTree(OperandTreeNode* t) {
  if (is_volatile_node(t)) return false;
  if (t->kind != NK_Operator) return true;
  ExpressionWalk walk(0x04);
  walk.begin(t);
  bool whole = true;
  while (OperandTreeNode* n = walk.next()) {
    if (!movableOperator(n) || is_volatile_node(n) || reads_memory(n)) whole = false;
    for (OperandTreeNode* o : {n->left, n->right})
      if (o && (o->uses != 1 || o->value->next || is_volatile_node(o))) whole = false;
  }
  return whole;
}

// The bytes of the statement's own destinations, each a plain variable; their count, or
// -1 when one is not.
int destinationBytes(const OperandTreeNode* t, const StatementItem* s, compiler::KeyBytes& bytes) {
  int destinations = 0;
  for (const OperandValueRecord* r = t->value->next; r; r = r->next) {
    if (!belongs_to(r, s)) continue;
    if (r->value_kind != VK_Name || !r->var || (r->flags & kVolatileBit)) return -1;
    ++destinations;
    appendBytes(bytes, r->var, 4);
    appendBytes(bytes, r->flags & (kClassMask | kUnsignedBit), 4);
    appendBytes(bytes, r->width, 4);
  }
  return destinations;
}

std::uint16_t internedNumber(ExpressionKeyer& keyer, const compiler::KeyBytes& bytes) {
  compiler::ExpressionKey* k = keyer.table().intern(bytes);
  return k ? k->number : 0;
}

}  // namespace

bool SecondPassKeys::keyable(const OperandTreeNode* n) {
  if (!n->value || n->kind >= NK_Control) return false;
  if (n->kind == NK_Operator) return n->op != TO_Call && n->op != TO_Argument && n->op != TO_UsesEverything;
  return !is_volatile_node(n);
}

void SecondPassKeys::describe(const OperandTreeNode* n, compiler::KeyBytes& bytes) {
  const OperandValueRecord& v = *n->value;
  appendBytes(bytes, v.width, 2);
  appendBytes(bytes, v.flags & (kClassMask | kUnsignedBit), 4);
  appendBytes(bytes, n->far_mark | v.far_mark, 4);
  if (n->kind == NK_Constant) {
    appendBytes(bytes, v.constant, 8);
  } else if (n->kind == NK_Name) {
    // A variable by its number, as a fixed 32-bit value; a name outside the table by its text.
    appendBytes(bytes, v.var, 4);
    if (!v.var && v.name) bytes += v.name;
  }
}

bool keeps_expressions_in_place(Pass2& p) {
  if (!p.writer.function.switches.records.empty()) return true;
  bool found = false;
  forEachStatement(p, [&](std::uint16_t, StatementItem* s) {
    if (s->tree->kind == NK_InlineAssembly || (s->tree->kind == NK_Operator && s->tree->op == TO_UsesEverything)) found = true;
  });
  return found;
}

void collect_expressions(Pass2& p, ExpressionKeyer& keyer, ExpressionCollection& c) {
  c.events.clear();
  c.sites.clear();
  c.reads.clear();
  recount_uses(p);
  Collector collector{p, keyer, c, sharedAcrossBlocks(p), {}, {}};
  forEachStatement(p, [&](std::uint16_t b, StatementItem* s) { collector.statement(s, b); });
  c.count = keyer.table().count();
  if (c.reads.size() <= c.count) c.reads.resize(c.count + 1u);
}

void size_expression_sets(Pass2& p, const ExpressionCollection& c) {
  DataFlowState& d = p.dataflow;
  describe_block_graph(p);
  d.nvars = variable_count(p);
  d.sets.size_for_expressions({d.nvars, d.definitions, d.graph.successors.size(), c.count + 1u});
  d.sets.clear({compiler::FS_DefIn, compiler::FS_DefOut, compiler::FS_DefGen, compiler::FS_DefKill, compiler::FS_VarDefs,
                compiler::FS_ScratchMark});
  for (std::uint16_t e = 1; e <= c.count; ++e)
    for (std::uint16_t v : c.reads[e])
      if (v && v < d.nvars) compiler::note_expression_read(d.sets, v, e);
  const std::vector<bool> escaping = escaping_variables(p);
  std::vector<std::uint8_t> row((d.nvars + 7u) / 8u);
  for (std::uint16_t v = 1; v < d.nvars; ++v)
    if (escaping[v]) compiler::set_bit(row.data(), v);
  compiler::unite_escaping_expressions(d.sets, row.data(), d.nvars);
}

std::uint16_t new_temporary_for(Pass2& p, const OperandTreeNode* n) {
  const std::uint16_t v = variable_of(p, new_temporary(p));
  variable_entry(p, v)->width = n->value->width;
  return v;
}

void make_temporary_leaf(Pass2& p, OperandTreeNode* n, std::uint16_t temporary) {
  n->kind = NK_Name;
  n->op = 0;
  n->left = n->right = nullptr;
  n->far_mark = 0;
  OperandValueRecord* v = n->value;
  v->name = variable_entry(p, temporary)->name;
  v->var = temporary;
  v->value_kind = VK_Name;
  v->constant = 0;
  v->tree = nullptr;
  v->far_mark = 0;
  v->flags = (v->flags & ~(kVolatileBit | kConstBit)) | kNameMarkBit;
}

void store_in_temporary(Pass2& p, std::uint16_t block, StatementItem* at, OperandTreeNode* n, std::uint16_t temporary) {
  for (const OperandValueRecord* r = n->value->next; r; r = r->next)
    if (r->value_kind == VK_Name && r->var == temporary) return;
  auto* item = table_new_as<StatementItem>(p, TK_StatementItems);
  *item = *at;
  item->tree = n;
  item->number = ++p.trees.statement_counter;
  auto* d = table_new_as<OperandValueRecord>(p, TK_ValueRecords);
  *d = *n->value;
  d->flags = (d->flags & ~(kVolatileBit | kConstBit)) | kNameMarkBit;
  d->value_kind = VK_Name;
  d->name = variable_entry(p, temporary)->name;
  d->var = temporary;
  d->stmt = item->number;
  d->tree = nullptr;
  d->far_mark = 0;
  d->copied = 0;
  d->next = nullptr;
  OperandValueRecord** end = &n->value->next;
  while (*end) end = &(*end)->next;
  *end = d;
  const bool before = at->tree->kind == NK_Operator && at->tree->op == TO_Compare;
  if (!before) {
    item->next = at->next;
    at->next = item;
    return;
  }
  StatementItem* previous = nullptr;
  for (StatementItem* s = block_statements(p, block); s && s != at; s = s->next) previous = s;
  item->next = at;
  if (previous) previous->next = item;
  else set_block_statements(p, block, item);
}

std::vector<bool> escaping_variables(Pass2& p) {
  const std::uint16_t nvars = variable_count(p);
  std::vector<bool> escaping(nvars + 1u, false);
  for (std::uint16_t v = 1; v < nvars; ++v) escaping[v] = variable_entry(p, v)->external != 0;
  // A local whose address is taken is reached through pointers as well.
  forEachStatement(p, [&](std::uint16_t, StatementItem* s) {
    ExpressionWalk walk(0x04);
    walk.begin(s->tree);
    while (OperandTreeNode* n = walk.next())
      if ((n->op == TO_Address || n->op == TO_FarAddress) && n->left && n->left->kind == NK_Name &&
          n->left->value->var < nvars)
        escaping[n->left->value->var] = true;
  });
  return escaping;
}

std::uint16_t movable_statement_key(ExpressionKeyer& keyer, StatementItem* s) {
  OperandTreeNode* t = s->tree;
  compiler::KeyBytes bytes;
  const int destinations = destinationBytes(t, s, bytes);
  if (destinations <= 0 || t->uses != destinations || !movableOperator(t) || !movableTree(t)) return 0;
  const std::uint16_t tree = keyer.key_tree(t);
  if (!tree) return 0;
  appendBytes(bytes, tree, 2);
  return internedNumber(keyer, bytes);
}

bool is_call_statement(const StatementItem* s) {
  return s->tree && s->tree->kind == NK_Operator && s->tree->op == TO_Call;
}

bool is_argument_statement(const StatementItem* s) {
  return s->tree && s->tree->kind == NK_Operator && s->tree->op == TO_Argument;
}

std::uint16_t call_part_key(ExpressionKeyer& keyer, StatementItem* s) {
  OperandTreeNode* t = s->tree;
  if (!is_call_statement(s) && !is_argument_statement(s)) return 0;
  compiler::KeyBytes bytes;
  const int destinations = destinationBytes(t, s, bytes);
  if (destinations < 0 || t->uses != std::max(destinations, 1) || is_volatile_node(t)) return 0;
  bytes.push_back(static_cast<char>(t->op));
  appendBytes(bytes, t->value->flags & (kClassMask | kUnsignedBit), 4);
  appendBytes(bytes, t->value->width, 2);
  appendBytes(bytes, t->far_mark | t->value->far_mark, 4);
  OperandTreeNode* o = t->left;
  if (!o || t->right || o->uses != 1 || o->value->next || is_volatile_node(o)) return 0;
  if (is_call_statement(s)) {
    // Only a call by name: the callee is no variable of the function, so its name is its key.
    if (o->kind != NK_Name || !o->value->name || o->far_mark || o->value->far_mark) return 0;
    bytes += o->value->name;
    bytes.push_back('\0');
    bytes.push_back(static_cast<char>(t->call_form));
  } else {
    const std::uint16_t operand = movableTree(o) ? keyer.key_tree(o) : 0;
    if (!operand) return 0;
    appendBytes(bytes, operand, 2);
  }
  return internedNumber(keyer, bytes);
}

StatementEffects effects_of(StatementItem* s) {
  StatementEffects e;
  if (!is_walkable(s->tree)) {
    e.everything = s->tree != nullptr;
    return e;
  }
  auto walkTree = [&](OperandTreeNode* root) {
    compiler::TreeWalk<OperandTreeNode, TreeNodeAccess, compiler::WalkYield::Nodes> walk(0x10);
    walk.begin(root);
    while (OperandTreeNode* n = walk.next()) {
      if (n->kind == NK_Name && n->value->var) e.reads.push_back(n->value->var);
      if (n->kind != NK_Operator) continue;
      if (reads_memory(n)) e.reads_memory = true;
      if (n->op == TO_Call) e.reads_memory = e.changes_memory = true;
      if (n->op == TO_UsesEverything) e.everything = true;
    }
  };
  walkTree(s->tree);
  compiler::TreeWalk<OperandTreeNode, TreeNodeAccess, compiler::WalkYield::Nodes> walk(0x20);
  walk.begin(s->tree);
  std::vector<OperandTreeNode*> stores;
  while (OperandTreeNode* n = walk.next())
    for (const OperandValueRecord* r = n->value->next; r; r = r->next) {
      if (!belongs_to(r, s)) continue;
      if (r->value_kind == VK_Expression) {
        e.changes_memory = true;
        if (r->tree) stores.push_back(r->tree);
      } else if (r->var) {
        e.writes.push_back(r->var);
      }
    }
  for (OperandTreeNode* store : stores) walkTree(store);
  return e;
}

bool may_pass(const StatementEffects& moving, const StatementEffects& other, const std::vector<bool>& escaping) {
  if (moving.everything || other.everything) return false;
  auto meets = [](const std::vector<std::uint16_t>& a, const std::vector<std::uint16_t>& b) {
    return std::any_of(a.begin(), a.end(), [&](std::uint16_t v) { return std::find(b.begin(), b.end(), v) != b.end(); });
  };
  auto escapes = [&](const std::vector<std::uint16_t>& vars) {
    return std::any_of(vars.begin(), vars.end(), [&](std::uint16_t v) { return v < escaping.size() && escaping[v]; });
  };
  if (meets(moving.writes, other.reads) || meets(moving.writes, other.writes) || meets(moving.reads, other.writes))
    return false;
  // What memory and calls reach: the escaping variables.
  if ((moving.changes_memory || escapes(moving.writes)) && (other.reads_memory || other.changes_memory)) return false;
  if ((other.changes_memory || escapes(other.writes)) && (moving.reads_memory || moving.changes_memory)) return false;
  if (moving.changes_memory && escapes(other.reads)) return false;
  if (other.changes_memory && escapes(moving.reads)) return false;
  return true;
}

void unlink_statement(Pass2& p, std::uint16_t block, StatementItem* s) {
  StatementItem* previous = nullptr;
  for (StatementItem* i = block_statements(p, block); i && i != s; i = i->next) previous = i;
  if (previous) previous->next = s->next;
  else set_block_statements(p, block, s->next);
}

void insert_at_front(Pass2& p, std::uint16_t block, StatementItem* s) {
  StatementItem* label = nullptr;
  for (StatementItem* i = block_statements(p, block); i && (!i->tree || is_label(i->tree)); i = i->next) label = i;
  if (label) {
    s->next = label->next;
    label->next = s;
  } else {
    s->next = block_statements(p, block);
    set_block_statements(p, block, s);
  }
}


void move_statements_per_block(Pass2& p, bool reversed,
                               const std::function<unsigned(std::uint16_t, ExpressionKeyer&)>& at_block) {
  if (keeps_expressions_in_place(p)) return;
  recount_uses(p);
  describe_block_graph(p);
  p.dataflow.keys.reset();
  ExpressionKeyer keyer(p.dataflow.keys);
  std::vector<std::uint16_t> order = p.dataflow.graph.order;
  if (reversed) std::reverse(order.begin(), order.end());
  unsigned moved = 0;
  for (std::uint16_t b : order) moved += at_block(b, keyer);
  if (moved) build_dataflow(p);
}

}  // namespace yorva
