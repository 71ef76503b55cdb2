// The data-flow bit sets of the compiler's optimisers (both passes): sixteen growable
// byte arrays, each holding one row per block or per variable. A row is a plain bit
// array, bit i in bit (i mod 8) of byte i / 8. Four universes size the rows: variables
// (V bytes), definitions (D: the entry definition of every variable, then the numbered
// definitions), blocks (B) and expressions (E). The arrays are reserved once per source,
// only grow, and every growth that fails goes to the pass's exhaustion handler.
// The per-variable rows (FS_VarDefs) are held only for the variables given one: the
// temporaries of a long expression, merged into its tree, define nothing and are read by
// no expression, and a row for each of them would make the table grow with the square
// of the expression.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "compiler/ObjectPool.h"

namespace compiler {

enum FlowSet : int {
  FS_DefIn,        // per block: definitions (or expressions) reaching its entry
  FS_DefOut,       // per block: at its exit
  FS_DefGen,       // per block: generated
  FS_DefKill,      // per block: killed
  FS_BlockDefs,    // per block: every definition made inside it
  FS_LiveDef,      // per block: variables assigned before any use
  FS_LiveUse,      // per block: variables used before any assignment
  FS_LiveIn,       // per block: variables live at entry
  FS_LiveOut,      // per block: variables live at exit
  FS_Dominators,   // per block: the blocks that dominate it
  FS_VarDefs,      // per variable: its definitions (variable_row, not row)
  FS_ScratchMark,  // one set of width max(V, D, B)
  FS_ScratchVars,  // one set of width max(nvars or 35, V, D): also the pass's "needed" bytes
  FS_WorkSet,      // one set of width max(D, B)
  FS_Escaping,     // variables that outside code can read or write
  FS_Aliased,      // the variables an indirect store may change
  kFlowSets
};

// What the rows are sized from.
struct FlowCounts {
  std::size_t variables = 0;     // nvars; variable 0 is never a real one
  std::size_t definitions = 0;   // ndefs: numbered definitions plus one
  std::size_t blocks = 0;
  std::size_t expressions = 0;   // only for the expression sets
};

// Row lengths in bytes.
struct FlowRows {
  std::size_t V = 0, D = 0, B = 0, E = 0;
};

class FlowSets {
 public:
  static constexpr std::size_t kReserve = 2048;
  static constexpr std::size_t kSlack = 16;

  explicit FlowSets(const Memory& memory) : memory_(memory) {}
  ~FlowSets() { release(); }
  FlowSets(const FlowSets&) = delete;
  FlowSets& operator=(const FlowSets&) = delete;

  // At the start of a source: every array takes at least kReserve bytes.
  void reserve();
  // At its end: every array is freed.
  void release();
  // Row lengths from the counts; every array grows to what they need and keeps what it
  // held (clear() zeroes them when an analysis starts afresh).
  void size_for(const FlowCounts& counts);
  // The same with the definition rows raised to at least the expression rows.
  void size_for_expressions(const FlowCounts& counts);
  // Zeroes every array over its current size; no variable holds a row after it.
  void clear();
  // The same for some sets only.
  void clear(std::initializer_list<FlowSet> sets);
  // Every set but the dominators, which stand until the blocks change.
  void clear_all_but_dominators();

  const FlowRows& rows() const { return rows_; }
  // The bytes of one row of a set: its width follows from the set (definition rows for the
  // definition sets, variable rows for the live sets, and so on).
  std::uint8_t* row(FlowSet set, std::size_t index);
  std::size_t row_bytes(FlowSet set) const;
  std::size_t used(FlowSet set) const { return used_[set]; }
  std::size_t capacity(FlowSet set) const { return capacity_[set]; }

  // Variable v's row of FS_VarDefs (D bytes). One without a row of its own reads as
  // empty, or as its own entry definition alone while entry definitions are held. Valid
  // until the next size_for or the next row made.
  const std::uint8_t* variable_row(std::size_t v) const;
  // The same, to be filled: the row is made, empty or with its entry definition, when v
  // has none.
  std::uint8_t* variable_row_to_fill(std::size_t v);
  // Every variable 1 .. nvars - 1 holds its own entry definition (its bit v) until the
  // next clear.
  void hold_entry_definitions(std::size_t nvars);
  std::size_t variable_rows() const { return variable_rows_; }

 private:
  void grow(FlowSet set, std::size_t bytes);
  void drop_variable_rows();
  void grow_row_map(std::size_t entries);
  void build_lone_bits();

  const Memory& memory_;
  std::array<std::uint8_t*, kFlowSets> data_{};
  std::array<std::size_t, kFlowSets> capacity_{};
  std::array<std::size_t, kFlowSets> used_{};
  FlowRows rows_;
  // Per variable its row number + 1 in FS_VarDefs, 0 for none.
  std::uint32_t* row_of_ = nullptr;
  std::size_t row_of_entries_ = 0;
  std::size_t variable_rows_ = 0;
  std::size_t entry_limit_ = 0;  // variables 1 .. entry_limit_ - 1 hold their entry definition
  // The rows of variables without one: eight stretches of 2D bytes, stretch k zero but
  // for bit k of its byte D, so that the D bytes from D - v / 8 in stretch v mod 8 are a
  // row of bit v alone, and the first D bytes are an empty row.
  std::uint8_t* lone_bits_ = nullptr;
  std::size_t lone_capacity_ = 0;
  std::size_t lone_row_ = 0;  // the D they were built for
};

// Single bits and whole rows of n bytes.
inline bool test_bit(const std::uint8_t* row, std::size_t i) { return (row[i / 8] >> (i % 8)) & 1; }
inline void set_bit(std::uint8_t* row, std::size_t i) { row[i / 8] = static_cast<std::uint8_t>(row[i / 8] | (1u << (i % 8))); }
inline void clear_bit(std::uint8_t* row, std::size_t i) { row[i / 8] = static_cast<std::uint8_t>(row[i / 8] & ~(1u << (i % 8))); }
void copy_row(std::uint8_t* to, const std::uint8_t* from, std::size_t n);
void fill_row(std::uint8_t* row, std::uint8_t byte, std::size_t n);
// Each returns true when `to` changed.
bool unite_rows(std::uint8_t* to, const std::uint8_t* from, std::size_t n);
bool intersect_rows(std::uint8_t* to, const std::uint8_t* from, std::size_t n);
bool subtract_rows(std::uint8_t* to, const std::uint8_t* from, std::size_t n);
bool rows_equal(const std::uint8_t* a, const std::uint8_t* b, std::size_t n);

}  // namespace compiler
