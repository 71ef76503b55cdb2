// Variable copies per definition group. The definitions of a variable fall into groups:
// two definitions are in one group when some read of the variable is reached by both. A
// variable with more than one group gets a copy for every group after the first: a new
// variable named "%T" and a number from the temporaries' counter, which that group's
// assignments and reads name instead. The allocation of variables to registers takes each
// copy as a variable of its own, so each group can have its own register; in memory a
// copy shares its variable's slot, since no two groups hold a value at one time (the
// stack grows by nothing). The group that the value at the function's entry reaches keeps the
// variable. Only locals and "@T" temporaries are split that nothing reaches but their
// own names: no external variable, no "@ret", no argument's copy, no local whose address
// is taken, nothing volatile, far or accessed in another width.
#include <cstdio>
#include <map>
#include <numeric>
#include <unordered_map>
#include <vector>

#include "Expressions.h"
#include "Operations.h"
#include "OptimiserSteps.h"
#include "Pass2.h"
#include "TreeEdits.h"

namespace yorva {

namespace {

using Row = std::vector<std::uint8_t>;

struct Groups {
  Pass2& p;
  DataFlowState& d;
  std::vector<bool> splittable;                  // by variable
  std::vector<std::size_t> parent;               // union-find over definition numbers
  std::vector<OperandValueRecord*> record;       // by definition number: its destination record
  std::unordered_map<OperandTreeNode*, std::size_t> reads;  // a leaf and one definition reaching it
  std::vector<bool> read;                        // by definition number: some read is reached by it
  std::vector<bool> kept;                        // by variable: one of its groups keeps it
  std::vector<std::vector<std::size_t>> definitions_of;  // by split variable: its definition numbers

  explicit Groups(Pass2& pass) : p(pass), d(pass.dataflow) {}

  std::size_t find(std::size_t x) {
    while (parent[x] != x) x = parent[x] = parent[parent[x]];
    return x;
  }

  template <class Visit>
  void forEachStatement(Visit visit) {
    for (std::uint16_t i = 0; i < block_count(p); ++i) {
      const std::uint16_t b = p.tables.block_order.blocks[i];
      for (StatementItem* s = block_statements(p, b); s; s = s->next)
        if (is_walkable(s->tree)) visit(b, s);
    }
  }

  // Every node of the statement's trees, destinations' trees included.
  template <class Visit>
  static void forEachNode(StatementItem* s, Visit visit) {
    std::vector<OperandTreeNode*> roots{s->tree};
    for (OperandValueRecord* r = s->tree->value->next; r; r = r->next)
      if (belongs_to(r, s) && r->value_kind == VK_Expression && r->tree) roots.push_back(r->tree);
    for (OperandTreeNode* root : roots) {
      compiler::TreeWalk<OperandTreeNode, TreeNodeAccess, compiler::WalkYield::Nodes> walk(0x20);
      walk.begin(root);
      while (OperandTreeNode* n = walk.next()) visit(n);
    }
  }

  void markSplittable() {
    splittable.assign(d.nvars, false);
    std::vector<std::uint16_t> width(d.nvars, 0);
    for (std::uint16_t v = 1; v < d.nvars; ++v) {
      const VariableEntry* e = variable_entry(p, v);
      const char* name = e->name;
      const bool local = name && (name[0] == 'l' || (name[0] == '@' && name[1] == 'T'));
      splittable[v] = local && !e->external && e->mark != '$' && !e->kind && !e->home &&
                      (e->width == 1 || e->width == 2 || e->width == 4);
      width[v] = e->width;
    }
    const std::vector<bool> escaping = escaping_variables(p);
    for (std::uint16_t v = 1; v < d.nvars; ++v)
      if (escaping[v]) splittable[v] = false;
    auto refuse = [&](std::uint16_t v, const OperandValueRecord* r, std::uint32_t far) {
      if (v && v < d.nvars && ((r->flags & kVolatileBit) || far || r->width != width[v] || (r->flags & kClassMask) == OC_Bit))
        splittable[v] = false;
    };
    forEachStatement([&](std::uint16_t, StatementItem* s) {
      forEachNode(s, [&](OperandTreeNode* n) {
        if (n->kind == NK_Name) refuse(n->value->var, n->value, n->far_mark | n->value->far_mark);
        for (const OperandValueRecord* r = n->value->next; r; r = r->next)
          if (belongs_to(r, s) && r->value_kind != VK_Expression) refuse(r->var, r, r->far_mark);
      });
    });
  }

