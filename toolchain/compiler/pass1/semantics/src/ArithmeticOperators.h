// The two-operand operators "+", "-", "<<", ">>", "^" and the relations, on the two top
// entries of the semantic stack (left below, right on top). Each checks its operands,
// inserts the conversions and scalings the operation needs and builds the operator node,
// which folds when both operands are constants. Pointer arithmetic is settled here: an
// integer added to a pointer is scaled by the element size, the difference of two
// pointers is divided (or shifted) by it.
#pragma once

#include <cstdint>

#include "MessageFormat.h"
#include "MessageTable.h"

namespace yelta {

struct Pass1;

// A near pointer against a far one (the two top entries) is widened to three bytes.
void equalize_pointer_widths(Pass1& p);
void add_operands(Pass1& p);
void subtract_operands(Pass1& p);
// "<<" (op 14) or ">>" (op 15).
void shift_operands(Pass1& p, std::uint8_t op);
void xor_operands(Pass1& p);
// The comparison 0 "<" to 5 "!=": a bit-typed node 16 to 21.
void relational_operands(Pass1& p, int comparison);
// An index of the form x + c or x - c (the top entry): c joins the entry below first, so
// a[i + 1] adds the scaled 1 to the array's address, and the entry stands for x.
void hoist_constant_term(Pass1& p);
// Reports, pops the right operand and marks the left one, which stands for the result.
void report_binary_operand_error(Pass1& p, ErrorMessage row, MessageArgs args = {});

}  // namespace yelta
