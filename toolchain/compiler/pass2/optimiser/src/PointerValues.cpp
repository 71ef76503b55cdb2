// Pointer values: an indirection through a pointer variable whose every reaching
// definition assigns one and the same expression (by expression number) reads through that
// expression instead, so that the access can address the object itself and the pointer's
// assignments may die. The expression is computed again at the indirection, so it must
// give the same value there as at each assignment: it reads no memory and calls nothing,
// its variables are locals or temporaries whose address is never taken (an argument may
// still be in the register it came in, which a call changes), each of them has at the
// indirection exactly the definitions it had at every assignment of the pointer, and an
// address in it is a local's (code selection's bit operations on a global reached this
// way are not ready for it).
#include <cstring>
#include <map>
#include <vector>

#include "Expressions.h"
#include "OptimiserSteps.h"
#include "Pass2.h"
#include "TreeEdits.h"

namespace yorva {

namespace {

using compiler::test_bit;
using Row = std::vector<std::uint8_t>;

bool pureOperator(std::uint8_t op) {
  switch (op) {
    case TO_Add: case TO_Subtract: case TO_Multiply: case TO_ShiftLeft: case TO_Address: case TO_Convert: return true;
    default: return false;
  }
}

bool isLocalOrTemporary(const OperandTreeNode* n) {
  const char* name = n->value->name;
  return name && (name[0] == 'l' || std::strncmp(name, "@T", 2) == 0);
}

struct PointerValues {
  Pass2& p;
  DataFlowState& d;
  ExpressionKeyer keyer;
  std::vector<bool> unsafe;                     // by variable: external, volatile or address taken
  std::vector<StatementItem*> definingStatement;  // by definition number - nvars
  std::map<const StatementItem*, Row> before;    // the reaching row where a pointer is assigned
  unsigned replaced = 0;

  explicit PointerValues(Pass2& pass) : p(pass), d(pass.dataflow), keyer(pass.dataflow.keys) {}

  void markUnsafe() {
    unsafe.assign(d.nvars + 1u, false);
    for (std::uint16_t v = 1; v < d.nvars; ++v) unsafe[v] = variable_entry(p, v)->external != 0;
    // Each shared node once: walked as a tree, sums that read the sums before them would
    // take time growing exponentially.
    forEachStatement([&](StatementItem* s) {
      compiler::TreeWalk<OperandTreeNode, TreeNodeAccess, compiler::WalkYield::Nodes> walk(0x10);
      walk.begin(s->tree);
      while (OperandTreeNode* n = walk.next()) {
        if (n->kind == NK_Name) {
          if (is_volatile_node(n) && n->value->var < d.nvars) unsafe[n->value->var] = true;
        } else if (n->kind == NK_Operator && (n->op == TO_Address || n->op == TO_FarAddress) && n->left &&
                   n->left->kind == NK_Name && n->left->value->var < d.nvars) {
          unsafe[n->left->value->var] = true;
        }
      }
    });
  }

  template <class Visit>
  void forEachStatement(Visit visit) {
    for (std::uint16_t i = 0; i < block_count(p); ++i)
      for (StatementItem* s = block_statements(p, p.tables.block_order.blocks[i]); s; s = s->next)
        if (is_walkable(s->tree)) visit(s);
  }

  // Every statement in layout order with the definitions that reach it.
  template <class Visit>
  void sweep(Visit visit) {
    Row work(d.sets.row_bytes(compiler::FS_DefIn), 0);
    std::size_t counter = 1;
    for (std::uint16_t i = 0; i < block_count(p); ++i) {
      const std::uint16_t b = p.tables.block_order.blocks[i];
      compiler::copy_row(work.data(), d.sets.row(compiler::FS_DefIn, b), work.size());
      for (StatementItem* s = block_statements(p, b); s; s = s->next) {
        if (!is_walkable(s->tree)) continue;
        const std::size_t first = counter;
        visit(s, work);
        enter_definitions(p, s, work, counter);
        if (definingStatement.size() < counter) definingStatement.resize(counter, nullptr);
        for (std::size_t k = first; k < counter; ++k) definingStatement[k] = s;
      }
    }
  }

  // The variables that the expression reads, false when it is not one that may be
  // computed again elsewhere; every node must be the defining statement's own.
  bool readsOf(OperandTreeNode* n, const StatementItem* s, std::vector<std::uint16_t>& vars) {
    if (n && n->kind == NK_Constant) return true;
    if (!n || n->value->stmt != s->number || n->far_mark || n->value->far_mark) return false;
    if (n->kind == NK_Name) {
      const std::uint16_t v = n->value->var;
      if (!v || v >= d.nvars || unsafe[v] || !isLocalOrTemporary(n)) return false;
      vars.push_back(v);
      return true;
    }
    if (n->kind != NK_Operator || !pureOperator(n->op) || is_volatile_node(n)) return false;
    if (n->op == TO_Address) return n->left && n->left->kind == NK_Name && !n->right && isLocalOrTemporary(n->left);
    return readsOf(n->left, s, vars) && (!n->right || readsOf(n->right, s, vars));
  }

