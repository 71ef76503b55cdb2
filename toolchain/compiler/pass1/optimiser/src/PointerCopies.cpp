// Pointer copies: a read or a store through a pointer variable p, where every path to it
// last assigned p one and the same source and nothing since can have changed what that
// source reads, goes through the source instead. The address of a scalar x gives x itself;
// a pointer variable q, q plus or minus a constant, or an address that reads no variable
// (an array, a member of a static structure) is read in p's place. The facts are copies
// available at a point (p holds the source's value), solved forwards over the blocks: an
// assignment to p or to a variable the source reads ends one, and so does a call or a
// store through a pointer when p or what the source reads may escape.
#include <cstdint>
#include <cstring>
#include <map>
#include <unordered_map>
#include <vector>

#include "Expressions.h"
#include "FlowFacts.h"
#include "Optimiser.h"
#include "Pass1.h"
#include "RunningDefinitions.h"
#include "SubtreeFacts.h"
#include "TypeDescriptor.h"

namespace yelta {

namespace {

using compiler::test_bit;
using Row = std::vector<std::uint64_t>;

bool isAddressOfScalar(const OperandNode* n) {
  if (n && n->node_class == NC_Operator && n->op == OP_UnsignedToFar) n = n->left;
  if (!n || n->node_class != NC_Operator || n->op != OP_Address || !n->left || n->left->node_class != NC_Variable) return false;
  const ValueRecord& x = *n->left->value;
  return x.variable && (x.flags & VF_Lvalue) && !(x.flags & VF_Volatile) && !(x.type_length && x.type[0] == DV_Array);
}

// A leaf that stands for an address fixed for the whole run: an array, a function, a
// structure or union object.
bool isAddressLeaf(const OperandNode* n) {
  const ValueRecord& v = *n->value;
  if (v.type_length) return v.type[0] == DV_Array || v.type[0] == DV_Function;
  return value_base(v) == BT_Struct || value_base(v) == BT_Union;
}

bool isPointerType(const ValueRecord& v) { return v.type_length >= 2 && v.type && v.type[0] == DV_Pointer; }

// Reading through `source` reads what reading through a pointer typed `pointer` reads.
bool pointsAlike(const ValueRecord& pointer, const ValueRecord& source) {
  if (!isPointerType(pointer) || value_base(pointer) != value_base(source) || !source.type_length) return false;
  if (source.type[0] == DV_Pointer)
    return pointer.size == source.size && pointer.type_length == source.type_length &&
           std::memcmp(pointer.type, source.type, pointer.type_length) == 0;
  if (source.type[0] != DV_Array || source.type_length != pointer.type_length + 1) return false;
  return pointer.size == 2 && !(pointer.type[1] & (Q_Far | Q_Huge)) && !(source.flags & (VF_Far | VF_Huge)) &&
         std::memcmp(pointer.type + 2, source.type + 3, pointer.type_length - 2u) == 0;
}

// What a copy's source is, and the variables whose values it reads.
struct Source {
  bool address = false;  // &x: the access becomes x
  std::vector<std::uint16_t> reads;
};

// A source other than an address of a scalar: leaves, constants and addresses of
// variables under operators that neither call nor read through a pointer. One that reads
// variables is a leaf or a leaf plus or minus a constant: a copy of it is read at every
// use, and a longer one would be computed again there.
bool valueSource(const OperandNode* s, const OperandNode* root, Source& out) {
  if (s->node_class == NC_Constant) return s != root;
  if (s->node_class == NC_Variable) {
    if ((s->value->flags & VF_Volatile) || !s->value->variable) return false;
    if (!isAddressLeaf(s)) out.reads.push_back(s->value->variable);
    return true;
  }
  if (s->node_class != NC_Operator || (s != root && s->value->next)) return false;
  if (s->op == OP_Address) return s->left && s->left->node_class == NC_Variable && !(s->left->value->flags & VF_Volatile);
  if (s->op == OP_Call || s->op == OP_Argument || is_indirect_store(s) || !s->left) return false;
  return valueSource(s->left, root, out) && (!s->right || valueSource(s->right, root, out));
}

bool classifySource(const OperandNode* s, const ValueRecord& pointer, Source& out) {
  out = Source{};
  if (isAddressOfScalar(s)) return out.address = true;
  if (!s || !pointsAlike(pointer, *s->value) || !valueSource(s, s, out) || s->node_class == NC_Constant) return false;
  if (out.reads.empty() || s->node_class == NC_Variable) return true;
  return (s->op == OP_Add || s->op == OP_Subtract) && s->left->node_class == NC_Variable &&
         s->right && s->right->node_class == NC_Constant;
}

// One copy fact: p holds what `source` computes.
struct Copy {
  std::uint16_t pointer;
  const OperandNode* source;
  Source form;
};

// What one statement does to the facts. Its reads happen before the root's own records
// take effect, but inner assignments and calls may come before some of them.
struct Effects {
  std::vector<std::uint16_t> assigned, innerAssigned;
  bool outside = false, innerOutside = false;  // a call or a store through a pointer
  std::vector<std::size_t> made;               // the copies the statement makes
};

struct PointerCopies {
  Pass1& p;
  OptimiserState& d;
  ExpressionKeyer keyer;
  std::vector<Copy> copies;
  std::map<std::pair<std::uint16_t, std::uint16_t>, std::size_t> byKey;  // (p, source key)
  std::vector<std::vector<std::size_t>> endedBy;                          // by variable
  std::vector<std::size_t> endedOutside;
  std::map<std::uint16_t, std::vector<std::size_t>> ofPointer;
  std::unordered_map<const TreeItem*, Effects> effects;
  std::size_t words = 0;
  unsigned changes = 0;
  // Whether a subtree reads through a pointer; a read that takes a variable's place only
  // makes that less true.
  std::unordered_map<const OperandNode*, bool> indirect{};

