// Rewrites of a compare-and-branch and its jump: a relation tested against 0 or 1 becomes
// the compare of the relation itself, double and single logical nots disappear, and a
// widened byte compared with a small constant is compared at byte width.
#pragma once

namespace yorva {

struct Pass2;

// One walk; the number of rewrites.
int simplify_branch_conditions(Pass2& p);
// The byte-compare rule alone (the driver marker's step).
void narrow_byte_compares(Pass2& p);

}  // namespace yorva
