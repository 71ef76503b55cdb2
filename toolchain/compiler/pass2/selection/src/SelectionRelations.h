// Relational values: lt, le, gt, ge, ee and ne computed into a byte that holds 1 or 0. The
// result is set, a branch skips the store of the other value, or, for unsigned bytes, the
// carry of the compare gives the value without a branch. Floats and doubles compare
// through their run-time routine, whose result is the flags to branch on.
#pragma once

namespace yorva {

struct Pass2;
struct OperandDescriptor;

// Rule 9 with a relational operator: the operator, left and right source on the value stack.
void select_relational_value(Pass2& p);

}  // namespace yorva
