// Assignment, compound assignment, indirection, address-of and the conditional
// operator's constant case: the actions of their grammar rules on the semantic stack.
#pragma once

#include <cstdint>

namespace yelta {

struct Pass1;
struct SemanticEntry;

// "=": target below, value on top; the result is the target.
void assign_action(Pass1& p);
// Checks the target and converts the value, then build_assignment.
void assign_operands(Pass1& p);
// The target joins the value node's destination chain and the node becomes a statement.
void build_assignment(Pass1& p);
// The temporary that an object was read into before a call that changed its address
// ("*p++ = f()") holds the address instead, and the entry becomes the object at it; any
// other entry stays as it is.
void redirect_saved_object(Pass1& p, SemanticEntry& target);
// A near pointer value becomes the 3-byte form of the far pointer type of `target`
// (conversion 75).
void widen_pointer(Pass1& p, const SemanticEntry& target, SemanticEntry& value);
// "+=" (1) to ">>=" (10).
void compound_assign(Pass1& p, int index);
void indirect_operand(Pass1& p);
// "?:" with a constant condition: the chosen value replaces the three entries. False when
// the condition is not constant.
bool conditional_end(Pass1& p);

}  // namespace yelta
