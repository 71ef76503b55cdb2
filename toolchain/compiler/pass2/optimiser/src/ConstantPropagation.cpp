/*
 * Walks the blocks in order with a working set of the definitions that reach the current
 * statement, loaded from the solved data flow and updated after each statement. Name leaves are
 * checked against that set and turned into constants in their own nodes, so a definition that
 * folds to a constant is seen as one by later reads without solving again. A decided compare edits
 * the statement list and the flow edges at once, and the data flow is rebuilt after the sweep.
 * Sweeps repeat until one neither replaces a leaf nor changes the graph.
 */
#include "ConstantPropagation.h"

#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "FlowGraph.h"
#include "Labels.h"
#include "Operations.h"
#include "TreeEdits.h"

namespace yorva {

namespace {

using compiler::test_bit;
using NodeWalk = compiler::TreeWalk<OperandTreeNode, TreeNodeAccess, compiler::WalkYield::Nodes>;

// Whether a compare of two constants at the width of `cls` satisfies a jump's condition:
// odd conditions compare unsigned, even ones signed (1/2 less, 3/4 greater, 5/6 less or
// equal, 7/8 greater or equal), 9 equal, 10 not equal. Floating values compare as numbers,
// whatever the condition's sign; with a NaN nothing is decided.
std::optional<bool> conditionHolds(std::uint8_t condition, std::uint32_t cls, std::uint64_t a, std::uint64_t b) {
  // order is -1, 0 or 1 as a is below, equal to or above b, so a condition becomes one test of its
  // sign.
  int order = 0;
  if (cls == OC_Float || cls == OC_Double) {
    const double x = floating_value(a, cls);
    const double y = floating_value(b, cls);
    if (std::isnan(x) || std::isnan(y)) return std::nullopt;
    order = x < y ? -1 : x > y;
  } else {
    const int bits = operand_class_bytes(cls) * 8;
    const std::uint64_t mask = bits >= 64 ? ~0ull : (1ull << bits) - 1;
    a &= mask;
    b &= mask;
    // Both values are cut to the class's width, then sign-extended from its top bit. For bytes
    // 0xFF and 1, sa is -1 and condition 2 holds; read unsigned, 255 is above 1 and condition 1
    // fails.
    const std::int64_t sa = bits < 64 && (a >> (bits - 1)) ? static_cast<std::int64_t>(a | ~mask) : static_cast<std::int64_t>(a);
    const std::int64_t sb = bits < 64 && (b >> (bits - 1)) ? static_cast<std::int64_t>(b | ~mask) : static_cast<std::int64_t>(b);
    const bool is_signed = condition % 2 == 0;
    order = is_signed ? (sa < sb ? -1 : sa > sb) : (a < b ? -1 : a > b);
  }
  switch (condition) {
    case 1: case 2: return order < 0;
    case 3: case 4: return order > 0;
    case 5: case 6: return order <= 0;
    case 7: case 8: return order >= 0;
    case 9: return order == 0;
    case 10: return order != 0;
    // Other numbers count as holding, among them 11, which foldConstantBranch gives a jump it
    // makes unconditional.
    default: return true;
  }
}

// definitions, work and counter share one numbering: bit nvars + k of a set is definition k,
// counted from 1 in block and statement order. A sweep must therefore meet the definitions in the
// order prepare() did.
struct Propagation {
  Pass2& p;
  DataFlowState& d;
  std::vector<OperandTreeNode*> definitions;  // by k: the node that makes definition nvars + k
  std::vector<bool> address_taken;            // by variable
  std::vector<std::uint8_t> work;             // rd_work
  bool off = false;                           // substitution stops for the rest of the sweep
  bool graph_changed = false;
  std::uint16_t current = 0;                  // the statement being swept
  std::size_t counter = 1;                    // numbers the definitions as the data flow does

  explicit Propagation(Pass2& pass) : p(pass), d(pass.dataflow) {}

  template <class Visit>
  void forEachDefinitionRecord(StatementItem* s, Visit visit) {
    // One visit per destination record, so a node assigned to two variables takes two definition
    // numbers.
    NodeWalk walk(0x10);
    walk.begin(s->tree);
    while (OperandTreeNode* n = walk.next())
      for (OperandValueRecord* r = n->value->next; r; r = r->next)
        if (belongs_to(r, s)) visit(n, r);
  }

