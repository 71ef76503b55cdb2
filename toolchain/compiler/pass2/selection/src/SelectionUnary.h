// The unary operators: complement, logical not and negation. A run of one operator on one
// operand reaches selection as a chain with a count: an even run of complements or
// negations is a copy of the operand; a run of logical nots is one test whose sense the
// count's parity decides. Floats and doubles go through their run-time routines.
#pragma once

namespace yorva {

struct Pass2;

// Rules 21, 24, 27: the innermost operator of a chain.
void start_unary_chain(Pass2& p);
// Rules 22, 25, 28: one more operator, further out.
void extend_unary_chain(Pass2& p);
// Rules 23, 26, 29: the chain applied to its operand.
void apply_unary_chain(Pass2& p);
// Rule 30: complement or negation whose result goes back into the operand.
void select_in_place_unary(Pass2& p);

}  // namespace yorva
