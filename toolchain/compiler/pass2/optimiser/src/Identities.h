// Algebraic identities of the intermediate code: operators whose right operand is 0, 1, an
// all-ones mask or an oversized shift count, or whose operands are one shared node, become
// their left operand, a constant or a shift; and the late operand order, which evaluates
// the more demanding operand of a commutative operator first.
#pragma once

namespace yorva {

struct Pass2;

// One walk over every statement; the number of rewrites.
int identity_walk(Pass2& p);
void order_operands(Pass2& p);

}  // namespace yorva
