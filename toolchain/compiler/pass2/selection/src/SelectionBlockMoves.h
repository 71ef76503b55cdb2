// Moves of more than 6 bytes: a structure goes word by word from its end towards its
// start in a loop over a counter; a constant (a cleared block) is stored through ea with
// post-increment; a double is loaded whole into two 32-bit registers before it is stored.
#pragma once

namespace yorva {

struct Pass2;
struct OperandDescriptor;

void move_block(Pass2& p, OperandDescriptor& dst, const OperandDescriptor& src);
void move_double(Pass2& p, OperandDescriptor& dst, const OperandDescriptor& src);

}  // namespace yorva
