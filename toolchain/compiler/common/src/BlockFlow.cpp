#include "compiler/BlockFlow.h"

#include <cstring>

namespace compiler {

void solve_liveness(FlowSets& sets, const BlockGraph& graph) {
  const std::size_t n = sets.row_bytes(FS_LiveIn);
  std::vector<std::uint8_t> spare(n);
  for (bool changed = true; changed;) {
    changed = false;
    for (auto it = graph.order.rbegin(); it != graph.order.rend(); ++it) {
      const std::uint16_t b = *it;
      std::uint8_t* out = sets.row(FS_LiveOut, b);
      for (std::uint16_t s : graph.successors[b]) changed |= unite_rows(out, sets.row(FS_LiveIn, s), n);
      copy_row(spare.data(), out, n);
      subtract_rows(spare.data(), sets.row(FS_LiveDef, b), n);
      unite_rows(spare.data(), sets.row(FS_LiveUse, b), n);
      std::uint8_t* in = sets.row(FS_LiveIn, b);
      if (!rows_equal(in, spare.data(), n)) {
        copy_row(in, spare.data(), n);
        changed = true;
      }
    }
  }
}

void solve_reaching(FlowSets& sets, const BlockGraph& graph) {
  const std::size_t n = sets.row_bytes(FS_DefIn);
  std::vector<std::uint8_t> spare(n);
  for (bool changed = true; changed;) {
    changed = false;
    for (std::uint16_t b : graph.order) {
      std::uint8_t* in = sets.row(FS_DefIn, b);
      for (std::uint16_t pr : graph.predecessors[b]) changed |= unite_rows(in, sets.row(FS_DefOut, pr), n);
      copy_row(spare.data(), in, n);
      subtract_rows(spare.data(), sets.row(FS_DefKill, b), n);
      unite_rows(spare.data(), sets.row(FS_DefGen, b), n);
      std::uint8_t* out = sets.row(FS_DefOut, b);
      if (!rows_equal(out, spare.data(), n)) {
        copy_row(out, spare.data(), n);
        changed = true;
      }
    }
  }
}

void compute_dominators(FlowSets& sets, const BlockGraph& graph) {
  const std::size_t blocks = graph.successors.size();
  const std::size_t n = sets.row_bytes(FS_Dominators);
  std::uint8_t* work = sets.row(FS_WorkSet, 0);
  for (std::size_t b = 0; b < blocks; ++b) fill_row(sets.row(FS_Dominators, b), b == 0 ? 0 : 0xFF, n);
  if (blocks) set_bit(sets.row(FS_Dominators, 0), 0);
  for (bool changed = true; changed;) {
    changed = false;
    for (std::size_t b = 1; b < blocks; ++b) {
      fill_row(work, 0xFF, n);
      for (std::uint16_t pr : graph.predecessors[b]) intersect_rows(work, sets.row(FS_Dominators, pr), n);
      set_bit(work, b);
      std::uint8_t* dom = sets.row(FS_Dominators, b);
      if (!rows_equal(dom, work, n)) {
        copy_row(dom, work, n);
        changed = true;
      }
    }
  }
  fill_row(work, 0, n);
}

}  // namespace compiler
