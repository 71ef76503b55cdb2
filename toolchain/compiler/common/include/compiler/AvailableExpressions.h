// The expression problems of both passes' optimisers, on the expression universe of
// FlowSets (numbers 1 .. count, the definition rows raised to hold them): which
// expressions every path has computed at a block's entry (available, forwards) and which
// every path computes after a block's exit (very busy, backwards). The pass collects its
// expression records in block and statement order; the helpers here turn them into GEN
// and KILL rows (FS_DefGen, FS_DefKill) through the per-variable rows of the expressions
// that read each variable (FS_VarDefs) and the row of those that read an escaping
// variable (FS_ScratchMark); the solvers leave IN and OUT in FS_DefIn and FS_DefOut.
#pragma once

#include <cstdint>
#include <vector>

#include "compiler/BlockFlow.h"
#include "compiler/FlowSets.h"

namespace compiler {

// Expression e reads variable v.
void note_expression_read(FlowSets& sets, std::uint16_t v, std::uint16_t e);
// FS_ScratchMark := the expressions that read a variable of `variables` (a variable row of
// `nvars` bits, such as FS_Escaping).
void unite_escaping_expressions(FlowSets& sets, const std::uint8_t* variables, std::uint16_t nvars);
// The block computes e, and nothing after it in the block changes what e reads.
void generate_expression(FlowSets& sets, std::uint16_t block, std::uint16_t e);
// The block changes v: every expression that reads it is killed.
void kill_variable_expressions(FlowSets& sets, std::uint16_t block, std::uint16_t v);
// The block kills every expression of a row (FS_ScratchMark for a call or a store through
// a pointer), or all of them.
void kill_expression_row(FlowSets& sets, std::uint16_t block, const std::uint8_t* row);
void kill_all_expressions(FlowSets& sets, std::uint16_t block);

// What a point of a function does to the expressions, in block and statement order (the
// events of one block together): computes one, or changes what some read.
enum ExpressionEventKind : std::uint8_t {
  EE_Computed,      // `expression` computed here; only a candidate is generated
  EE_KillVariable,  // `variable` assigned here
  EE_KillEscaping,  // a call or a store through a pointer: the FS_ScratchMark row
  EE_KillAll,       // inline assembly: any variable
};

struct ExpressionEvent {
  ExpressionEventKind kind;
  std::uint16_t block;
  std::uint16_t expression;
  std::uint16_t variable;
  bool candidate;
};

// GEN and KILL of every block from its events; variables from `nvars` on are ignored.
void apply_expression_events(FlowSets& sets, const std::vector<ExpressionEvent>& events, std::uint16_t nvars);
// After solve_available: per event, whether it computes a candidate that every path has
// computed before, with nothing in its own block changing it since the block's entry (the
// first such computation of an expression in a block; a later one recomputes it).
std::vector<bool> available_repeats(FlowSets& sets, const std::vector<ExpressionEvent>& events, std::uint16_t nvars);

// Available expressions, intersection over the predecessors. The first block of the order
// starts with nothing available unless `entry_full` (every other block starts full).
void solve_available(FlowSets& sets, const BlockGraph& graph, bool entry_full);
// Very busy expressions, intersection over the successors: OUT is what every successor
// computes before changing, IN = (OUT minus KILL) plus GEN. The last block of the order
// has nothing busy after it.
void solve_very_busy(FlowSets& sets, const BlockGraph& graph);

}  // namespace compiler
