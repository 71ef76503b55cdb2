// The checks of constants and comparisons made before an operator node is built: whether
// a constant fits the type it is converted or assigned to, and whether a comparison mixes
// signed and unsigned operands or compares an unsigned operand with 0. They report and
// adjust a constant's size; they never change the tree.
#pragma once

#include <cstddef>
#include <cstdint>

namespace yelta {

struct Pass1;

// True when the constant at stack depth `depth` does not fit the base type. In pointer
// context, against a pointer target just below it, E3002 for a constant beyond the
// pointer's reach, and the target marked 3 bytes for one that needs a far pointer.
bool constant_out_of_range(Pass1& p, std::uint8_t target, bool pointer_context, std::size_t depth);
// W5015 and W5034 for the comparison (0 "<" to 5 "!=") of the two top entries.
void check_comparison(Pass1& p, int comparison);
// The texts of the comparisons in messages.
const char* comparison_text(int comparison);

}  // namespace yelta
