// Counted loops: a loop whose variable starts at a constant, moves by a constant step once
// a turn, and is tested against a constant limit in the loop's only exit runs a number of
// turns known before it starts. Its last values and sums are then computed once in the
// preheader, and a loop of at most one statement and three turns is written out there.
#include <algorithm>
#include <unordered_set>
#include <vector>

#include "Expressions.h"
#include "FlowFacts.h"
#include "Loops.h"
#include "Optimiser.h"
#include "Pass1.h"
#include "Statements.h"

namespace yelta {

namespace {

using compiler::test_bit;

bool isCompareBranch(const OperandNode* n) {
  return n && n->node_class == NC_Operator && n->op >= OP_BranchFirst && n->op <= OP_BranchLast;
}

bool isLeafOf(const OperandNode* n, std::uint16_t v) {
  return n && n->node_class == NC_Variable && n->value->variable == v;
}

// The widths of the integer types a loop variable may have; 0 for the others.
int widthOf(std::uint8_t base) {
  switch (base) {
    case BT_Char: case BT_UnsignedChar: return 8;
    case BT_Int: case BT_UnsignedInt: return 16;
    case BT_Long: case BT_UnsignedLong: return 32;
    default: return 0;
  }
}
bool isUnsignedBase(std::uint8_t base) {
  return base == BT_UnsignedChar || base == BT_UnsignedInt || base == BT_UnsignedLong;
}

std::int64_t readConstant(const ValueRecord& v, int width, bool unsignedValue) {
  const std::uint64_t mask = (std::uint64_t{1} << width) - 1;
  const std::uint64_t bits = v.word[0] & mask;
  if (unsignedValue || !(bits >> (width - 1))) return static_cast<std::int64_t>(bits);
  return static_cast<std::int64_t>(bits) - static_cast<std::int64_t>(mask) - 1;
}

// The word a constant of the base type holds for `value`, as folding writes it.
std::uint32_t constantWord(std::int64_t value, std::uint8_t base) {
  const auto bits = static_cast<std::uint32_t>(value);
  switch (base) {
    case BT_Char: return static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int8_t>(bits & 0xFF)));
    case BT_UnsignedChar: return bits & 0xFF;
    case BT_Int: case BT_UnsignedInt:
      return static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int16_t>(bits & 0xFFFF)));
    default: return bits;
  }
}

struct Induction {
  std::uint16_t variable = 0;
  OperandNode* node = nullptr;    // v op c, the increment
  ValueRecord* record = nullptr;  // its assignment of v
  TreeItem* item = nullptr;
  std::uint16_t block = 0;
  OperandNode* start = nullptr;   // the constant v has when the loop is entered
};

std::int64_t ceilDivide(std::int64_t a, std::int64_t b) { return (a + b - 1) / b; }

struct CountedLoop {
  Pass1& p;
  LoopRegion& loop;
  OptimiserState& d;
  TreeItem* test = nullptr;
  OperandNode* leaf = nullptr;  // the loop variable as the test reads it
  Induction i;
  int width = 0;
  bool unsignedCompare = false;
  std::int64_t c0 = 0, step = 0, limit = 0;
  CountedRange range{0, 0};
  std::uint16_t n = 0;
  unsigned changes = 0;

  std::int64_t value(std::int64_t k) const { return c0 + k * step; }