  bool readsThroughPointer(OperandNode* n) {
    return subtree_fact(indirect, n, [](const OperandNode* m, const bool* l, const bool* r) {
      return (m->node_class == NC_Operator && m->op == OP_Indirect) || (l && *l) || (r && *r);
    });
  }

  bool escaping(std::uint16_t v) const {
    return v && v < d.nvars && test_bit(d.sets.row(compiler::FS_Escaping, 0), v);
  }
  std::size_t copyOf(std::uint16_t pointer, const OperandNode* s, const Source& form) {
    const std::uint16_t key = tree_key(keyer, const_cast<OperandNode*>(s));
    if (!key) return SIZE_MAX;
    auto [it, added] = byKey.emplace(std::pair{pointer, key}, copies.size());
    if (added) copies.push_back({pointer, s, form});
    return it->second;
  }
  // The copies a statement makes: p = S for each plain record of a pointer p whose source
  // S qualifies. A compiler temporary copies an expression the common-subexpression or the
  // loop pass made it hold, to be computed once: only an address of a variable is read
  // through in its place.
  bool copiesMade(TreeItem* item, std::vector<std::pair<std::uint16_t, Source>>& out) {
    out.clear();
    for (ValueRecord* r = item->tree->value->next; r; r = r->next) {
      if (!record_of(r, item) || r->kind != VK_Variable || (r->flags & VF_Volatile) || !r->variable) continue;
      Source form;
      if (classifySource(item->tree, *r, form) && (form.address || !is_temporary_name(r->name)))
        out.emplace_back(r->variable, std::move(form));
    }
    return !out.empty();
  }
  Effects effectsOf(TreeItem* item) {
    const StatementEffects s = statement_effects(item);
    Effects e{s.assigned, s.inner_assigned, s.calls || s.stores, s.calls || s.inner_stores, {}};
    std::vector<std::pair<std::uint16_t, Source>> made;
    if (e.outside || !copiesMade(item, made)) return e;
    for (auto& [pointer, form] : made) {
      bool stale = false;
      for (std::uint16_t v : form.reads)
        for (std::uint16_t a : e.assigned) stale = stale || v == a;
      if (stale) continue;
      if (const std::size_t k = copyOf(pointer, item->tree, form); k != SIZE_MAX) e.made.push_back(k);
    }
    return e;
  }
  // Whether the function makes a copy at all: most do not, and then no tree is walked.
  bool anyCopies() {
    std::vector<std::pair<std::uint16_t, Source>> made;
    for (std::uint16_t b : p.semantics.flow.layout)
      for (TreeItem* t = block_at(p, b).trees; t; t = t->next)
        if (t->tree && t->tree->node_class < NC_Control && copiesMade(t, made)) return true;
    return false;
  }
  void collect() {
    for (std::uint16_t b : p.semantics.flow.layout)
      for (TreeItem* t = block_at(p, b).trees; t; t = t->next)
        if (t->tree && t->tree->node_class < NC_Control) effects.emplace(t, effectsOf(t));
    words = (copies.size() + 63) / 64;
    endedBy.assign(d.nvars, {});
    for (std::size_t k = 0; k < copies.size(); ++k) {
      const Copy& c = copies[k];
      bool outside = escaping(c.pointer);
      ofPointer[c.pointer].push_back(k);
      if (c.pointer < d.nvars) endedBy[c.pointer].push_back(k);
      for (std::uint16_t v : c.form.reads) {
        if (v < d.nvars) endedBy[v].push_back(k);
        outside = outside || escaping(v) || v >= d.nvars;
      }
      if (outside) endedOutside.push_back(k);
    }
  }

