// A count tested before its decrement (while (n--)): the old value is copied aside, the
// count is decremented, and the copy is moved once more only to test it:
//   mov T, N; add N, #-1; [st ...]; mov U, T; bne L
// The carry of add N, #-1 is set exactly when N was not 0, so the branch takes it instead
// (blt L, bge L for beq) and both moves go, four bytes less, when neither T nor U is read
// afterwards, no other instruction reads the zero or sign flag of the last move and, when
// either holds a variable, all four lie in one line. Only stores, which
// set no flags, may stand between the decrement and the test, and none may read T.
#include "FlowPasses.h"
#include "Pass2.h"
#include "RegisterUse.h"
#include "TargetInsns.h"
#include "TargetPasses.h"

namespace yorva {

namespace {

bool isWordMove(Pass2& p, const TargetInsn* r) {
  return r && r->opcode == IO_Mov && plain_word_register(p, r->op1) && plain_word_register(p, r->op2);
}

// A variable's register that loses its copies still changes where it did only when no line
// begins between them.
bool lineBetween(Pass2& p, const TargetInsn* from, const TargetInsn* to) {
  for (const TargetInsn* q = insn_next(p, from); q && q != to; q = insn_next(p, q))
    if (q->opcode == IO_Label) return true;
  return false;
}

bool isDecrement(Pass2& p, const TargetInsn* r, unsigned reg) {
  return r && r->opcode == IO_Add && kind_of(r->op1) == OK_Register && bound_register(p, r->op1) == reg &&
         !(r->op1.kind & kQualMask) && kind_of(r->op2) == OK_Immediate && !is_symbolic(r->op2) &&
         static_cast<std::int16_t>(r->op2.value) == -1;
}

bool branchOnCarry(Pass2& p, TargetInsn* copy, const TargetInsn* last, RegisterMask liveAtEnd) {
  if (!isWordMove(p, copy)) return false;
  const unsigned saved = bound_register(p, copy->op1), count = bound_register(p, copy->op2);
  TargetInsn* decrement = insn_next_significant(p, copy);
  if (saved == count || !isDecrement(p, decrement, count)) return false;
  TargetInsn* test = insn_next_significant(p, decrement);
  for (; test && test->opcode == IO_St; test = insn_next_significant(p, test))
    if (insn_uses(p, test) & overlap_mask(saved)) return false;
  if (!isWordMove(p, test) || bound_register(p, test->op2) != saved) return false;
  TargetInsn* branch = insn_next_significant(p, test);
  if (!branch || (branch->opcode != IO_Bne && branch->opcode != IO_Beq)) return false;
  const unsigned tested = bound_register(p, test->op1);
  const RegisterMask live = register_live_after(p, branch, last, liveAtEnd);
  if (live & (overlap_mask(saved) | overlap_mask(tested))) return false;
  // Z and S now come from the decrement, not from the old count; C is the decrement's in both.
  if (flags_needed_later(p, branch, kFlagZ | kFlagS)) return false;
  if (((copy->op1.kind | test->op1.kind) & kIsVarBit) && lineBetween(p, copy, branch)) return false;
  branch->opcode = branch->opcode == IO_Bne ? IO_Blt : IO_Bge;
  insn_kill(copy);
  insn_kill(test);
  return true;
}

}  // namespace

void branch_on_count_carry(Pass2& p) { rewrite_with_liveness(p, branchOnCarry); }

}  // namespace yorva