  // The statement definitions of v in a row, by number.
  std::vector<std::size_t> definitionsIn(std::uint16_t v, const std::uint8_t* row, const std::uint8_t* without) {
    std::vector<std::size_t> out;
    const std::uint8_t* defs = d.sets.variable_row(v);
    const std::size_t bytes = d.sets.row_bytes(compiler::FS_DefIn);
    for (std::size_t byte = 0; byte < bytes; ++byte) {
      const unsigned both = defs[byte] & row[byte] & (without ? ~without[byte] & 0xFFu : 0xFFu);
      for (unsigned bit = 0; bit < 8; ++bit)
        if ((both >> bit) & 1u) out.push_back(byte * 8 + bit);
    }
    return out;
  }
  TreeItem* itemOf(const OperandNode* tree, std::uint16_t& block) {
    for (std::uint16_t b : loop.blocks)
      for (TreeItem* t = block_at(p, b).trees; t; t = t->next)
        if (t->tree == tree) {
          block = b;
          return t;
        }
    return nullptr;
  }
  bool incrementTest(std::uint16_t v, Induction& out) {
    const std::vector<std::size_t> inside = definitionsIn(v, d.sets.row(compiler::FS_DefIn, loop.first()),
                                                          d.sets.row(compiler::FS_DefOut, loop.before));
    if (inside.size() != 1 || inside[0] < d.nvars || definitions_in_loop(p, loop, v) != 1) return false;
    const std::size_t k = inside[0] - d.nvars;
    OperandNode* node = d.definition_nodes[k];
    ValueRecord* record = d.definition_records[k];
    if (!node || node->node_class != NC_Operator || (node->op != OP_Add && node->op != OP_Subtract)) return false;
    if (!isLeafOf(node->left, v) || !node->right || node->right->node_class != NC_Constant) return false;
    if (node->value->next != record || record->kind != VK_Variable || record->variable != v || record->next) return false;
    out.variable = v;
    out.node = node;
    out.record = record;
    out.item = itemOf(node, out.block);
    return out.item && dominates_exits(p, loop, out.block);
  }
  bool startTest(Induction& out) {
    const std::vector<std::size_t> before = definitionsIn(out.variable, d.sets.row(compiler::FS_DefOut, loop.before), nullptr);
    if (before.size() != 1 || before[0] < d.nvars) return false;
    OperandNode* node = d.definition_nodes[before[0] - d.nvars];
    if (!node || node->node_class != NC_Constant) return false;
    out.start = node;
    return true;
  }
  // The loop's test: a compare-and-branch of the variable with a constant in its only exit.
  bool findTest() {
    if (loop.exits.size() != 1 || !loop.record->exit_test) return false;
    for (TreeItem* t = block_at(p, loop.exits[0]).trees; t; t = t->next)
      if (isCompareBranch(t->tree)) test = t;
    if (!test) return false;
    OperandNode* c = test->tree;
    leaf = c->left;
    if (!leaf || !c->right || leaf->node_class != NC_Variable || (leaf->value->flags & VF_Volatile) ||
        leaf->value->type_length || !leaf->value->variable || c->right->node_class != NC_Constant)
      return false;
    return value_base(*c->right->value) <= BT_Bit;
  }
  bool count() {
    const std::uint8_t base = value_base(*leaf->value);
    const ValueRecord& limitValue = *test->tree->right->value;
    width = widthOf(base);
    if (!width || widthOf(value_base(limitValue)) != width || widthOf(value_base(*i.start->value)) != width) return false;
    unsignedCompare = isUnsignedBase(base) || isUnsignedBase(value_base(limitValue));
    c0 = readConstant(*i.start->value, width, unsignedCompare);
    const std::int64_t c = readConstant(*i.node->right->value, width, false);
    step = i.node->op == OP_Add ? c : -c;
    const std::int64_t half = std::int64_t{1} << (width - 1);
    range = unsignedCompare ? CountedRange{0, 2 * half - 1} : CountedRange{-half, half - 1};
    limit = readConstant(limitValue, width, unsignedCompare);
    const bool doLoop = loop.record->head_position >= loop.record->first_position;
    const auto trips = counted_loop_trip_count(test->tree->op, c0, limit, step, range, doLoop);
    if (!trips) return false;
    n = *trips;
    return true;
  }

