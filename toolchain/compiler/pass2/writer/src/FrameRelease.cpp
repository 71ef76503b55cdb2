/*
 * Walks the printed records once and stops at the first that may move sp; a frame with any bytes
 * settles the answer before the walk.
 */
#include "FrameRelease.h"

#include "Pass2.h"

namespace yorva {

namespace {

bool namesStackRegister(const TargetOperand& o) {
  return kind_of(o) == OK_Register && (phys_of(o) == PR_Sp || phys_of(o) == PR_Fp);
}

// A printed record that may leave sp elsewhere than it found it.
bool movesStack(const TargetInsn* r) {
  switch (r->opcode) {
    case IO_Push: case IO_Pop: case IO_Movstk: return true;
    case IO_RoutineCall: return r->op1.sym == kIndirectCallRoutine;
    case IO_Stasm: return sub_of(r->op1) == 3;
    // Only the first operand counts here: a record that just reads sp or fp in its second does
    // not.
    default: return namesStackRegister(r->op1);
  }
}

}  // namespace

bool stack_at_frame_pointer_on_return(Pass2& p) {
  if (p.writer.function.frame_size) return false;
  for (TargetInsn* r = insn_first(p); r; r = insn_next(p, r))
    if (r->opcode != IO_Empty && (r->flags & kEmitBit) && movesStack(r)) return false;
  return true;
}

}  // namespace yorva
