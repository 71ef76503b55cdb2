// Pointer copies: a read or a store through a pointer variable p, where every definition of
// p that reaches it assigned the address of one and the same scalar x, reads or stores x
// itself. Only addresses of variables are taken as sources: an address never changes,
// while a copied pointer or expression could have changed since p was assigned.
#include <unordered_map>
#include <vector>

#include "FlowFacts.h"
#include "Identifiers.h"
#include "Optimiser.h"
#include "Pass1.h"
#include "RunningDefinitions.h"
#include "SubtreeFacts.h"
#include "TypeDescriptor.h"

namespace yelta {

namespace {

bool isAddressOfScalar(const OperandNode* n) {
  if (!n || n->node_class != NC_Operator || n->op != OP_Address || !n->left || n->left->node_class != NC_Variable) return false;
  const ValueRecord& x = *n->left->value;
  return x.variable && (x.flags & VF_Lvalue) && !(x.flags & VF_Volatile) && !(x.type_length && x.type[0] == DV_Array);
}

struct PointerCopies {
  Pass1& p;
  OptimiserState& d;
  RunningDefinitions running;
  std::vector<std::size_t> definitions;
  unsigned changes = 0;
  // Whether a subtree reads through a pointer; a read that takes a variable's place only
  // makes that less true.
  std::unordered_map<const OperandNode*, bool> indirect{};

  bool readsThroughPointer(OperandNode* n) {
    return subtree_fact(indirect, n, [](const OperandNode* m, const bool* l, const bool* r) {
      return (m->node_class == NC_Operator && m->op == OP_Indirect) || (l && *l) || (r && *r);
    });
  }

  // The variable every reaching definition of p takes the address of, as its leaf.
  const OperandNode* source(const OperandNode* leaf) {
    if (!leaf || leaf->node_class != NC_Variable || (leaf->value->flags & VF_Volatile)) return nullptr;
    if (!running.statement_definitions(leaf->value->variable, definitions) || definitions.empty()) return nullptr;
    const OperandNode* found = nullptr;
    for (std::size_t k : definitions) {
      const OperandNode* n = d.definition_nodes[k];
      if (!isAddressOfScalar(n)) return nullptr;
      if (found && found->value->variable != n->left->value->variable) return nullptr;
      found = n->left;
    }
    return found;
  }
  // The access through the pointer reads x whole, as x is typed.
  bool sameAccess(const ValueRecord& access, const ValueRecord& x) {
    const VariableEntry* e = variable_entry(p, x.variable);
    if (!e || e->size != access.size) return false;
    return value_base(access) == value_base(x) && access.size == x.size && !(access.flags & VF_Volatile) &&
           ((access.flags ^ x.flags) & VF_Unsigned) == 0 && !access.type_length && !x.type_length;
  }
  static void takeVariable(ValueRecord& v, const ValueRecord& x) {
    ValueRecord* next = v.next;
    const std::uint16_t statement = v.statement;
    v = x;
    v.next = next;
    v.statement = statement;
    v.target = nullptr;
  }
  void reads(OperandNode* root) {
    if (!root || root->node_class != NC_Operator) return;
    std::vector<OperandNode*> nodes;
    const auto none = [&](OperandNode* n) { return !readsThroughPointer(n); };
    OperatorWalk walk;
    walk.begin(root);
    while (OperandNode* n = walk.next_shallow(none))
      if (!none(n)) nodes.push_back(n);
    for (OperandNode* n : nodes) {
      if (n->op != OP_Indirect) continue;
      const OperandNode* x = source(n->left);
      if (!x || !sameAccess(*n->value, *x->value)) continue;
      n->node_class = NC_Variable;
      n->op = 0;
      n->left = n->right = nullptr;
      takeVariable(*n->value, *x->value);
      ++changes;
    }
  }
  void stores(TreeItem* item) {
    for (ValueRecord* r = item->tree->value->next; r; r = r->next) {
      if (!record_of(r, item) || r->kind != VK_Result || !r->target) continue;
      OperandNode* store = r->target;
      if (store->node_class != NC_Operator || store->op != OP_Indirect) {
        reads(store);
        continue;
      }
      reads(store->left);
      const OperandNode* x = source(store->left);
      if (!x || !sameAccess(*store->value, *x->value)) continue;
      takeVariable(*r, *x->value);
      r->kind = VK_Variable;
      ++changes;
    }
  }
};

}  // namespace

unsigned propagate_pointer_copies(Pass1& p) {
  if (has_inline_assembly(p)) return 0;
  count_uses(p);
  refresh_flow_facts(p);
  PointerCopies c{p, p.optimiser, RunningDefinitions(p), {}};
  for (std::uint16_t b : p.semantics.flow.layout) {
    c.running.enter(b);
    for (TreeItem* t = block_at(p, b).trees; t; t = t->next) {
      if (!t->tree || t->tree->node_class >= NC_Control) continue;
      // Stores first: a read of the stored-through place may be the store's own node.
      c.stores(t);
      c.reads(t->tree);
      c.running.update(t);
    }
  }
  return facts_after_rewrites(p, c.changes);
}

}  // namespace yelta