  OperandNode* constantOf(const OperandNode* like, std::int64_t v) {
    return constant_like(p, like, constantWord(v, value_base(*like->value)));
  }
  // Operand links to leaves of the loop variable take constants of their own types.
  void replaceLeaves(OperandNode* root, std::int64_t v) {
    OperatorWalk walk;
    walk.begin(root);
    while (OperandNode* m = walk.next())
      for (OperandNode** o : {&m->left, &m->right})
        if (*o && isLeafOf(*o, i.variable) && !(*o)->value->next) *o = constantOf(*o, v);
  }

  bool allRecordsMove(TreeItem* item) {
    bool any = false;
    for (const ValueRecord* r = item->tree->value->next; r; r = r->next) {
      if (!record_of(r, item) || !record_moves_out(p, loop, r)) return false;
      any = true;
    }
    return any;
  }
  // Rule of last values: an assignment of the variable's value combined with invariants.
  bool lastValue(TreeItem* item) {
    OperandNode* t = item->tree;
    if (!t->left || !t->right || t->left->node_class == NC_Operator || t->right->node_class == NC_Operator) return false;
    if (t->uses > 1 || !allRecordsMove(item) || t->op == OP_Call || t->op == OP_Argument || t->op == OP_Address) return false;
    bool readsI = false;
    for (const OperandNode* o : {t->left, t->right}) {
      if (o->node_class == NC_Constant) continue;
      if (isLeafOf(o, i.variable)) readsI = true;
      else if (!is_loop_invariant(p, loop, o)) return false;
    }
    if (!readsI) return false;
    replaceLeaves(t, value(n - 1));
    return true;
  }
  // Some statement of the loop calls or goes through a pointer: it may read any escaping
  // variable.
  bool reachesOutside() {
    for (std::uint16_t b : loop.blocks)
      for (TreeItem* t = block_at(p, b).trees; t; t = t->next) {
        if (!t->tree || t->tree->node_class == NC_Control || t->tree->node_class == NC_Scope) continue;
        if (t->tree->node_class == NC_Statement) return true;
        NodeWalk walk(0x80);
        walk.begin(t->tree);
        while (OperandNode* m = walk.next())
          if (m->node_class == NC_Operator && (m->op == OP_Call || is_indirect_store(m))) return true;
        for (ValueRecord* r = t->tree->value->next; r; r = r->next)
          if (record_of(r, t) && r->kind == VK_Result) return true;
      }
    return false;
  }
  // Rule of sums: x = x + r, with r invariant or the loop variable.
  bool sum(TreeItem* item) {
    OperandNode* t = item->tree;
    const ValueRecord* r = t->value->next;
    if (t->op != OP_Add || !r || r->next || !record_of(r, item) || r->kind != VK_Variable || (r->flags & VF_Volatile)) return false;
    const std::uint16_t x = r->variable;
    if (!x || x >= d.nvars || definitions_in_loop(p, loop, x) > 1) return false;
    if (test_bit(d.sets.row(compiler::FS_Escaping, 0), x) && reachesOutside()) return false;
    if (isLeafOf(t->right, x)) std::swap(t->left, t->right);
    if (!isLeafOf(t->left, x) || t->left->value->next || !t->right || t->right->value->type_length) return false;
    const std::uint8_t base = value_base(*t->value);
    // x named once in the loop: its read here; nothing else in the loop may see it.
    if (!widthOf(base) || names_in_loop(p, loop, x) != 1) return false;
    if (is_loop_invariant(p, loop, t->right)) {
      t->right = new_operator_node(p, OP_Multiply, constantOf(t, n), t->right);
      return true;
    }
    if (!isLeafOf(t->right, i.variable) || t->right->value->next) return false;
    const std::int64_t total = static_cast<std::int64_t>(n) * c0 + static_cast<std::int64_t>(n) * (n - 1) / 2 * step;
    t->right = constantOf(i.start, total);
    return true;
  }
  // Last values and sums, in the blocks every turn runs, up to the increment.
  void lastValuesAndSums() {
    for (std::uint16_t b : loop.blocks) {
      if (!dominates_exits(p, loop, b)) continue;
      for (TreeItem* t = block_at(p, b).trees; t;) {
        TreeItem* next = t->next;
        if (t == i.item) return;
        if (t->tree && t->tree->node_class == NC_Operator && t->tree->value->next && (lastValue(t) || sum(t))) {
          unlink_item(p, b, t);
          loop.hoisted.push_back(t);
          ++changes;
        }
        t = next;
      }
    }
  }