  static void clearBit(Row& row, std::size_t k) { row[k / 64] &= ~(std::uint64_t{1} << (k % 64)); }
  static void setBit(Row& row, std::size_t k) { row[k / 64] |= std::uint64_t{1} << (k % 64); }
  static bool hasBit(const Row& row, std::size_t k) { return (row[k / 64] >> (k % 64)) & 1u; }
  void end(Row& row, std::uint16_t v) const {
    if (v < endedBy.size())
      for (std::size_t k : endedBy[v]) clearBit(row, k);
  }
  void endOutside(Row& row) const {
    for (std::size_t k : endedOutside) clearBit(row, k);
  }
  // The facts the statement's reads may use.
  Row beforeReads(const Row& row, const Effects& e) const {
    Row r = row;
    for (std::uint16_t v : e.innerAssigned) end(r, v);
    if (e.innerOutside) endOutside(r);
    return r;
  }
  void apply(Row& row, const Effects& e) const {
    for (std::uint16_t v : e.assigned) end(row, v);
    if (e.outside) endOutside(row);
    for (std::size_t k : e.made) setBit(row, k);
  }

  // The copy that p holds here, if any.
  const Copy* available(const Row& row, const OperandNode* leaf) const {
    if (!leaf || leaf->node_class != NC_Variable || (leaf->value->flags & VF_Volatile)) return nullptr;
    auto it = ofPointer.find(leaf->value->variable);
    if (it == ofPointer.end()) return nullptr;
    for (std::size_t k : it->second)
      if (hasBit(row, k)) return &copies[k];
    return nullptr;
  }
  // The access through the pointer reads x whole, as x is typed.
  bool sameAccess(const ValueRecord& access, const ValueRecord& x) {
    const VariableEntry* e = variable_entry(p, x.variable);
    if (!e || e->size != access.size) return false;
    return value_base(access) == value_base(x) && access.size == x.size && !(access.flags & VF_Volatile) &&
           ((access.flags ^ x.flags) & VF_Unsigned) == 0 && !access.type_length && !x.type_length;
  }
  static const ValueRecord& addressed(const Copy& c) {
    const OperandNode* a = c.source->op == OP_UnsignedToFar ? c.source->left : c.source;
    return *a->left->value;
  }
  static void takeVariable(ValueRecord& v, const ValueRecord& x) {
    ValueRecord* next = v.next;
    const std::uint16_t statement = v.statement;
    v = x;
    v.next = next;
    v.statement = statement;
    v.target = nullptr;
  }
  // A copy of the source's nodes without their records (a source is a few nodes deep).
  OperandNode* copyValue(const OperandNode* s) {
    OperandNode* c = copy_node(p, *s);
    if (s->node_class == NC_Operator) {
      c->left = s->left ? copyValue(s->left) : nullptr;
      c->right = s->right ? copyValue(s->right) : nullptr;
    }
    return c;
  }
  // The indirection reads through the source: a private copy of it, for the leaf of p may
  // be shared by statements that see other values.
  bool throughSource(OperandNode* n, const Copy& c) {
    if (!pointsAlike(*n->left->value, *c.source->value)) return false;
    OperandNode* copy = copyValue(c.source);
    n->left = copy;
    if (copy->node_class == NC_Variable && copy->value->type_length && copy->value->type[0] == DV_Array) n->op = OP_ArrayElement;
    return true;
  }
  void reads(OperandNode* root, const TreeItem* item, const Row& row) {
    if (!root || root->node_class != NC_Operator) return;
    std::vector<OperandNode*> nodes;
    const auto none = [&](OperandNode* n) { return !readsThroughPointer(n); };
    OperatorWalk walk;
    walk.begin(root);
    while (OperandNode* n = walk.next_shallow(none))
      if (n->op == OP_Indirect && n->value->statement == item->sequence) nodes.push_back(n);
    for (OperandNode* n : nodes) {
      const Copy* c = available(row, n->left);
      if (!c) continue;
      if (c->form.address) {
        const ValueRecord& x = addressed(*c);
        if (!sameAccess(*n->value, x)) continue;
        n->node_class = NC_Variable;
        n->op = 0;
        n->left = n->right = nullptr;
        takeVariable(*n->value, x);
      } else if (!throughSource(n, *c)) {
        continue;
      }
      ++changes;
    }
  }
  void stores(TreeItem* item, const Row& row) {
    for (ValueRecord* r = item->tree->value->next; r; r = r->next) {
      if (!record_of(r, item) || r->kind != VK_Result || !r->target) continue;
      OperandNode* store = r->target;
      if (store->node_class != NC_Operator || store->op != OP_Indirect) {
        reads(store, item, row);
        continue;
      }
      reads(store->left, item, row);
      const Copy* c = available(row, store->left);
      if (!c) continue;
      if (c->form.address) {
        const ValueRecord& x = addressed(*c);
        if (!sameAccess(*store->value, x)) continue;
        takeVariable(*r, x);
        r->kind = VK_Variable;
      } else if (!throughSource(store, *c)) {
        continue;
      }
      ++changes;
    }
  }

