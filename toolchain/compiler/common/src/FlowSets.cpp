#include "compiler/FlowSets.h"

#include <algorithm>
#include <cassert>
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
  std::free(row_of_);
  row_of_ = nullptr;
  row_of_entries_ = variable_rows_ = entry_limit_ = 0;
  std::free(lone_bits_);
  lone_bits_ = nullptr;
  lone_capacity_ = lone_row_ = 0;
}

void FlowSets::size_for(const FlowCounts& c) {
  const std::size_t oldD = rows_.D;
  rows_.V = bytesFor(c.variables);
  rows_.D = bytesFor(c.variables + c.definitions);
  rows_.B = bytesFor(c.blocks);
  rows_.E = bytesFor(c.expressions);
  const std::size_t V = rows_.V, D = rows_.D, B = rows_.B, blocks = c.blocks;
  const std::size_t live = std::max<std::size_t>(V, 5);
  for (FlowSet s : {FS_DefIn, FS_DefOut, FS_DefGen, FS_DefKill, FS_BlockDefs}) grow(s, blocks * D + kSlack);
  for (FlowSet s : {FS_LiveDef, FS_LiveUse, FS_LiveIn, FS_LiveOut}) grow(s, blocks * live + kSlack);
  grow(FS_Dominators, std::max(blocks * B, V) + kSlack);
  grow(FS_ScratchMark, std::max({V, D, B}) + kSlack);
  grow(FS_ScratchVars, std::max({std::max<std::size_t>(c.variables, 35), V, D}) + kSlack);
  grow(FS_WorkSet, std::max(D, B) + kSlack);
  grow(FS_Escaping, V + kSlack);
  grow(FS_Aliased, V + kSlack);
  // Rows of another length mean nothing now.
  if (D != oldD) drop_variable_rows();
  build_lone_bits();
  grow_row_map(c.variables);
}

void FlowSets::grow_row_map(std::size_t entries) {
  if (entries <= row_of_entries_) return;
  const std::size_t grown = std::max(entries, 2 * row_of_entries_);
  row_of_ = static_cast<std::uint32_t*>(
      memory_.xrealloc(row_of_, grown * sizeof *row_of_, row_of_entries_ * sizeof *row_of_));
  std::fill(row_of_ + row_of_entries_, row_of_ + grown, 0u);
  row_of_entries_ = grown;
}

void FlowSets::build_lone_bits() {
  const std::size_t D = std::max<std::size_t>(rows_.D, 1);
  if (D == lone_row_) return;
  const std::size_t bytes = 16 * D + kSlack;
  if (bytes > lone_capacity_) {
    lone_bits_ = static_cast<std::uint8_t*>(memory_.xrealloc(lone_bits_, bytes, lone_capacity_));
    lone_capacity_ = bytes;
  }
  std::memset(lone_bits_, 0, bytes);
  for (std::size_t k = 0; k < 8; ++k) lone_bits_[k * 2 * D + D] = static_cast<std::uint8_t>(1u << k);
  lone_row_ = D;
}

void FlowSets::drop_variable_rows() {
  if (row_of_) std::fill(row_of_, row_of_ + row_of_entries_, 0u);
  variable_rows_ = entry_limit_ = 0;
  used_[FS_VarDefs] = 0;
}

const std::uint8_t* FlowSets::variable_row(std::size_t v) const {
  const std::size_t D = rows_.D;
  if (v < row_of_entries_ && row_of_[v]) return data_[FS_VarDefs] + (row_of_[v] - 1) * D;
  if (v >= 1 && v < entry_limit_ && v / 8 < D) return lone_bits_ + (v % 8) * 2 * D + D - v / 8;
  return lone_bits_;
}

std::uint8_t* FlowSets::variable_row_to_fill(std::size_t v) {
  const std::size_t D = rows_.D;
  grow_row_map(v + 1);
  if (!row_of_[v]) {
    const std::size_t bytes = (variable_rows_ + 1) * D + kSlack;
    // Doubling: the rows are made one at a time.
    if (bytes > capacity_[FS_VarDefs]) grow(FS_VarDefs, std::max(bytes, 2 * capacity_[FS_VarDefs]));
    std::uint8_t* row = data_[FS_VarDefs] + variable_rows_ * D;
    std::memset(row, 0, D);
    if (v >= 1 && v < entry_limit_) set_bit(row, v);
    row_of_[v] = static_cast<std::uint32_t>(++variable_rows_);
    used_[FS_VarDefs] = variable_rows_ * D;
  }
  return data_[FS_VarDefs] + (row_of_[v] - 1) * D;
}

void FlowSets::hold_entry_definitions(std::size_t nvars) {
  entry_limit_ = nvars;
  for (std::size_t v = 1; v < std::min(nvars, row_of_entries_); ++v)
    if (row_of_[v]) set_bit(data_[FS_VarDefs] + (row_of_[v] - 1) * rows_.D, v);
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
  for (int s = 0; s < kFlowSets; ++s) clear({static_cast<FlowSet>(s)});
}

void FlowSets::clear(std::initializer_list<FlowSet> sets) {
  for (FlowSet s : sets) {
    if (s == FS_VarDefs) drop_variable_rows();
    else if (data_[s]) std::memset(data_[s], 0, used_[s]);
  }
}

void FlowSets::clear_all_but_dominators() {
  for (int s = 0; s < kFlowSets; ++s)
    if (s != FS_Dominators) clear({static_cast<FlowSet>(s)});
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

std::uint8_t* FlowSets::row(FlowSet set, std::size_t index) {
  assert(set != FS_VarDefs);  // its rows are found through the row map
  return data_[set] + index * row_bytes(set);
}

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
