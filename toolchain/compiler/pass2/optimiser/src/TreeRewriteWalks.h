// The walks of the tree rewrites before code selection and the node helpers they share.
// Every rewrite keeps what the C source computes: a node is taken out of a tree only
// when nothing else needs it (no destinations of its own, nothing volatile).
#pragma once

#include <cstdint>

#include "Pass2.h"

namespace yorva {

// Walk 1: squares, word-by-byte quotients, and byte arithmetic under conversions.
void byte_operations_walk(Pass2& p);
// Walk 2: shifts, products and quotients by powers of two under a truncation to a byte.
void truncated_operations_walk(Pass2& p);

// A byte widening's byte, or a leaf (copied first when shared) read as an unsigned byte.
OperandTreeNode* as_unsigned_byte(Pass2& p, OperandTreeNode* n, std::uint16_t stmt);
// An unsigned byte: zero-extended, or an integer constant of at most 255.
bool is_unsigned_byte_value(const OperandTreeNode* n);

}  // namespace yorva
