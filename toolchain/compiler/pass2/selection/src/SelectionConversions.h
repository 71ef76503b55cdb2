// Conversions between floating and integer values through the run-time routines: a long
// to a float or a double, a float to a long or a double, a double to a float or a long.
// The operand is pushed; a 4-byte result is popped, an 8-byte one stays on the stack for
// the move or operation that takes it.
#pragma once

namespace yorva {

struct Pass2;

// Rules 33 and 62: the conversion operator, its operand on the value stack.
void select_conversion(Pass2& p);
// Rule 63: an assignment of a conversion: the value converted, then stored.
void select_converted_store(Pass2& p);

}  // namespace yorva
