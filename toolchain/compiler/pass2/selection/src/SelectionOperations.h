// The additive and logical operations (add, sub, and, or, xor) on bytes, words and longs,
// in their value form (the result in the operator's own register) and their in-place
// form (left op= right). The J5 core's word immediates take only -64..63 and its wider
// operations run a byte at a time with the carry, so a wider constant goes byte by byte
// and a long as its low word and two carried bytes.
#pragma once

#include <cstdint>

namespace yorva {

struct Pass2;

// Rule 8: operator, left and right source on the value stack.
void select_two_operand(Pass2& p);
// The same on plain numbers, by the result's width: a pointer less a value that addressing
// cannot absorb comes here too.
void select_ordinary_arithmetic(Pass2& p);
// Rule 7: the same, the result going back into the left source.
void select_in_place_operation(Pass2& p);
// The highest bit of a mask of one or two bits; -1 for none or more.
int high_bit_of_small_mask(std::uint32_t mask);

}  // namespace yorva
