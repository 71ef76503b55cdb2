// Assignment, compound assignment, indirection, address-of, shifts and the conditional
// operator's constant case: the actions of their grammar rules on the semantic stack.
#pragma once

#include <cstdint>

namespace yelta {

struct Pass1;

// "=": target below, value on top; the result is the target.
void assign_action(Pass1& p);
// Checks the target and converts the value, then build_assignment.
void assign_operands(Pass1& p);
// The target joins the value node's destination chain and the node becomes a statement.
void build_assignment(Pass1& p);
// "+=" (1) to ">>=" (10).
void compound_assign(Pass1& p, int index);
void indirect_operand(Pass1& p);
void address_action(Pass1& p);
void shift_action(Pass1& p, std::uint8_t op);
// "?:" with a constant condition: the chosen value replaces the three entries. False when
// the condition is not constant.
bool conditional_end(Pass1& p);

}  // namespace yelta