  // The definitions that reach each read join one group; each definition's record is noted.
  void collect() {
    const std::size_t bytes = d.sets.row_bytes(compiler::FS_DefIn);
    const std::size_t definitions = d.nvars + d.definition_nodes.size();
    parent.resize(definitions);
    std::iota(parent.begin(), parent.end(), 0);
    record.assign(definitions, nullptr);
    read.assign(definitions, false);
    definitions_of.assign(d.nvars, {});
    for (std::uint16_t v = 1; v < d.nvars; ++v)
      if (splittable[v]) definitions_of[v].push_back(v);
    for (std::size_t k = 1; k < d.definition_vars.size(); ++k) {
      const std::uint16_t v = d.definition_vars[k];
      if (v && v < d.nvars && splittable[v]) definitions_of[v].push_back(d.nvars + k);
    }
    Row work(bytes, 0);
    std::size_t counter = 1;
    std::uint16_t block = 0xFFFF;
    forEachStatement([&](std::uint16_t b, StatementItem* s) {
      if (b != block) compiler::copy_row(work.data(), d.sets.row(compiler::FS_DefIn, b), bytes);
      block = b;
      forEachNode(s, [&](OperandTreeNode* n) {
        const std::uint16_t v = n->kind == NK_Name ? n->value->var : 0;
        if (v && v < d.nvars && splittable[v]) joinReachingDefinitions(n, v, work);
      });
      // Numbered as the definitions enter the working row.
      std::size_t k = counter;
      compiler::TreeWalk<OperandTreeNode, TreeNodeAccess, compiler::WalkYield::Nodes> walk(0x10);
      walk.begin(s->tree);
      while (OperandTreeNode* n = walk.next())
        for (OperandValueRecord* r = n->value->next; r; r = r->next)
          if (belongs_to(r, s) && d.nvars + k < definitions) record[d.nvars + k++] = r;
      enter_definitions(p, s, work, counter);
    });
  }

  void joinReachingDefinitions(OperandTreeNode* leaf, std::uint16_t v, const Row& work) {
    std::size_t first = parent.size();
    for (std::size_t def : definitions_of[v]) {
      if (!compiler::test_bit(work.data(), def)) continue;
      read[def] = true;
      if (first == parent.size()) first = def;
      else parent[find(def)] = find(first);
    }
    if (first == parent.size()) return;
    // A leaf that several statements read joins what reaches each of them.
    auto [it, added] = reads.emplace(leaf, first);
    if (!added) parent[find(first)] = find(it->second);
  }

  // A new variable like v for one of its groups.
  std::uint16_t newCopy(std::uint16_t v) {
    char name[16];
    std::snprintf(name, sizeof name, "%%T%u", p.trees.at_temporary++);
    const std::uint16_t copy = variable_of(p, name);
    const VariableEntry* original = variable_entry(p, v);
    VariableEntry* e = variable_entry(p, copy);
    e->width = original->width;
    e->size_class = original->size_class;
    e->slot_of = v;
    return copy;
  }

  static void rename(OperandValueRecord* r, std::uint16_t var, const char* name) {
    r->var = var;
    r->name = name;
  }

  // The groups of every split variable after the one that keeps it get their copies.
  bool split() {
    std::map<std::size_t, std::uint16_t> copy_of;  // group (its root definition) -> variable
    kept.assign(d.nvars, false);
    for (std::size_t def = d.nvars; def < parent.size(); ++def) {
      OperandValueRecord* r = record[def];
      const std::uint16_t v = d.definition_vars[def - d.nvars];
      if (!r || !v || !splittable[v] || !read[def]) continue;
      const std::size_t group = find(def);
      if (copy_of.count(group)) continue;
      // The first group of v met (or the one the entry value reaches) keeps v.
      const bool entry_group = read[v] && find(v) == group;
      if (entry_group || (!read[v] && !kept[v])) {
        kept[v] = true;
        copy_of[group] = v;
      } else {
        copy_of[group] = newCopy(v);
      }
    }
    bool changed = false;
    auto assign = [&](OperandValueRecord* r, std::size_t def) {
      auto it = copy_of.find(find(def));
      if (it == copy_of.end() || it->second == r->var) return;
      rename(r, it->second, variable_entry(p, it->second)->name);
      changed = true;
    };
    for (std::size_t def = d.nvars; def < parent.size(); ++def)
      if (record[def] && read[def]) assign(record[def], def);
    for (auto [leaf, def] : reads) assign(leaf->value, def);
    return changed;
  }
};

}  // namespace

void split_variable_webs(Pass2& p) {
  if (keeps_expressions_in_place(p)) return;
  Groups groups(p);
  groups.markSplittable();
  groups.collect();
  if (groups.split()) build_dataflow(p);
}

}  // namespace yorva