  void prepare() {
    definitions.assign(1, nullptr);
    address_taken.assign(d.nvars + 1u, false);
    for (std::uint16_t i = 0; i < block_count(p); ++i) {
      for (StatementItem* s = block_statements(p, p.tables.block_order.blocks[i]); s; s = s->next) {
        if (!is_walkable(s->tree)) continue;
        forEachDefinitionRecord(s, [&](OperandTreeNode* n, OperandValueRecord*) { definitions.push_back(n); });
        ExpressionWalk walk(0x10);
        walk.begin(s->tree);
        while (OperandTreeNode* n = walk.next())
          if ((n->op == TO_Address || n->op == TO_FarAddress) && n->left && n->left->kind == NK_Name)
            address_taken[n->left->value->var] = true;
      }
    }
  }

  bool replaceByConstant(OperandTreeNode* leaf) {
    OperandValueRecord* r = leaf->value;
    // A shared leaf recorded under another statement is left alone, since the working set
    // describes the current one. A volatile variable has to be read each time.
    if (leaf->kind != NK_Name || r->stmt != current || r->var == 0 || r->var >= d.nvars || (r->flags & kVolatileBit))
      return false;
    if (r->name && r->name[0] == 'l' && address_taken[r->var]) return false;
    const std::uint8_t* of_var = d.sets.variable_row(r->var);
    const OperandTreeNode* constant = nullptr;
    for (std::size_t def = 0; def < d.nvars + definitions.size(); ++def) {
      if (!test_bit(work.data(), def) || !test_bit(of_var, def)) continue;
      // Numbers below nvars have no node to look at, so one that reaches the read rules out a
      // known value. With nvars 5, bit 6 is definition 1, found in definitions[1].
      if (def < d.nvars) return false;
      const OperandTreeNode* n = definitions[def - d.nvars];
      if (n->kind != NK_Constant) return false;
      if (!constant) constant = n;
      else if (n->value->constant != constant->value->constant) return false;
    }
    // constant is still null when no definition reaches the read. A class or width that differs
    // also blocks the change, as the stored bits would then be read as another type.
    if (!constant || class_of(constant) != (r->flags & kClassMask) || constant->value->width != r->width) return false;
    make_constant(leaf, constant->value->constant, class_of(constant));
    return true;
  }

  // The tree of a store through memory that is the statement's one destination: what it
  // reads is read before the statement assigns anything.
  static OperandTreeNode* onlyExpressionDestination(StatementItem* s) {
    OperandValueRecord* only = nullptr;
    for (OperandValueRecord* r = s->tree->value->next; r; r = r->next) {
      if (!belongs_to(r, s)) continue;
      if (only) return nullptr;
      only = r;
    }
    return only && only->value_kind == VK_Expression ? only->tree : nullptr;
  }

  // The definitions of the statement enter the working set.
  void define(StatementItem* s) { enter_definitions(p, s, work, counter); }

  bool foldWithPropagation(OperandTreeNode* tree, StatementItem* s, std::uint16_t position) {
    bool replaced = false;
    ExpressionWalk walk(0x10);
    walk.begin(tree);
    while (OperandTreeNode* n = walk.next()) {
      // The operand of an address operator names a place, not a value, so it must stay a name.
      // Indirect and bit accesses keep their operands as well.
      if (n->op == TO_Address || n->op == TO_FarAddress || n->op == TO_Indirect || n->op == TO_BitAccess) continue;
      // The call stands before the ||, so the right child is tried even when the left one was
      // replaced.
      if (!off)
        for (OperandTreeNode* child : {n->left, n->right})
          if (child && child->kind == NK_Name) replaced = replaceByConstant(child) || replaced;
      if (n->op == TO_Compare) {
        // Folding discards the compare, so it must be the statement's root, stand directly before
        // its conditional jump and have no destination that still needs its result.
        if (n == tree && s->next && s->next->tree && s->next->tree->op == CO_ConditionalJump && n->left &&
            n->right && n->left->kind == NK_Constant && n->right->kind == NK_Constant &&
            !(n->value->next && belongs_to(n->value->next, s))) {
          const std::optional<bool> taken = conditionHolds(s->next->tree->condition, class_of(n->left),
                                                           n->left->value->constant, n->right->value->constant);
          if (taken) {
            foldConstantBranch(position, s, *taken);
            return replaced;
          }
        }
        // An undecided compare keeps its operand order, because the jump's condition depends on
        // which side is which.
        continue;
      }
      if (fold_in_place(p, n)) continue;
      // 3 + x becomes x + 3. The swap is not counted as a replacement, so it asks for no further
      // sweep.
      if (n->left && n->right && n->left->kind == NK_Constant && n->right->kind != NK_Constant && is_commutative_operator(n->op))
        std::swap(n->left, n->right);
    }
    return replaced;
  }

