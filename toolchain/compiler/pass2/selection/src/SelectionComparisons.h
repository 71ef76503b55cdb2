// Compare and branch: a comparison followed by its conditional jump becomes the compare of
// the operands' bytes (the lowest with "cmp", the higher ones with "cmpc") and the branch;
// against zero a sign test needs no compare at all, since the load sets the flags.
#pragma once

namespace yorva {

struct Pass2;

// Rule 9: comparison operator, left and right source on the value stack.
void select_comparison(Pass2& p);

}  // namespace yorva