  // Forwards, intersection over the predecessors; the first block starts with nothing.
  std::vector<Row> solve() {
    const std::vector<std::uint16_t>& layout = p.semantics.flow.layout;
    const std::size_t blocks = p.semantics.flow.blocks.size();
    std::vector<Row> in(blocks, Row(words, ~std::uint64_t{0})), out(blocks, Row(words, ~std::uint64_t{0}));
    if (!layout.empty()) in[layout.front()].assign(words, 0);
    for (bool changed = true; changed;) {
      changed = false;
      for (std::size_t i = 0; i < layout.size(); ++i) {
        const std::uint16_t b = layout[i];
        Row row = in[b];
        if (i > 0)
          for (std::uint16_t pr : block_at(p, b).predecessors)
            for (std::size_t w = 0; w < words; ++w) row[w] &= out[pr][w];
        in[b] = row;
        for (TreeItem* t = block_at(p, b).trees; t; t = t->next)
          if (auto e = effects.find(t); e != effects.end()) apply(row, e->second);
        if (row != out[b]) {
          out[b] = std::move(row);
          changed = true;
        }
      }
    }
    return in;
  }
  void rewrite(const std::vector<Row>& in) {
    for (std::uint16_t b : p.semantics.flow.layout) {
      Row row = in[b];
      for (TreeItem* t = block_at(p, b).trees; t; t = t->next) {
        auto e = effects.find(t);
        if (e == effects.end()) continue;
        const Row before = beforeReads(row, e->second);
        // Stores first: a read of the stored-through place may be the store's own node.
        stores(t, before);
        reads(t->tree, t, before);
        apply(row, e->second);
      }
    }
  }
};

}  // namespace

unsigned propagate_pointer_copies(Pass1& p) {
  if (has_inline_assembly(p)) return 0;
  OptimiserState& d = p.optimiser;
  PointerCopies c{p, d, ExpressionKeyer(d.keys), {}, {}, {}, {}, {}, {}};
  if (!c.anyCopies()) return 0;
  count_uses(p);
  refresh_flow_facts(p);
  d.keys.reset();
  c.collect();
  if (c.copies.empty()) return 0;
  c.rewrite(c.solve());
  return facts_after_rewrites(p, c.changes);
}

}  // namespace yelta