  // Nesting test: w's increment lies in no inner loop.
  bool inInnerLoop(std::uint16_t block) {
    const std::vector<std::uint16_t>& layout = p.semantics.flow.layout;
    for (const LoopRecord& r : p.semantics.flow.loops) {
      if (&r == loop.record || r.first_position <= loop.record->first_position ||
          r.first_position >= loop.record->first_position + loop.record->block_count)
        continue;
      for (std::uint16_t k = 0; k < r.block_count && r.first_position + k < layout.size(); ++k)
        if (layout[r.first_position + k] == block) return true;
    }
    return false;
  }
  static bool sameWord(const OperandNode* a, const OperandNode* b) { return a->value->word[0] == b->value->word[0]; }
  static bool sameType(const ValueRecord& a, const ValueRecord& b) {
    return value_base(a) == value_base(b) && a.type_length == b.type_length &&
           (!a.type_length || std::equal(a.type, a.type + a.type_length, b.type));
  }
  // w runs in step with i and no read of w sees it apart from i: both increments in one
  // block, nothing between them reading w.
  bool mergeable(const Induction& w) {
    if (w.node->op != i.node->op || !sameWord(w.node->right, i.node->right) || !sameWord(w.start, i.start)) return false;
    if (!sameType(*w.node->left->value, *leaf->value) || w.block != i.block) return false;
    bool between = false;
    for (TreeItem* t = block_at(p, w.block).trees; t; t = t->next) {
      if (t == w.item || t == i.item) {
        if (between) return true;
        between = true;
        continue;
      }
      if (between && t->tree && t->tree->node_class < NC_Control && readsVariable(t, w.variable)) return false;
    }
    return false;
  }
  bool readsVariable(TreeItem* t, std::uint16_t v) {
    if (t->tree->node_class == NC_Statement) return true;
    return names_in_statement(t, v) != 0;
  }
  template <class Visit>
  void forEachLoopTree(Visit visit) {
    for (std::uint16_t b : loop.blocks)
      for (TreeItem* t = block_at(p, b).trees; t; t = t->next) {
        if (!t->tree || t->tree->node_class >= NC_Control) continue;
        visit(t, t->tree);
        for (ValueRecord* r = t->tree->value->next; r; r = r->next)
          if (record_of(r, t) && r->kind == VK_Result && r->target) visit(t, r->target);
      }
  }
  // w's leaves read i; w takes its last value before the loop and is not stepped in it.
  void merge(const Induction& w) {
    TreeItem* last = new_preheader_statement(p, loop, *w.item, nullptr);
    last->tree = constantOf(i.start, value(n));
    ValueRecord* r = copy_value_record(p, *w.record);
    r->next = nullptr;
    r->statement = last->sequence;
    r->flags &= ~VF_Stored;
    last->tree->value->next = r;
    dropStep(w);
    forEachLoopTree([&](TreeItem*, OperandNode* tree) {
      NodeWalk walk(0x80);
      walk.begin(tree);
      std::vector<OperandNode*> leaves;
      while (OperandNode* m = walk.next())
        if (isLeafOf(m, w.variable)) leaves.push_back(m);
      for (OperandNode* m : leaves) {
        ValueRecord* records = m->value->next;
        const std::uint16_t statement = m->value->statement;
        *m->value = *leaf->value;
        m->value->next = records;
        m->value->statement = statement;
      }
    });
    ++changes;
  }
  struct Products {
    std::vector<OperandNode*> nodes;
    std::vector<std::uint32_t> words;    // each product's factor
    std::vector<std::uint32_t> factors;  // the distinct factors, in order of first appearance
  };
  // The products w * m of the loop's trees, w's increment aside.
  Products productsOf(const Induction& w) {
    const std::unordered_set<const OperandNode*> shared = nodes_shared_across_blocks(p);
    Products out;
    forEachLoopTree([&](TreeItem* t, OperandNode* tree) {
      if (t == w.item) return;
      OperatorWalk walk;
      walk.begin(tree);
      while (OperandNode* m = walk.next())
        if (m->op == OP_Multiply && isLeafOf(m->left, w.variable) && !m->left->value->next && m->right &&
            m->right->node_class == NC_Constant && !shared.count(m)) {
          out.nodes.push_back(m);
          out.words.push_back(m->right->value->word[0]);
          if (std::find(out.factors.begin(), out.factors.end(), m->right->value->word[0]) == out.factors.end())
            out.factors.push_back(m->right->value->word[0]);
        }
    });
    return out;
  }
  // The products of w by m become one temporary, stepped with w; its leaf.
  OperandNode* reduceFactor(const Induction& w, const Products& products, std::uint32_t m) {
    const char* name = nullptr;
    OperandNode* like = products.nodes[std::find(products.words.begin(), products.words.end(), m) - products.words.begin()];
    OperandNode* factorConstant = like->right;
    const std::uint16_t t = new_temporary(p, *like->value, name);
    const ValueRecord model = *like->value;
    const std::int64_t factor = readConstant(*factorConstant->value, width, false);
    for (std::size_t k = 0; k < products.nodes.size(); ++k)
      if (products.words[k] == m && products.nodes[k]->node_class == NC_Operator)
        make_variable_leaf(p, products.nodes[k], name, t);
    // t = t op c * m after w's increment, and t = c0 * m before the loop.
    OperandNode* tLeaf = new_operand_node(p);
    *tLeaf->value = model;
    tLeaf->value->next = nullptr;
    make_variable_leaf(p, tLeaf, name, t);
    const std::int64_t c = readConstant(*w.node->right->value, width, false);
    OperandNode* stepNode = new_operator_node(p, w.node->op, tLeaf, constantOf(w.node->right, c * factor));
    TreeItem* update = insert_statement(p, w.block, w.item, stepNode, false);
    append_temporary_record(p, stepNode, t, update->sequence);
    TreeItem* first = new_preheader_statement(p, loop, *w.item, nullptr);
    first->tree = constantOf(factorConstant, readConstant(*w.start->value, width, unsignedCompare) * factor);
    append_temporary_record(p, first->tree, t, first->sequence);
    ++changes;
    return tLeaf;
  }
  // Products w * m become temporaries stepped with w.
  void reduce(const Induction& w) {
    const Products products = productsOf(w);
    for (std::uint32_t m : products.factors) reduceFactor(w, products, m);
  }
  // w's increment no longer assigns w.
  void dropStep(const Induction& w) {
    for (ValueRecord** link = &w.node->value->next; *link;)
      if ((*link)->kind == VK_Variable && (*link)->variable == w.variable) *link = (*link)->next;
      else link = &(*link)->next;
  }
  // Other variables stepped once a turn: merged into i, or their products reduced.
  void otherInductions() {
    std::vector<Induction> merges, reductions;
    // Only a variable that a statement of the loop steps can pass the increment test.
    std::vector<std::uint16_t> stepped;
    for (std::uint16_t b : loop.blocks)
      for (TreeItem* t = block_at(p, b).trees; t; t = t->next)
        if (t->tree && t->tree->node_class == NC_Operator && (t->tree->op == OP_Add || t->tree->op == OP_Subtract))
          for (const ValueRecord* r = t->tree->value->next; r; r = r->next)
            if (r->kind == VK_Variable && r->variable && r->variable < d.nvars) stepped.push_back(r->variable);
    std::sort(stepped.begin(), stepped.end());
    stepped.erase(std::unique(stepped.begin(), stepped.end()), stepped.end());
    for (std::uint16_t w : stepped) {
      Induction x;
      if (w == i.variable || !incrementTest(w, x) || !startTest(x) || inInnerLoop(x.block)) continue;
      if (widthOf(value_base(*x.node->left->value)) != width) continue;
      (mergeable(x) ? merges : reductions).push_back(x);
    }
    for (const Induction& w : reductions) reduce(w);
    for (auto it = merges.rbegin(); it != merges.rend(); ++it) merge(*it);
  }

