#include "compiler/AvailableExpressions.h"

#include <vector>

namespace compiler {

void note_expression_read(FlowSets& sets, std::uint16_t v, std::uint16_t e) { set_bit(sets.variable_row_to_fill(v), e); }

void unite_escaping_expressions(FlowSets& sets, const std::uint8_t* variables, std::uint16_t nvars) {
  const std::size_t n = sets.row_bytes(FS_DefGen);
  std::uint8_t* mark = sets.row(FS_ScratchMark, 0);
  fill_row(mark, 0, n);
  for (std::uint16_t v = 1; v < nvars; ++v)
    if (test_bit(variables, v)) unite_rows(mark, sets.variable_row(v), n);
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
  kill_expression_row(sets, block, sets.variable_row(v));
}

void kill_all_expressions(FlowSets& sets, std::uint16_t block) {
  const std::size_t n = sets.row_bytes(FS_DefGen);
  fill_row(sets.row(FS_DefGen, block), 0, n);
  fill_row(sets.row(FS_DefKill, block), 0xFF, n);
}

void apply_expression_events(FlowSets& sets, const std::vector<ExpressionEvent>& events, std::uint16_t nvars) {
  for (const ExpressionEvent& e : events) {
    switch (e.kind) {
      case EE_Computed:
        if (e.candidate) generate_expression(sets, e.block, e.expression);
        break;
      case EE_KillVariable:
        if (e.variable && e.variable < nvars) kill_variable_expressions(sets, e.block, e.variable);
        break;
      case EE_KillEscaping: kill_expression_row(sets, e.block, sets.row(FS_ScratchMark, 0)); break;
      case EE_KillAll: kill_all_expressions(sets, e.block); break;
    }
  }
}

std::vector<bool> available_repeats(FlowSets& sets, const std::vector<ExpressionEvent>& events, std::uint16_t nvars) {
  std::vector<bool> out(events.size());
  // What is no longer available from the block's entry, or was taken already.
  std::vector<std::uint8_t> gone(sets.row_bytes(FS_DefGen));
  std::uint16_t block = 0xFFFF;
  for (std::size_t i = 0; i < events.size(); ++i) {
    const ExpressionEvent& e = events[i];
    if (e.block != block) {
      block = e.block;
      fill_row(gone.data(), 0, gone.size());
    }
    switch (e.kind) {
      case EE_Computed:
        if (e.candidate && test_bit(sets.row(FS_DefIn, e.block), e.expression) && !test_bit(gone.data(), e.expression)) {
          out[i] = true;
          set_bit(gone.data(), e.expression);
        }
        break;
      case EE_KillVariable:
        if (e.variable && e.variable < nvars) unite_rows(gone.data(), sets.variable_row(e.variable), gone.size());
        break;
      case EE_KillEscaping: unite_rows(gone.data(), sets.row(FS_ScratchMark, 0), gone.size()); break;
      case EE_KillAll: fill_row(gone.data(), 0xFF, gone.size()); break;
    }
  }
  return out;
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
