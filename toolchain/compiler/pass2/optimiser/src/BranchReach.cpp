#include "BranchReach.h"

#include "FunctionText.h"
#include "TargetPasses.h"

namespace yorva {

namespace {

// The frame register's save and the frame release may still be settled by the writer.
constexpr unsigned kEpilogueSlack = 4;

// Inline assembly text is counted at a guess, and an interrupt return restores more than the
// estimate follows: such a function keeps half the reach as its margin.
bool sizesUncertain(Pass2& p) {
  if (is_interrupt_function(p)) return true;
  for (TargetInsn* r = insn_first(p); r; r = insn_next(p, r))
    if (insn_is_significant(r) && r->opcode == IO_Stasm && sub_of(r->op1) == 3) return true;
  return false;
}

}  // namespace

unsigned reach_size(Pass2& p, const TargetInsn* r) {
  switch (r->opcode) {
    case IO_Rt: return epilogue_size(p) + kEpilogueSlack;
    // A frame slot the estimate reaches short may still print with the long displacement.
    case IO_L: case IO_St: return r->size < 4 ? 4 : r->size;
    default: return r->size;
  }
}

// The displacement byte counts words: -256..+254 bytes, measured on sizes no smaller than printed.
ShortReach short_reach(Pass2& p) {
  if (sizesUncertain(p)) return {-128, 127};
  return {-256, 254};
}

}  // namespace yorva