  // i = v, as the increment assigns it.
  TreeItem* assignVariable(std::int64_t v) {
    TreeItem* t = new_preheader_statement(p, loop, *i.item, nullptr);
    t->tree = constantOf(leaf, v);
    ValueRecord* r = copy_value_record(p, *i.record);
    r->next = nullptr;
    r->statement = t->sequence;
    r->flags &= ~VF_Stored;
    t->tree->value->next = r;
    return t;
  }
  // The one statement of a tiny loop written out once for each turn.
  void unrollStatement(TreeItem* s, bool afterIncrement) {
    for (std::uint16_t k = 0; k < n; ++k) {
      TreeItem* t = new_preheader_statement(p, loop, *s, nullptr);
      t->tree = copy_statement_tree(p, s->tree, s->sequence, t->sequence);
      const std::int64_t v = value(afterIncrement ? k + 1 : k);
      if (isLeafOf(t->tree, i.variable)) {
        ValueRecord* records = t->tree->value->next;
        t->tree = constantOf(t->tree, v);
        t->tree->value->next = records;
      }
      replaceLeaves(t->tree, v);
      for (ValueRecord* r = t->tree->value->next; r; r = r->next)
        if (r->kind == VK_Result && r->target) replaceLeaves(r->target, v);
      assignVariable(value(k + 1));
    }
  }
  bool isStatement(const TreeItem* t) const {
    const OperandNode* x = t->tree;
    return x && (x->node_class == NC_Operator || x->node_class == NC_Statement ||
                 (x->node_class <= NC_Constant && x->value->next));
  }
  // The loop's blocks empty, the first one falling through to where the loop went out.
  bool emptyLoop() {
    const FlowState& f = p.semantics.flow;
    const std::size_t after = loop.record->first_position + loop.record->block_count;
    std::uint16_t out = 0;
    for (std::uint16_t s : block_at(p, loop.exits[0]).successor)
      if (s && !loop.contains(s)) out = s;
    if (after >= f.layout.size() || f.layout[after] != out) return false;
    for (std::uint16_t b : loop.blocks) {
      BasicBlock& block = block_at(p, b);
      for (std::uint16_t s : {block.successor[1], block.successor[0]})
        if (s) remove_flow_edge(p, b, s);
      TreeItem** link = &block.trees;
      for (TreeItem* t = block.trees; t; t = t->next)
        if (t->tree && t->tree->node_class == NC_Scope) {
          *link = t;
          link = &t->next;
        }
      *link = nullptr;
      block.tail = link;
    }
    add_flow_edge(p, out, loop.first());
    return true;
  }
  bool unroll() {
    TreeItem* only = nullptr;
    unsigned statements = 0, jumps = 0;
    bool afterIncrement = false, onlyAfter = false;
    for (std::uint16_t b : loop.blocks)
      for (TreeItem* t = block_at(p, b).trees; t; t = t->next) {
        if (t == i.item) afterIncrement = true;
        if (!t->tree || t == i.item || t == test) continue;
        if (t->tree->node_class == NC_Control && t->tree->op != CC_Label) ++jumps;
        else if (isStatement(t)) ++statements, only = t, onlyAfter = afterIncrement;
      }
    if (jumps > 1 || statements > 1 || (statements == 1 && n > 3)) return false;
    if (only && only->tree->node_class == NC_Statement) return false;
    std::vector<TreeItem*> kept = loop.hoisted;
    if (only) unrollStatement(only, onlyAfter);
    else assignVariable(value(n));
    if (!emptyLoop()) {
      loop.hoisted = kept;
      return false;
    }
    ++changes;
    return true;
  }

