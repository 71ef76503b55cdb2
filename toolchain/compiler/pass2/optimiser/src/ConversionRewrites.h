// Conversion pairs that undo each other cancel, a narrowing of a widening takes the value
// it widened, and a narrowing of a low-bits operation over widened operands becomes that
// operation at the narrow width.
#pragma once

namespace yorva {

struct Pass2;

// One walk; the number of rewrites.
int rewrite_conversions(Pass2& p);
int narrow_operands(Pass2& p);

}  // namespace yorva
