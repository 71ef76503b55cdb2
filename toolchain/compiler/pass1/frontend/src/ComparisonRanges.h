// Comparisons decided by operand range: a relation between a constant and an operand
// whose type (or, for an operation's result, whose operation) bounds its values has the
// same result for every value the operand can hold, and so becomes that constant.
#pragma once

#include <cstdint>

namespace yelta {

struct OperandNode;

// For a relation (ops 16-21 or their branch forms 33-38) of exactly one constant operand:
// true with the truth value in `result` when the range decides it; false otherwise.
bool decide_comparison(std::uint8_t op, const OperandNode& left, const OperandNode& right, std::uint32_t& result);

}  // namespace yelta
