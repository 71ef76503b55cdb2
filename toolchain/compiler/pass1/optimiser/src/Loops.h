// The loops of a function as the loop optimiser sees them: the blocks of one loop record,
// checked to be a region entered only through its first block from the block laid out
// before it, its exits, the definitions made inside it, and the statements collected for
// its preheader, the block that runs once each time the loop is entered.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "Flow.h"
#include "SemanticStack.h"

namespace yelta {

struct Pass1;

struct LoopRegion {
  LoopRecord* record = nullptr;
  std::vector<std::uint16_t> blocks;  // in layout order, the first block first
  std::vector<bool> inside;           // by block number
  std::vector<std::uint16_t> exits;   // blocks with a successor outside the loop
  std::uint16_t before = 0;           // the block laid out before the first block
  std::vector<TreeItem*> hoisted;     // the preheader's statements, in order
  std::uint16_t preheader = 0;        // the preheader block, once it exists

  bool contains(std::uint16_t block) const { return block < inside.size() && inside[block]; }
  std::uint16_t first() const { return blocks.front(); }
};

// The loop record's blocks, when it is a proper loop: its first block dominates the others,
// nothing outside enters any block but the first, and the first only from the block before
// it, as its fall-through. Needs fresh flow facts and dominators.
bool admit_loop(Pass1& p, LoopRecord& record, LoopRegion& loop);
// The block dominates every exit of the loop.
bool dominates_exits(Pass1& p, const LoopRegion& loop, std::uint16_t block);
// How many definitions of v (its outside value counted too) the loop's blocks make.
unsigned definitions_in_loop(Pass1& p, const LoopRegion& loop, std::uint16_t v);
// A variable leaf without destination records whose value no statement of the loop
// changes (nor a call or a store through a pointer in it, for an escaping variable). An
// array's leaf stands for its address: it is taken when the loop names the array only
// there, and calls no function when the array escapes.
bool is_loop_invariant(Pass1& p, const LoopRegion& loop, const OperandNode* leaf);
// The same test of a variable's value, whatever the leaf assigns.
bool value_is_loop_invariant(Pass1& p, const LoopRegion& loop, const ValueRecord& v);
// How often a statement names v: as an operand of anything but an address, or as a leaf
// tree, in the tree and in the expressions it stores through.
unsigned names_in_statement(TreeItem* item, std::uint16_t v);
// The same over the loop's statements.
unsigned names_in_loop(Pass1& p, const LoopRegion& loop, std::uint16_t v);
// v is read in some block of the loop before that block assigns it.
bool read_before_assigned(Pass1& p, const LoopRegion& loop, std::uint16_t v);
// A plain assignment that may happen once before the loop instead of on every turn: the
// loop assigns the variable only there and never reads it before.
bool record_moves_out(Pass1& p, const LoopRegion& loop, const ValueRecord* r);
// A new statement at the end of the hoist list, with the place and line of `like`.
TreeItem* new_preheader_statement(Pass1& p, LoopRegion& loop, const TreeItem& like, OperandNode* tree);
// The hoisted statements become a new block before the loop's first block; the loop
// records and the flow facts follow.
void insert_preheader(Pass1& p, LoopRegion& loop);

// Invariant code motion into the hoist list; the number of changes.
unsigned hoist_loop_invariants(Pass1& p, LoopRegion& loop);
// Trip count, last values, sums and complete unrolling of a counted loop.
unsigned optimise_counted_loop(Pass1& p, LoopRegion& loop);

// The number of times a counted loop's body runs, from the start value, the limit and the
// step read as the values they stand for, the exit test's compare-and-branch operator (the
// loop goes on while it holds) and the range of the loop variable; none when the loop is
// not countable. `do_loop`: the body runs before the first test.
struct CountedRange {
  std::int64_t low, high;
};
std::optional<std::uint16_t> counted_loop_trip_count(std::uint8_t op, std::int64_t start, std::int64_t limit,
                                                     std::int64_t step, CountedRange range, bool do_loop);

}  // namespace yelta
