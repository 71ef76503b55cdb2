// Constant folding with the target's arithmetic: 8-bit char, 16-bit int, 24-bit far
// addresses, 32-bit long, IEEE single and double precision. An operator whose operands
// are constant nodes becomes a constant node (push mode) or a 32-bit value (the other
// mode, for callers that only want the number). Integer operations compute in 32-bit
// unsigned arithmetic on the operands read as the working type and are then cut to the
// result's width, so no fold depends on the host's signed overflow or shift rules; the
// floating evaluator tests every conversion to an integer or to float against its range
// before it converts.
#pragma once

#include <cstdint>

namespace yelta {

struct Pass1;
struct OperandNode;

// True when the operation folds. In push mode the constant is the current node; otherwise
// an integer result is in `out` (floating results give no value there).
bool fold_constants(Pass1& p, std::uint8_t op, const OperandNode* left, const OperandNode* right, bool push = true,
                    std::uint32_t* out = nullptr);
// A constant node's value read as the base type: sign- or zero-extended from its width.
std::uint32_t read_constant_as(const OperandNode& n, std::uint8_t base);
// The double a constant node holds, read by its own base type.
double read_constant_as_double(const OperandNode& n);
// The truth of the relation (ops 16-21 or their branch forms 33-38) of two values.
bool relation_holds(std::uint8_t op, std::uint32_t a, std::uint32_t b, bool is_unsigned);

}  // namespace yelta
