// Removal of the statements whose values nothing reads, of statements that compute a value
// without storing it and without side effects, and of bit-field stores of a field into
// itself. Each block is walked from its last statement to its first with a needed flag per
// variable, seeded from the block's live-out set. Only destinations named "@..." (compiler
// temporaries and registers, but never "@T0" to "@T3") are dropped from a statement's
// root; under /Od no root destination is dropped and bit-field stores stay.
#pragma once

namespace yorva {

struct Pass2;
struct OperandTreeNode;

void remove_dead_statements(Pass2& p);
// Whether a tree stores a bit field of a cell into that very cell: `tree` is the stored
// value and `destination` the cell.
bool is_masked_store_of(const OperandTreeNode* tree, const OperandTreeNode* destination);

}  // namespace yorva
