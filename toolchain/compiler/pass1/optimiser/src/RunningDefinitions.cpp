/*
 * Keeps one bit row up to date while a block is walked: enter loads the block's entry row, update
 * must then see each statement in order, and statement_definitions reads the row between updates.
 * Bits below nvars stand for a variable's outside value, and bit nvars + k for numbered definition
 * k. With nvars 20, bit 5 is variable 5's outside value and bit 23 is definition 3.
 */
#include "RunningDefinitions.h"

#include "Pass1.h"

namespace yelta {

namespace {

using compiler::test_bit;

void outside(RunningDefinitions& r, const std::uint8_t* vars) {
  for (std::uint16_t v = 1; v < r.d.nvars; ++v)
    if (test_bit(vars, v)) compiler::set_bit(r.reaching.data(), v);
}

void define(RunningDefinitions& r, ValueRecord* record, std::size_t k) {
  if (record->kind == VK_Result) {
    if (is_indirect_store(record->target)) outside(r, r.d.sets.row(compiler::FS_Aliased, 0));
    return;
  }
  if (record->variable && record->variable < r.d.nvars)
    r.kills.kill(r.reaching.data(), r.d.sets.variable_row(record->variable), r.bytes(), record->variable,
                 r.d.nvars + k);
  compiler::set_bit(r.reaching.data(), r.d.nvars + k);
}

}  // namespace

RunningDefinitions::RunningDefinitions(Pass1& pass) : p(pass), d(pass.optimiser) {
  reaching.resize(d.sets.row_bytes(compiler::FS_DefIn));
  for (std::size_t k = 1; k < d.definition_records.size(); ++k) numbers.emplace(d.definition_records[k], k);
}

void RunningDefinitions::enter(std::uint16_t block) {
  compiler::copy_row(reaching.data(), d.sets.row(compiler::FS_DefIn, block), bytes());
  kills.enter_block();
}

void RunningDefinitions::update(TreeItem* item) {
  subtrees.for_each_site(item->tree, item->sequence, 0x80, [&](OperandNode* n) {
    // The call's effect goes in before the node's own records, so that in v = f() the assignment
    // to v has the last word over what the call may have left there.
    if (n->node_class == NC_Operator && n->op == OP_Call) outside(*this, d.sets.row(compiler::FS_Escaping, 0));
    for (ValueRecord* r = n->value->next; r; r = r->next) {
      if (!record_of(r, item)) continue;
      auto it = numbers.find(r);
      if (it != numbers.end()) define(*this, r, it->second);
    }
  });
}

bool RunningDefinitions::statement_definitions(std::uint16_t v, std::vector<std::size_t>& out) const {
  out.clear();
  if (!v || v >= d.nvars || test_bit(reaching.data(), v)) return false;
  const std::uint8_t* defs = d.sets.variable_row(v);
  // A byte at a time: most bytes of a variable's definitions are empty.
  for (std::size_t byte = d.nvars / 8; byte < bytes(); ++byte) {
    // The first byte can mix both halves of the row: with nvars 20 it covers bits 16 to 23, and
    // the k >= nvars test below drops 16 to 19.
    const std::uint8_t both = defs[byte] & reaching[byte];
    for (int bit = 0; both >> bit; ++bit) {
      const std::size_t k = byte * 8 + static_cast<std::size_t>(bit);
      if (((both >> bit) & 1) && k >= d.nvars && k - d.nvars < d.definition_nodes.size()) out.push_back(k - d.nvars);
    }
  }
  return true;
}

unsigned facts_after_rewrites(Pass1& p, unsigned changes) {
  if (!changes) return 0;
  clear_operand_cache(p);
  count_uses(p);
  refresh_flow_facts(p);
  p.optimiser.changed = true;
  return changes;
}

}  // namespace yelta