  bool inRange(std::int64_t v) const { return v >= range.low && v <= range.high; }
  // The loop variable read only by its products, its step and the test: the products
  // become temporaries stepped in its place, the test compares the first of them with the
  // limit times its factor, and the variable takes its last value before the loop.
  void replaceLoopVariable() {
    if (test->tree->op == 37 || test_bit(d.sets.row(compiler::FS_Escaping, 0), i.variable)) return;
    const Products products = productsOf(i);
    if (products.nodes.empty() || names_in_loop(p, loop, i.variable) != products.nodes.size() + 2) return;
    const OperandNode* first = products.nodes.front();
    if (value_base(*first->value) != value_base(*leaf->value) || first->value->type_length) return;
    const std::int64_t m = readConstant(*first->right->value, width, false);
    // The products keep the order of the values they stand for, the last one included.
    if (m <= 0 || !inRange(c0 * m) || !inRange(value(n) * m) || !inRange(limit * m)) return;
    OperandNode* tested = nullptr;
    for (std::uint32_t factor : products.factors) {
      OperandNode* t = reduceFactor(i, products, factor);
      if (!tested) tested = t;
    }
    OperandNode* tLeaf = new_operand_node(p);
    *tLeaf->value = *tested->value;
    make_variable_leaf(p, tLeaf, tested->value->name, tested->value->variable);
    test->tree->left = tLeaf;
    test->tree->right = constantOf(test->tree->right, limit * m);
    dropStep(i);
    assignVariable(value(n));
  }