  // The statement leaves its block; `rest` follows what came before it.
  void unlinkStatement(std::uint16_t b, StatementItem* s, StatementItem* rest) {
    StatementItem* before = nullptr;
    for (StatementItem* i = block_statements(p, b); i && i != s; i = i->next) before = i;
    if (before) before->next = rest;
    else set_block_statements(p, b, rest);
  }

  // The compare statement and its jump: the jump goes (never taken) or jumps always.
  void foldConstantBranch(std::uint16_t position, StatementItem* compare, bool taken) {
    const std::uint16_t b = p.tables.block_order.blocks[position];
    StatementItem* jump = compare->next;
    // A label numbers its block from 1, with 0 for none, so block 4 is index 3 here. The
    // fall-through is the next block in layout order, which is why the position is passed and not
    // the block.
    const std::uint16_t target = jump->tree->label && jump->tree->label->block ? jump->tree->label->block - 1 : 0xFFFF;
    const std::uint16_t fall = position + 1 < block_count(p) ? p.tables.block_order.blocks[position + 1] : 0xFFFF;
    if (taken) {
      jump->tree->op = CO_Jump;
      jump->tree->condition = 11;
      if (fall != 0xFFFF) remove_flow_edge(p, b, fall);
      // The compare's statement takes over the jump's tree and the jump's own statement drops out,
      // so no predecessor has to be found.
      compare->tree = jump->tree;
      compare->next = jump->next;
    } else {
      if (target != 0xFFFF) remove_flow_edge(p, b, target);
      // Passing jump->next as the rest drops both statements. The compare's own next pointer is
      // untouched, so the sweep can still walk on from it.
      unlinkStatement(b, compare, jump->next);
    }
    // The solved sets still describe the old graph; this flag makes the driver rebuild them before
    // the next sweep.
    graph_changed = true;
  }

  bool sweep() {
    off = false;
    counter = 1;
    bool replaced = false;
    const std::size_t bytes = d.sets.row_bytes(compiler::FS_DefIn);
    work.assign(bytes, 0);
    for (std::uint16_t i = 0; i < block_count(p); ++i) {
      const std::uint16_t b = p.tables.block_order.blocks[i];
      compiler::copy_row(work.data(), d.sets.row(compiler::FS_DefIn, b), bytes);
      const StatementItem* first = first_statement(p, b);
      if (first && is_label(first->tree) && first->tree->label && std::strncmp(first->tree->label->name, "_$S", 3) == 0) {
        compiler::fill_row(work.data(), 0, bytes);
        // This outlasts the block: later blocks load their own sets, but no leaf is replaced until
        // the next sweep. Operators over constants still fold.
        off = true;
      }
      for (StatementItem* s = block_statements(p, b); s; s = s->next) {
        if (!is_walkable(s->tree)) continue;
        current = s->number;
        if (s->tree->kind == NK_Name) {
          if (!off) replaced = replaceByConstant(s->tree) || replaced;
        } else if (s->tree->kind == NK_Operator) {
          replaced = foldWithPropagation(s->tree, s, i) || replaced;
        }
        // Tested again because folding a branch may have put the jump's tree into this statement.
        if (!is_walkable(s->tree)) continue;
        if (OperandTreeNode* stored = onlyExpressionDestination(s)) replaced = foldWithPropagation(stored, s, i) || replaced;
        // Comes last, since a statement reads before it assigns: with x known as 4, x = x + 1
        // first folds to 5, and then that definition enters the set.
        define(s);
      }
    }
    return replaced;
  }
};

// Looks at statement roots only; one match turns propagation off for the whole function.
bool hasInlineAssembly(Pass2& p) {
  for (std::uint16_t i = 0; i < block_count(p); ++i)
    for (StatementItem* s = block_statements(p, p.tables.block_order.blocks[i]); s; s = s->next)
      if (s->tree && (s->tree->kind == NK_InlineAssembly || (s->tree->kind == NK_Operator && s->tree->op == TO_UsesEverything)))
        return true;
  return false;
}

}  // namespace

void propagate_constants(Pass2& p) {
  // Inline assembly may assign any variable by name: nothing is known of their values.
  if (hasInlineAssembly(p)) return;
  Propagation run(p);
  run.prepare();
  for (;;) {
    const bool replaced = run.sweep();
    if (run.graph_changed) {
      // New sets bring new numbering, so the definition table is gathered again and another sweep
      // is forced. Replaced leaves alone need no rebuild: they change reads, not which definitions
      // reach them.
      run.graph_changed = false;
      build_dataflow(p);
      run.prepare();
      continue;
    }
    if (!replaced) break;
  }
}

}  // namespace yorva
