// Assignments: the value two entries below the top of the value stack goes to the
// destination on top, by the destination's size, and the assignment's own entry names the
// destination afterwards. The J5 core moves at most 16 bits at a time, so a memory-to-
// memory move loads every part before it stores the first.
#pragma once

namespace yorva {

struct Pass2;
struct OperandDescriptor;

// The value of src in the registers of dst: a byte, a word, or a long by its two words.
void move_into_register(Pass2& p, OperandDescriptor& dst, const OperandDescriptor& src);

// Rules 4 and 6: a value or an address assigned.
void select_move(Pass2& p);
// Rule 5: a constant assigned; zero clears its destination through a zeroed register.
void select_constant_move(Pass2& p);

}  // namespace yorva