  // The test closes every turn after the step: the test's block goes back to the loop's
  // start, and the step comes before the test in it or lies in a block that every turn
  // passes on its way there.
  bool testFollowsStep() {
    const BasicBlock& exit = block_at(p, loop.exits[0]);
    if (exit.successor[0] != loop.first() && exit.successor[1] != loop.first()) return false;
    if (i.block != loop.exits[0]) return true;
    for (const TreeItem* t = i.item; t; t = t->next)
      if (t == test) return true;
    return false;
  }
  OperandNode* leafOfTemporary(const char* name, std::uint16_t t) {
    OperandNode* n = new_operand_node(p);
    *n->value = *leaf->value;
    n->value->next = nullptr;
    make_variable_leaf(p, n, name, t);
    return n;
  }
  // The loop variable read only by its step and the test: a temporary counts the turns
  // down to 0 in its place, so that the test is t != 0 on the flags of the step, and the
  // variable takes its last value before the loop.
  void countDown() {
    if (test->tree->op == 37 || test_bit(d.sets.row(compiler::FS_Escaping, 0), i.variable)) return;
    // A loop counting down to 0 already stays as it is, one made here among them.
    if (test->tree->op == OP_BranchLast && limit == 0 && step == -1) return;
    if (names_in_loop(p, loop, i.variable) != 2 || inInnerLoop(i.block) || !testFollowsStep()) return;
    // The jump after the compare goes on while the compare holds.
    static constexpr std::uint8_t kGoesOn[6] = {7, 6, 5, 4, CC_JumpIfEqual, CC_JumpIfNotEqual};
    const TreeItem* jump = test->next;
    if (!jump || !jump->tree || jump->tree->node_class != NC_Control ||
        jump->tree->op != kGoesOn[test->tree->op - OP_BranchFirst])
      return;
    const std::int64_t half = std::int64_t{1} << (width - 1);
    if (n > (isUnsignedBase(value_base(*leaf->value)) ? 2 * half - 1 : half - 1)) return;
    const char* name = nullptr;
    const std::uint16_t t = new_temporary(p, *leaf->value, name);
    OperandNode* stepNode = new_operator_node(p, OP_Add, leafOfTemporary(name, t), constantOf(i.node->right, -1));
    TreeItem* update = insert_statement(p, i.block, i.item, stepNode, false);
    append_temporary_record(p, stepNode, t, update->sequence);
    TreeItem* first = new_preheader_statement(p, loop, *i.item, nullptr);
    first->tree = constantOf(leaf, n);
    append_temporary_record(p, first->tree, t, first->sequence);
    test->tree->left = leafOfTemporary(name, t);
    test->tree->right = constantOf(test->tree->right, 0);
    test->tree->op = OP_BranchLast;  // !=
    test->next->tree->op = CC_JumpIfNotEqual;
    dropStep(i);
    assignVariable(value(n));
    ++changes;
  }
};

}  // namespace

