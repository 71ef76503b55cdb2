// The rules of the branch-condition rewrites that work on masks and bitwise operations,
// each over one compare-and-branch statement (its tree the compare, its next link the
// jump); each returns 1 when it changed the statement.
#pragma once

#include <cstdint>

#include "Pass2.h"

namespace yorva {

// Bitwise operations of zero-extended bytes are done on bytes, and the compare of their
// extension with a byte constant is a byte compare.
int bitwise_on_bytes(Pass2& p, StatementItem* compare, OperandTreeNode* jump);
// x & m tested against 0: the sign of x, always false, one bit, or an and of x's low byte
// or word, as m and x's extension allow.
int mask_test(Pass2& p, StatementItem* compare, OperandTreeNode* jump);

constexpr std::uint8_t kJumpEqual = 9;
constexpr std::uint8_t kJumpNotEqual = 10;

}  // namespace yorva
