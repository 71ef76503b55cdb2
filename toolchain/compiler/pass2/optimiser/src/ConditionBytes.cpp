// A condition made a byte only to be tested after some more work:
//   mov R, #0; ...; cmp X, Y; bCC M; mov R, #1; M: <work>; tb R, #0; bne L
// R is 1 exactly when CC did not hold, so the compare moves down to the test and the
// branch takes CC itself: <work>; cmp X, Y; b(not CC) L (bCC L for beq), eight bytes
// less. The work may not read the flags, read or write R, change what the compare reads,
// nor contain a label, a branch or a call; the records between mov R, #0 and the compare
// may not read the flags or touch R; M is named by that branch alone; R dies at the test,
// and nothing after the last branch reads flags that the test left.
#include "FlowPasses.h"
#include "Pass2.h"
#include "RegisterUse.h"
#include "TargetInsns.h"
#include "TargetPasses.h"

namespace yorva {

namespace {

bool isByteNumber(Pass2& p, const TargetInsn* r, unsigned reg, std::int32_t value) {
  return r && r->opcode == IO_Mov && kind_of(r->op1) == OK_Register && !(r->op1.kind & (kQualMask | kIsVarBit)) &&
         bound_register(p, r->op1) == reg && kind_of(r->op2) == OK_Immediate && !is_symbolic(r->op2) &&
         (r->op2.value & 0xFF) == value;
}

bool isStraight(const TargetInsn* r) {
  return !op_is_branch(r->opcode) && !op_is_call(r->opcode) && opcode_info(r->opcode).cls != CL_Call &&
         r->opcode != IO_NamedLabel && r->opcode != IO_Stasm;
}

bool readsFlags(const TargetInsn* r) { return insn_flag_effect(r).reads != 0; }

// How many branches of the function name the label.
unsigned branchesTo(Pass2& p, const char* name) {
  unsigned n = 0;
  for (TargetInsn* r = insn_first(p); r; r = insn_next(p, r))
    if (insn_is_real(r) && op_is_branch(r->opcode) && names_equal(name, insn_name_of(r))) ++n;
  return n;
}

bool testInPlace(Pass2& p, TargetInsn* test, const TargetInsn* last, RegisterMask liveAtEnd) {
  if (test->opcode != IO_Tb || kind_of(test->op1) != OK_Register || (test->op1.kind & (kQualMask | kIsVarBit)) ||
      kind_of(test->op2) != OK_Immediate || test->op2.value != 0)
    return false;
  const unsigned flag = bound_register(p, test->op1);
  TargetInsn* branch = insn_next_real(p, test);
  if (!branch || (branch->opcode != IO_Bne && branch->opcode != IO_Beq)) return false;
  if (register_live_after(p, test, last, liveAtEnd) & overlap_mask(flag)) return false;
  if (flags_needed_later(p, branch, 0xFF)) return false;
  // The work, back to the label.
  RegisterMask workDefs = 0;
  TargetInsn* label = insn_prev_real(p, test);
  for (; label && label->opcode != IO_NamedLabel; label = insn_prev_real(p, label)) {
    if (!isStraight(label) || readsFlags(label) || ((insn_uses(p, label) | insn_defs(p, label)) & overlap_mask(flag)))
      return false;
    workDefs |= insn_defs(p, label);
  }
  TargetInsn* one = label ? insn_prev_real(p, label) : nullptr;
  TargetInsn* skip = one ? insn_prev_real(p, one) : nullptr;
  TargetInsn* compare = skip ? insn_prev_real(p, skip) : nullptr;
  if (!isByteNumber(p, one, flag, 1) || !skip || !op_is_branch(skip->opcode) || !opcode_info(skip->opcode).inverse ||
      !names_equal(insn_name_of(label), insn_name_of(skip)) || branchesTo(p, insn_name_of(label)) != 1)
    return false;
  if (!compare || compare->opcode != IO_Cmp || (insn_uses(p, compare) & workDefs)) return false;
  TargetInsn* zero = insn_prev_real(p, compare);
  for (; zero && !isByteNumber(p, zero, flag, 0); zero = insn_prev_real(p, zero))
    if (!isStraight(zero) || readsFlags(zero) || ((insn_uses(p, zero) | insn_defs(p, zero)) & overlap_mask(flag)))
      return false;
  if (!zero) return false;
  // The test becomes the compare; the branch takes the compare's condition.
  test->opcode = IO_Cmp;
  test->op1 = compare->op1;
  test->op2 = compare->op2;
  branch->opcode = branch->opcode == IO_Bne ? opcode_info(skip->opcode).inverse : skip->opcode;
  for (TargetInsn* gone : {zero, compare, skip, one, label}) insn_kill(gone);
  return true;
}

}  // namespace

void test_conditions_in_place(Pass2& p) { rewrite_with_liveness(p, testInPlace); }

}  // namespace yorva
