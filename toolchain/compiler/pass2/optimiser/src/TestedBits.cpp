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

bool testInPlace(Pass2& p, TargetInsn* move, const TargetInsn* last, RegisterMask liveAtEnd) {
  if (move->opcode != IO_Mov || !is_plain_byte_register(p, move->op1) || !is_plain_byte_register(p, move->op2)) return false;
  // A variable's register keeps its value for the debugger, read later or not.
  if (move->op1.kind & kIsVarBit) return false;
  TargetInsn* test = insn_next_significant(p, move);
  if (!test || test->opcode != IO_Tb || !is_plain_byte_register(p, test->op1)) return false;
  const unsigned copy = bound_register(p, move->op1);
  if (bound_register(p, test->op1) != copy) return false;
  if (register_live_after(p, test, last, liveAtEnd) & overlap_mask(copy)) return false;
  if (flags_needed_later(p, test, kFlagS)) return false;
  const unsigned source = bound_register(p, move->op2);
  if (register_copied_from(p, move, source, copy)) return false;
  test->op1 = register_operand(p, source);
  insn_kill(move);
  return true;
}

}  // namespace

void test_bits_in_place(Pass2& p) { rewrite_with_liveness(p, testInPlace); }

}  // namespace yorva
