// A byte copied only to have one of its bits tested: mov R, S; tb R, #n tests the bit of
// S itself when R is dead after the test, two bytes less. tb sets Z as the move did; the
// move's S flag must not be read afterwards, since tb leaves it as it was. Where S is
// itself a copy of R (mov S, R earlier in the block), the pair of moves is left to the
// folds, which drop both.
#include "FlowPasses.h"
#include "Pass2.h"
#include "RegisterUse.h"
#include "TargetInsns.h"
#include "TargetPasses.h"

namespace yorva {

namespace {

bool plainByteRegister(Pass2& p, const TargetOperand& o) {
  if (kind_of(o) != OK_Register || (o.kind & kQualMask)) return false;
  const unsigned reg = bound_register(p, o);
  return is_byte_register(reg) && reg != PR_Dsr;
}

// Whether the byte register `s` last got its value in this block from mov s, `r` (what r
// held may have died and gone by the time the folds run).
bool isCopyOf(Pass2& p, const TargetInsn* move, unsigned s, unsigned r) {
  for (TargetInsn* q = insn_prev_real(p, move); q; q = insn_prev_real(p, q)) {
    if (q->opcode == IO_NamedLabel || op_is_branch(q->opcode) || op_is_call(q->opcode)) return false;
    if (insn_defs(p, q) & single_mask(s))
      return q->opcode == IO_Mov && plainByteRegister(p, q->op2) && bound_register(p, q->op1) == s &&
             bound_register(p, q->op2) == r;
  }
  return false;
}

bool testInPlace(Pass2& p, TargetInsn* move, const TargetInsn* last, RegisterMask liveAtEnd) {
  if (move->opcode != IO_Mov || !plainByteRegister(p, move->op1) || !plainByteRegister(p, move->op2)) return false;
  // A variable's register keeps its value for the debugger, read later or not.
  if (move->op1.kind & kIsVarBit) return false;
  TargetInsn* test = insn_next_significant(p, move);
  if (!test || test->opcode != IO_Tb || !plainByteRegister(p, test->op1)) return false;
  const unsigned copy = bound_register(p, move->op1);
  if (bound_register(p, test->op1) != copy) return false;
  if (register_live_after(p, test, last, liveAtEnd) & overlap_mask(copy)) return false;
  if (flags_needed_later(p, test, kFlagS)) return false;
  const unsigned source = bound_register(p, move->op2);
  if (isCopyOf(p, move, source, copy)) return false;
  test->op1 = register_operand(p, source);
  insn_kill(move);
  return true;
}

}  // namespace

void test_bits_in_place(Pass2& p) { rewrite_with_liveness(p, testInPlace); }

}  // namespace yorva
