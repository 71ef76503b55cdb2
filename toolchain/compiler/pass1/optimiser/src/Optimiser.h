// The first pass's machine-independent optimiser: after the parser has built a function
// body as statement trees in basic blocks, the driver runs the passes below over it under
// the optimisation options, before operator code generation turns the trees into
// instructions. Every pass returns the number of changes it made.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace yelta {

struct Pass1;
struct TreeItem;
struct BasicBlock;

// The driver: once per function body with at least one block.
void optimise_function(Pass1& p);

// Each statement whose whole tree is a constant that other statements store too gets a
// node of its own; run first.
unsigned separate_stored_constants(Pass1& p);

// Constants through reaching definitions, folding, branches of constant tests.
unsigned propagate_constants(Pass1& p);

// Reads and stores through a pointer that holds the address of one variable use the variable.
unsigned propagate_pointer_copies(Pass1& p);
// A read of a compiler temporary that copied a variable (or loaded through one) earlier in
// its block reads the variable when nothing has changed it since.
unsigned propagate_temporaries(Pass1& p);

// Common subexpressions across blocks (available expressions).
unsigned eliminate_common_subexpressions(Pass1& p);

// Statements both arms of a branch begin with move before the branch.
unsigned hoist_at_branches(Pass1& p);
// An expression that both arms compute before changing what it reads is computed once
// before the branch into a temporary; the common-subexpression pass that follows makes
// the arms read it.
unsigned hoist_very_busy_expressions(Pass1& p);
// Every block, from the last laid out to the first, with two successors that only it
// reaches, outside the jump tables.
void for_each_branch_block(Pass1& p, const std::function<void(std::uint16_t)>& callback);
// The block's jump or compare-and-branch, or null; the variables a branch's condition reads.
TreeItem* branch_item(BasicBlock& block);
std::vector<std::uint16_t> condition_reads(TreeItem* branch);
// Statements every predecessor of a join ends with move into the join.
unsigned merge_at_joins(Pass1& p);

// A loop whose entry test equals its bottom test jumps to the bottom test.
unsigned merge_loop_tests(Pass1& p);

// Invariant code motion and counted loops, inner loops first.
unsigned optimise_loops(Pass1& p);

// Dead assignments: one backward scan of every block.
unsigned remove_dead_assignments(Pass1& p);
bool statement_is_removable(TreeItem& item);
// Inline assembly stands outside the trees and may read or change any variable by name:
// the passes that carry values between statements leave such a function alone.
bool has_inline_assembly(Pass1& p);

// Trees: identities, conversion pairs, narrowing, comparisons of widened bytes, operand order.
unsigned simplify_algebra(Pass1& p);
unsigned fold_conversions(Pass1& p);
unsigned narrow_operations(Pass1& p);
// `after_loop`: the second form, for compare-and-branch roots without destination records.
unsigned narrow_compares(Pass1& p, bool after_loop);
unsigned order_operands(Pass1& p);
// Run by operator code generation on every function before it emits instructions.
void rewrite_for_code_generation(Pass1& p);

// The flow graph: unreachable blocks and the jump rules.
unsigned remove_unreachable_blocks(Pass1& p);
unsigned optimise_jumps(Pass1& p);
// The edge and the predecessor entry it made; the second successor moves up.
void remove_flow_edge(Pass1& p, std::uint16_t from, std::uint16_t to);

}  // namespace yelta
