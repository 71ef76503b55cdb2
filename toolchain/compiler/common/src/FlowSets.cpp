#include "compiler/FlowSets.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace compiler {

namespace {

std::size_t bytesFor(std::size_t bits) { return (bits + 7) / 8; }

}  // namespace

void FlowSets::grow(FlowSet set, std::size_t bytes) {
  if (bytes > capacity_[set]) {
    data_[set] = static_cast<std::uint8_t*>(memory_.xrealloc(data_[set], bytes, capacity_[set]));
    // The grown part starts empty, so no row ever holds stale bits.
    std::memset(data_[set] + capacity_[set], 0, bytes - capacity_[set]);
    capacity_[set] = bytes;
  }
  used_[set] = bytes;
}

void FlowSets::reserve() {
  for (int s = 0; s < kFlowSets; ++s) {
    grow(static_cast<FlowSet>(s), kReserve);
    used_[s] = 0;
  }
}

void FlowSets::release() {
  for (int s = 0; s < kFlowSets; ++s) {
    std::free(data_[s]);
    data_[s] = nullptr;
    capacity_[s] = used_[s] = 0;
  }
}

void FlowSets::size_for(const FlowCounts& c) {
  rows_.V = bytesFor(c.variables);
  rows_.D = bytesFor(c.variables + c.definitions);
  rows_.B = bytesFor(c.blocks);
  rows_.E = bytesFor(c.expressions);
  const std::size_t V = rows_.V, D = rows_.D, B = rows_.B, blocks = c.blocks;
  const std::size_t live = std::max<std::size_t>(V, 5);
  const std::size_t varRows = std::max(c.variables, c.table_entries);
  for (FlowSet s : {FS_DefIn, FS_DefOut, FS_DefGen, FS_DefKill, FS_BlockDefs}) grow(s, blocks * D + kSlack);
  for (FlowSet s : {FS_LiveDef, FS_LiveUse, FS_LiveIn, FS_LiveOut}) grow(s, blocks * live + kSlack);
  grow(FS_Dominators, std::max(blocks * B, V) + kSlack);
  grow(FS_VarDefs, std::max(V, varRows * D) + kSlack);
  grow(FS_ScratchMark, std::max({V, D, B}) + kSlack);
  grow(FS_ScratchVars, std::max({std::max<std::size_t>(c.variables, 35), V, D}) + kSlack);
  grow(FS_WorkSet, std::max(D, B) + kSlack);
  grow(FS_Escaping, V + kSlack);
  grow(FS_Aliased, V + kSlack);
}

void FlowSets::size_for_expressions(const FlowCounts& c) {
  FlowCounts raised = c;
  const std::size_t E = bytesFor(c.expressions);
  // The definition rows carry the expression sets while the expression pass runs.
  if (bytesFor(c.variables + c.definitions) < E) raised.definitions = E * 8 - c.variables;
  size_for(raised);
  rows_.E = E;
}

void FlowSets::clear() {
  for (int s = 0; s < kFlowSets; ++s)
    if (data_[s]) std::memset(data_[s], 0, used_[s]);
}

std::size_t FlowSets::row_bytes(FlowSet set) const {
  switch (set) {
    case FS_LiveDef:
    case FS_LiveUse:
    case FS_LiveIn:
    case FS_LiveOut: return std::max<std::size_t>(rows_.V, 5);
    case FS_Dominators: return rows_.B;
    case FS_Escaping:
    case FS_Aliased: return rows_.V;
    default: return rows_.D;
  }
}

std::uint8_t* FlowSets::row(FlowSet set, std::size_t index) { return data_[set] + index * row_bytes(set); }

void copy_row(std::uint8_t* to, const std::uint8_t* from, std::size_t n) { std::memmove(to, from, n); }

void fill_row(std::uint8_t* row, std::uint8_t byte, std::size_t n) { std::memset(row, byte, n); }

namespace {

// Eight bytes at a time, then the bytes left: the solvers combine rows of every block
// with rows as long as the function has definitions.
template <class Combine>
bool combineRows(std::uint8_t* to, const std::uint8_t* from, std::size_t n, Combine combine) {
  std::uint64_t changed = 0;
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t a, b;
    std::memcpy(&a, to + i, 8);
    std::memcpy(&b, from + i, 8);
    const std::uint64_t c = combine(a, b);
    changed |= c ^ a;
    std::memcpy(to + i, &c, 8);
  }
  for (; i < n; ++i) {
    const std::uint8_t c = static_cast<std::uint8_t>(combine(std::uint64_t{to[i]}, std::uint64_t{from[i]}));
    changed |= c ^ to[i];
    to[i] = c;
  }
  return changed != 0;
}

}  // namespace

bool unite_rows(std::uint8_t* to, const std::uint8_t* from, std::size_t n) {
  return combineRows(to, from, n, [](std::uint64_t a, std::uint64_t b) { return a | b; });
}

bool intersect_rows(std::uint8_t* to, const std::uint8_t* from, std::size_t n) {
  return combineRows(to, from, n, [](std::uint64_t a, std::uint64_t b) { return a & b; });
}

bool subtract_rows(std::uint8_t* to, const std::uint8_t* from, std::size_t n) {
  return combineRows(to, from, n, [](std::uint64_t a, std::uint64_t b) { return a & ~b; });
}

bool rows_equal(const std::uint8_t* a, const std::uint8_t* b, std::size_t n) { return std::memcmp(a, b, n) == 0; }

}  // namespace compiler