bool record_moves_out(Pass1& p, const LoopRegion& loop, const ValueRecord* r) {
  if (r->kind != VK_Variable || !r->variable || is_temporary_name(r->name) || (r->flags & VF_Volatile)) return false;
  if (loop.record->condition_blocks != 1) return false;
  return definitions_in_loop(p, loop, r->variable) == 1 && !read_before_assigned(p, loop, r->variable);
}

std::optional<std::uint16_t> counted_loop_trip_count(std::uint8_t op, std::int64_t start, std::int64_t limit,
                                                     std::int64_t step, CountedRange range, bool do_loop) {
  if (step == 0) return std::nullopt;
  std::int64_t n = 0;
  switch (op) {
    case 37:  // ==: a while test held, so the start was the limit
      n = do_loop && start + step == limit ? 2 : 1;
      break;
    case 33:  // <
      if (start > limit || step > limit - start || step < 0) return std::nullopt;
      n = ceilDivide(limit - start, step);
      break;
    case 34:  // >
      if (start < limit || -step > start - limit || step > 0) return std::nullopt;
      n = ceilDivide(start - limit, -step);
      break;
    case 35:  // <=
      if (step > limit - start || step < 0) return std::nullopt;
      n = (limit - start) / step + 1;
      break;
    case 36:  // >=
      if (limit == start || -step > start - limit || step > 0) return std::nullopt;
      n = (start - limit) / -step + 1;
      break;
    case 38:  // !=
      if ((do_loop && start == limit) || (limit - start) % step != 0) return std::nullopt;
      n = (limit - start) / step;
      break;
    default: return std::nullopt;
  }
  if (n == 0) n = 1;
  if (n < 0 || n > 0xFFFF) return std::nullopt;
  // Every value the variable takes, the last one included, must be one its type holds:
  // a loop that wraps round runs otherwise than counted.
  const std::int64_t last = start + n * step;
  if (last < range.low || last > range.high) return std::nullopt;
  return static_cast<std::uint16_t>(n);
}

unsigned optimise_counted_loop(Pass1& p, LoopRegion& loop) {
  // A loop entered at its test is left to invariant motion: the counted steps read a loop
  // as starting at its body, after a head test that held.
  if (loop.record->condition_blocks != 1 || loop.record->entered_at_test) return 0;
  CountedLoop c{p, loop, p.optimiser, nullptr, nullptr, {}};
  if (!c.findTest()) return 0;
  const std::uint16_t v = c.leaf->value->variable;
  if (!c.incrementTest(v, c.i) || !c.startTest(c.i) || !c.count()) return 0;
  c.otherInductions();
  if (c.changes) {
    // The steps changed the loop's statements: its facts are read again.
    count_uses(p);
    refresh_flow_facts(p);
    compute_dominator_sets(p);
    if (!c.incrementTest(v, c.i) || !c.startTest(c.i)) return c.changes;
  }
  c.lastValuesAndSums();
  if (!c.unroll()) {
    const unsigned before = c.changes;
    c.replaceLoopVariable();
    if (c.changes == before) c.countDown();
  }
  return c.changes;
}

}  // namespace yelta
