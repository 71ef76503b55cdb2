// Constant propagation over the function's reaching definitions: a variable read where
// every definition that reaches it assigns one constant becomes that constant, operators
// over constants fold, and a compare-and-branch over two constants becomes a jump always
// or nothing, with the flow graph mended.
#pragma once

namespace yorva {

struct Pass2;

void propagate_constants(Pass2& p);

}  // namespace yorva
