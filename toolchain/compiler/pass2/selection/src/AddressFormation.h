// Address formation: pointer arithmetic folded into the operand that addresses the
// object. A constant added to a pointer held in a register becomes the displacement of
// that register; a pointer in memory goes into a pointer register first; a symbol's
// address plus an index is the symbol indexed by a register; only what addressing cannot
// absorb costs an "add".
#pragma once

namespace yorva {

struct Pass2;

// Rules 14-17: an address plus or minus a value or a constant.
void select_address_arithmetic(Pass2& p);
// Rule 75: the address of an object that is not a plain name ("#[p]"), as a value.
void select_address_of(Pass2& p);

}  // namespace yorva
