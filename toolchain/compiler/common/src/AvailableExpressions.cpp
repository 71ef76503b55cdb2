#include "compiler/AvailableExpressions.h"

#include <vector>

namespace compiler {

void note_expression_read(FlowSets& sets, std::uint16_t v, std::uint16_t e) { set_bit(sets.row(FS_VarDefs, v), e); }

void unite_escaping_expressions(FlowSets& sets, const std::uint8_t* variables, std::uint16_t nvars) {
  const std::size_t n = sets.row_bytes(FS_DefGen);
  std::uint8_t* mark = sets.row(FS_ScratchMark, 0);
  fill_row(mark, 0, n);
  for (std::uint16_t v = 1; v < nvars; ++v)
    if (test_bit(variables, v)) unite_rows(mark, sets.row(FS_VarDefs, v), n);
}

void generate_expression(FlowSets& sets, std::uint16_t block, std::uint16_t e) {
  set_bit(sets.row(FS_DefGen, block), e);
  clear_bit(sets.row(FS_DefKill, block), e);
}

void kill_expression_row(FlowSets& sets, std::uint16_t block, const std::uint8_t* row) {
  const std::size_t n = sets.row_bytes(FS_DefGen);
  subtract_rows(sets.row(FS_DefGen, block), row, n);
  unite_rows(sets.row(FS_DefKill, block), row, n);
}

void kill_variable_expressions(FlowSets& sets, std::uint16_t block, std::uint16_t v) {
  kill_expression_row(sets, block, sets.row(FS_VarDefs, v));
}

void kill_all_expressions(FlowSets& sets, std::uint16_t block) {
  const std::size_t n = sets.row_bytes(FS_DefGen);
  fill_row(sets.row(FS_DefGen, block), 0, n);
  fill_row(sets.row(FS_DefKill, block), 0xFF, n);
}

namespace {

// to := (in minus kill) plus gen; whether it changed.
bool transfer(FlowSets& sets, std::uint16_t b, const std::uint8_t* in, std::uint8_t* to, std::vector<std::uint8_t>& spare) {
  const std::size_t n = spare.size();
  copy_row(spare.data(), in, n);
  subtract_rows(spare.data(), sets.row(FS_DefKill, b), n);
  unite_rows(spare.data(), sets.row(FS_DefGen, b), n);
  if (rows_equal(to, spare.data(), n)) return false;
  copy_row(to, spare.data(), n);
  return true;
}

}  // namespace

void solve_available(FlowSets& sets, const BlockGraph& graph, bool entry_full) {
  const std::size_t n = sets.row_bytes(FS_DefGen);
  std::vector<std::uint8_t> spare(n), meet(n);
  for (std::size_t i = 0; i < graph.order.size(); ++i) {
    const std::uint16_t b = graph.order[i];
    fill_row(sets.row(FS_DefIn, b), i == 0 && !entry_full ? 0 : 0xFF, n);
    transfer(sets, b, sets.row(FS_DefIn, b), sets.row(FS_DefOut, b), spare);
  }
  for (bool changed = true; changed;) {
    changed = false;
    for (std::size_t i = 1; i < graph.order.size(); ++i) {
      const std::uint16_t b = graph.order[i];
      fill_row(meet.data(), 0xFF, n);
      for (std::uint16_t pr : graph.predecessors[b]) intersect_rows(meet.data(), sets.row(FS_DefOut, pr), n);
      std::uint8_t* in = sets.row(FS_DefIn, b);
      if (rows_equal(in, meet.data(), n)) continue;
      copy_row(in, meet.data(), n);
      transfer(sets, b, in, sets.row(FS_DefOut, b), spare);
      changed = true;
    }
  }
}

void solve_very_busy(FlowSets& sets, const BlockGraph& graph) {
  const std::size_t n = sets.row_bytes(FS_DefGen);
  const std::size_t blocks = graph.order.size();
  std::vector<std::uint8_t> spare(n), meet(n);
  for (std::size_t i = 0; i < blocks; ++i) {
    const std::uint16_t b = graph.order[i];
    fill_row(sets.row(FS_DefOut, b), i + 1 == blocks ? 0 : 0xFF, n);
    transfer(sets, b, sets.row(FS_DefOut, b), sets.row(FS_DefIn, b), spare);
  }
  for (bool changed = true; changed;) {
    changed = false;
    for (std::size_t i = blocks - 1; i-- > 0;) {
      const std::uint16_t b = graph.order[i];
      fill_row(meet.data(), 0xFF, n);
      for (std::uint16_t s : graph.successors[b]) intersect_rows(meet.data(), sets.row(FS_DefIn, s), n);
      std::uint8_t* out = sets.row(FS_DefOut, b);
      if (rows_equal(out, meet.data(), n)) continue;
      copy_row(out, meet.data(), n);
      transfer(sets, b, out, sets.row(FS_DefIn, b), spare);
      changed = true;
    }
  }
}

}  // namespace compiler