  // The statement assigns one of the variables itself.
  static bool assignsAny(StatementItem* s, const std::vector<std::uint16_t>& vars) {
    bool found = false;
    compiler::TreeWalk<OperandTreeNode, TreeNodeAccess, compiler::WalkYield::Nodes> walk(0x10);
    walk.begin(s->tree);
    while (OperandTreeNode* n = walk.next())
      for (const OperandValueRecord* r = n->value->next; r; r = r->next)
        if (belongs_to(r, s) && r->value_kind != VK_Expression)
          for (std::uint16_t v : vars) found = found || r->var == v;
    return found;
  }

  bool sameDefinitions(const Row& a, const Row& b, std::uint16_t v) {
    const std::uint8_t* of_v = d.sets.variable_row(v);
    for (std::size_t i = 0; i < a.size(); ++i)
      if ((a[i] & of_v[i]) != (b[i] & of_v[i])) return false;
    return true;
  }

  // The expression that every reaching definition of v assigns, null when there is none.
  OperandTreeNode* commonValue(std::uint16_t v, StatementItem* use, const Row& work) {
    const std::uint8_t* of_v = d.sets.variable_row(v);
    OperandTreeNode* value = nullptr;
    std::uint16_t number = 0;
    std::vector<std::uint16_t> vars;
    for (std::size_t def = 0; def < d.nvars + d.definition_nodes.size(); ++def) {
      if (!test_bit(work.data(), def) || !test_bit(of_v, def)) continue;
      if (def < d.nvars) return nullptr;  // the value at the entry or after a call
      const std::size_t k = def - d.nvars;
      OperandTreeNode* n = d.definition_nodes[k];
      StatementItem* at = k < definingStatement.size() ? definingStatement[k] : nullptr;
      if (!n || !at) return nullptr;
      const std::uint16_t key = keyer.key_tree(n);
      if (!key || (number && key != number)) return nullptr;
      number = key;
      vars.clear();
      if (!readsOf(n, at, vars) || assignsAny(at, vars) || assignsAny(use, vars)) return nullptr;
      auto it = before.find(at);
      if (it == before.end()) return nullptr;
      for (std::uint16_t u : vars)
        if (!sameDefinitions(it->second, work, u)) return nullptr;
      value = n;
    }
    return value;
  }

  // The pointer variable that a near indirection first computed in the statement reads
  // there first; 0 for none.
  std::uint16_t pointerOf(const OperandTreeNode* n, const StatementItem* s) {
    const OperandTreeNode* leaf = n->op == TO_Indirect && n->kind == NK_Operator ? n->left : nullptr;
    if (!leaf || leaf->kind != NK_Name || n->value->stmt != s->number || leaf->value->stmt != s->number ||
        leaf->value->width != 2 || leaf->far_mark || leaf->value->far_mark || n->far_mark || n->value->far_mark)
      return 0;
    const std::uint16_t v = leaf->value->var;
    return v && v < d.nvars && !unsafe[v] ? v : 0;
  }

  // The indirections of the statement, read or stored through, with their pointers.
  template <class Visit>
  void forEachIndirection(StatementItem* s, Visit visit) {
    ExpressionWalk walk(0x10);
    walk.begin(s->tree);
    while (OperandTreeNode* n = walk.next())
      if (const std::uint16_t v = pointerOf(n, s)) visit(n, v);
    for (OperandValueRecord* r = s->tree->value->next; r; r = r->next)
      if (belongs_to(r, s) && r->value_kind == VK_Expression && r->tree)
        if (const std::uint16_t v = pointerOf(r->tree, s)) visit(r->tree, v);
  }

  // The rows where the pointers that indirections read are assigned.
  void recordAssignments() {
    std::vector<bool> pointer(d.nvars + 1u, false);
    forEachStatement([&](StatementItem* s) { forEachIndirection(s, [&](OperandTreeNode*, std::uint16_t v) { pointer[v] = true; }); });
    sweep([&](StatementItem* s, const Row& work) {
      for (const OperandValueRecord* r = s->tree->value->next; r; r = r->next)
        if (belongs_to(r, s) && r->value_kind != VK_Expression && r->var < d.nvars && pointer[r->var]) before[s] = work;
    });
  }

  void run() {
    markUnsafe();
    recordAssignments();
    sweep([&](StatementItem* s, const Row& work) {
      forEachIndirection(s, [&](OperandTreeNode* n, std::uint16_t v) {
        if (assignsAny(s, {v})) return;
        if (OperandTreeNode* value = commonValue(v, s, work)) {
          n->left = copy_tree(p, value, s->number);
          ++replaced;
        }
      });
    });
  }
};

}  // namespace

void propagate_pointer_values(Pass2& p) {
  if (keeps_expressions_in_place(p)) return;
  PointerValues run(p);
  run.run();
}

}  // namespace yorva
