// Loop optimisation: every loop the statements recorded, inner loops first, is checked to
// be a region entered only through its first block; its invariant computations, and for a
// counted loop its last values, sums and (when tiny) its whole body, move into a preheader
// block that runs once each time the loop is entered.
#include <algorithm>

#include "FlowFacts.h"
#include "Loops.h"
#include "Optimiser.h"
#include "Pass1.h"
#include "TypeDescriptor.h"

namespace yelta {

namespace {

using compiler::test_bit;

// Reads the sets that compute_dominator_sets filled, so the answer is only as fresh as its last
// run.
bool dominatedBy(Pass1& p, std::uint16_t block, std::uint16_t by) {
  return test_bit(p.optimiser.sets.row(compiler::FS_Dominators, block), by);
}

// Looks through the run of labels at the start of the block, passing over scope items and items
// without a tree; the first other statement ends the search. In a control node, `uses` holds a
// label number, not a count of uses.
bool startsWithLabelOf(Pass1& p, std::uint16_t block, std::uint16_t label) {
  for (TreeItem* t = block_at(p, block).trees; t; t = t->next) {
    if (!t->tree || t->tree->node_class == NC_Scope) continue;
    if (t->tree->node_class != NC_Control || t->tree->op != CC_Label) return false;
    if (t->tree->uses == label) return true;
  }
  return false;
}

// The block before enters the loop by falling through, not by a jump to its first label.
bool fallsInto(Pass1& p, std::uint16_t before, std::uint16_t first) {
  const BasicBlock& b = block_at(p, before);
  if (b.successor[0] != first && b.successor[1] != first) return false;
  // A successor entry does not tell a fall-through from a jump, so the control statements are
  // searched for one that names a label of the first block. Such a jump would pass over a
  // preheader laid out between the two blocks.
  for (TreeItem* t = b.trees; t; t = t->next)
    if (t->tree && t->tree->node_class == NC_Control && t->tree->op != CC_Label && t->tree->op != CC_Return &&
        startsWithLabelOf(p, first, t->tree->uses))
      return false;
  return true;
}

void replaceIn(std::vector<std::uint16_t>& list, std::uint16_t from, std::uint16_t to) {
  std::replace(list.begin(), list.end(), from, to);
}

// Positions at or behind the new block move up by one; a loop that holds it grows.
void shiftLoopRecords(Pass1& p, std::uint16_t at, const LoopRecord* own) {
  // With at = 5, a loop at position 3 with 4 blocks covers 3 to 6; 3 + 4 > 5, so it grows to 5
  // blocks. One at 3 with 2 blocks ends at 4 and stays as it is. The loop that owns the preheader
  // moves from 5 to 6 without growing, which leaves the preheader outside it.
  for (LoopRecord& r : p.semantics.flow.loops) {
    if (&r == own) {
      ++r.first_position;
    } else if (r.first_position >= at) {
      ++r.first_position;
    } else if (r.first_position + r.block_count > at) {
      ++r.block_count;
    }
    if (&r != own || r.head_position >= at) {
      if (r.head_position >= at) ++r.head_position;
      if (r.tail_position >= at) ++r.tail_position;
    }
  }
}

bool isLeafOf(const OperandNode* n, std::uint16_t v) {
  return n && n->node_class == NC_Variable && n->value->variable == v;
}

// A tree that is just the leaf has no operator above it, so the root is tested apart from the
// walk, which looks only at operands. An operator with v on both sides, as in v + v, counts 2.
unsigned namesIn(OperandNode* tree, std::uint16_t v) {
  unsigned names = isLeafOf(tree, v) ? 1u : 0u;
  NodeWalk walk(0x80);
  walk.begin(tree);
  while (OperandNode* m = walk.next())
    if (m->node_class == NC_Operator && m->op != OP_Address)
      for (const OperandNode* o : {m->left, m->right}) names += isLeafOf(o, v) ? 1u : 0u;
  return names;
}

// A tree of class NC_Statement counts as a call without a look inside. The item must have a tree.
bool callsIn(TreeItem* item) {
  if (item->tree->node_class == NC_Statement) return true;
  NodeWalk walk(0x80);
  walk.begin(item->tree);
  while (OperandNode* m = walk.next())
    if (m->node_class == NC_Operator && m->op == OP_Call) return true;
  return false;
}

// The array is named once in the loop, at the leaf being tested; a block of the loop that
// calls a function counts as one more name when the array escapes (the callee may use it).
bool arrayNamedOnce(Pass1& p, const LoopRegion& loop, std::uint16_t v) {
  const bool escaping = v < p.optimiser.nvars && test_bit(p.optimiser.sets.row(compiler::FS_Escaping, 0), v);
  unsigned names = 0;
  for (std::uint16_t b : loop.blocks) {
    // However many calls a block makes, it adds one name. The leaf being tested already counts 1,
    // so a single calling block brings an escaping array to 2 and the answer to false.
    bool calls = false;
    for (TreeItem* t = block_at(p, b).trees; t; t = t->next) {
      if (!t->tree || t->tree->node_class == NC_Control || t->tree->node_class == NC_Scope) continue;
      if (t->tree->node_class != NC_Statement) names += names_in_statement(t, v);
      calls = calls || (escaping && callsIn(t));
    }
    names += calls ? 1u : 0u;
    if (names > 1) return false;
  }
  return names == 1;
}

bool admissible(Pass1& p, const LoopRecord& r) {
  const std::vector<std::uint16_t>& layout = p.semantics.flow.layout;
  // Position 0 is refused because admit_loop needs a block laid out before the loop. The sum is
  // the position just behind the loop, so it may equal the layout's size.
  return r.block_count > 0 && r.first_position > 0 && r.first_position + r.block_count <= layout.size();
}

}  // namespace

bool admit_loop(Pass1& p, LoopRecord& record, LoopRegion& loop) {
  if (!admissible(p, record)) return false;
  const std::vector<std::uint16_t>& layout = p.semantics.flow.layout;
  // Everything the region held goes, the hoist list and the preheader number included. A caller
  // that admits the same loop again has to carry the preheader over itself.
  loop = LoopRegion{};
  loop.record = &record;
  // Indexed by block number, while the record's positions index the layout.
  loop.inside.assign(p.semantics.flow.blocks.size(), false);
  for (std::uint16_t i = 0; i < record.block_count; ++i) {
    const std::uint16_t b = layout[record.first_position + i];
    loop.blocks.push_back(b);
    loop.inside[b] = true;
  }
  loop.before = layout[record.first_position - 1];
  const std::uint16_t first = loop.first();
  if (!fallsInto(p, loop.before, first)) return false;
  for (std::uint16_t b : loop.blocks) {
    const BasicBlock& block = block_at(p, b);
    if (!dominatedBy(p, b, first)) return false;
    for (std::uint16_t pr : block.predecessors)
      if (!loop.contains(pr) && (b != first || pr != loop.before)) return false;
    // Successor 0 means none. The break enters a block once even when both of its successors leave
    // the loop.
    for (std::uint16_t s : block.successor)
      if (s && !loop.contains(s)) {
        loop.exits.push_back(b);
        break;
      }
  }
  return true;
}

// A block that passes has run whenever the loop is left, whichever exit is taken. With no exits,
// every block passes.
bool dominates_exits(Pass1& p, const LoopRegion& loop, std::uint16_t block) {
  for (std::uint16_t e : loop.exits)
    if (!dominatedBy(p, e, block)) return false;
  return true;
}

// Each definition is one bit: the row of v's definitions is masked with those the block makes, and
// the remaining bits are counted. Rows 0110 and 0011 leave 0010, one definition. Variable 0 and
// numbers from nvars up have no row to read and give 0.
unsigned definitions_in_loop(Pass1& p, const LoopRegion& loop, std::uint16_t v) {
  OptimiserState& d = p.optimiser;
  if (!v || v >= d.nvars) return 0;
  const std::uint8_t* defs = d.sets.variable_row(v);
  const std::size_t bytes = d.sets.row_bytes(compiler::FS_BlockDefs);
  unsigned count = 0;
  for (std::uint16_t b : loop.blocks) {
    const std::uint8_t* made = d.sets.row(compiler::FS_BlockDefs, b);
    for (std::size_t i = 0; i < bytes; ++i) count += static_cast<unsigned>(__builtin_popcount(defs[i] & made[i]));
  }
  return count;
}

bool is_loop_invariant(Pass1& p, const LoopRegion& loop, const OperandNode* leaf) {
  if (!leaf || leaf->node_class != NC_Variable || leaf->value->next) return false;
  return value_is_loop_invariant(p, loop, *leaf->value);
}

bool value_is_loop_invariant(Pass1& p, const LoopRegion& loop, const ValueRecord& v) {
  // Variable number 0 is refused here, since definitions_in_loop would return 0 for it and the
  // value would pass as unchanged.
  if ((v.flags & VF_Volatile) || !v.variable) return false;
  // The loop's stores into an array are no definitions of it: it is counted by name.
  if (v.type_length && v.type && v.type[0] == DV_Array) return arrayNamedOnce(p, loop, v.variable);
  return definitions_in_loop(p, loop, v.variable) == 0;
}

// The item must have a tree with a value record. Only records that record_of ties to this
// statement are followed.
unsigned names_in_statement(TreeItem* item, std::uint16_t v) {
  unsigned names = namesIn(item->tree, v);
  for (ValueRecord* r = item->tree->value->next; r; r = r->next)
    if (record_of(r, item) && r->kind == VK_Result && r->target) names += namesIn(r->target, v);
  return names;
}

unsigned names_in_loop(Pass1& p, const LoopRegion& loop, std::uint16_t v) {
  unsigned names = 0;
  for (std::uint16_t b : loop.blocks)
    for (TreeItem* t = block_at(p, b).trees; t; t = t->next)
      if (t->tree && t->tree->node_class < NC_Control) names += names_in_statement(t, v);
  return names;
}

bool read_before_assigned(Pass1& p, const LoopRegion& loop, std::uint16_t v) {
  // Without a row to consult, the cautious answer is that v is read.
  if (!v || v >= p.optimiser.nvars) return true;
  // The test goes block by block: a read counts even when an earlier block of the loop has already
  // assigned v.
  for (std::uint16_t b : loop.blocks)
    if (test_bit(p.optimiser.sets.row(compiler::FS_LiveUse, b), v)) return true;
  return false;
}

TreeItem* new_preheader_statement(Pass1& p, LoopRegion& loop, const TreeItem& like, OperandNode* tree) {
  TreeItem* t = compiler::pool_new_as<TreeItem>(p.pools.pools, PK_TreeItems);
  *t = like;
  // The tree may be null and be filled in afterwards: the invariant pass needs the new sequence
  // number before it can copy its tree.
  t->tree = tree;
  t->next = nullptr;
  t->new_line = 0;
  t->sequence = p.semantics.statement_number++;
  loop.hoisted.push_back(t);
  return t;
}

void insert_preheader(Pass1& p, LoopRegion& loop) {
  // With nothing collected, no block is made and the flow facts stay as they are.
  if (loop.hoisted.empty()) return;
  FlowState& f = p.semantics.flow;
  if (!loop.preheader) {
    const std::uint16_t first = loop.first();
    const std::uint16_t pre = make_block(p);
    BasicBlock& before = block_at(p, loop.before);
    // The edge into the loop is redirected at both ends. Edges from inside the loop still lead to
    // the first block, so another turn does not run the preheader again.
    for (std::uint16_t& s : before.successor)
      if (s == first) s = pre;
    replaceIn(block_at(p, first).predecessors, loop.before, pre);
    BasicBlock& b = block_at(p, pre);
    b.successor[0] = first;
    b.predecessors.push_back(loop.before);
    const std::uint16_t at = loop.record->first_position;
    f.layout.insert(f.layout.begin() + at, pre);
    shiftLoopRecords(p, at, loop.record);
    loop.preheader = pre;
    loop.before = pre;
    // merge_loop_tests leaves a loop with this mark alone, as its entry jump would skip the
    // preheader.
    loop.record->has_preheader = true;
    loop.inside.resize(f.blocks.size(), false);
  }
  BasicBlock& b = block_at(p, loop.preheader);
  // Statements are appended in the order they were collected, so a temporary is computed before a
  // later statement reads it. A second call for the same loop adds behind the first call's
  // statements.
  for (TreeItem* t : loop.hoisted) {
    t->next = nullptr;
    *b.tail = t;
    b.tail = &t->next;
  }
  loop.hoisted.clear();
  p.optimiser.changed = true;
  // The next admit_loop reads predecessors and dominators, which must already include the new
  // block and the moved statements.
  count_uses(p);
  refresh_flow_facts(p);
  compute_dominator_sets(p);
}

unsigned optimise_loops(Pass1& p) {
  if (has_inline_assembly(p)) return 0;
  unsigned changes = 0;
  count_uses(p);
  refresh_flow_facts(p);
  compute_dominator_sets(p);
  for (std::size_t i = 0; i < p.semantics.flow.loops.size(); ++i) {
    LoopRegion loop;
    if (!admit_loop(p, p.semantics.flow.loops[i], loop)) continue;
    changes += hoist_loop_invariants(p, loop);
    insert_preheader(p, loop);
    // The preheader moved the loop: its region is read again from the record.
    const std::uint16_t preheader = loop.preheader;
    if (!admit_loop(p, p.semantics.flow.loops[i], loop)) continue;
    // Put back because admit_loop cleared it; otherwise the second insert_preheader would build
    // another block instead of extending this one. It is 0 when the first call had nothing to
    // insert.
    loop.preheader = preheader;
    changes += optimise_counted_loop(p, loop);
    insert_preheader(p, loop);
  }
  if (changes) p.optimiser.changed = true;
  return changes;
}

}  // namespace yelta
