// A word sum copied only to be tested for zero: add R, x; mov T, R; beq/bne L. The
// addition set Z from R as the move does, and S too, so the move goes, two bytes less,
// when T is not read after the branch and nothing after it reads another flag the move set.
#include "FlowPasses.h"
#include "Pass2.h"
#include "RegisterUse.h"
#include "TargetInsns.h"
#include "TargetPasses.h"

namespace yorva {

namespace {

bool testInPlace(Pass2& p, TargetInsn* sum, const TargetInsn* last, RegisterMask liveAtEnd) {
  const unsigned r = sum->opcode == IO_Add ? plain_word_register(p, sum->op1) : 0;
  TargetInsn* move = r ? insn_next_significant(p, sum) : nullptr;
  if (!move || move->opcode != IO_Mov || plain_word_register(p, move->op2) != r) return false;
  // A variable's register keeps its value for the debugger, read later or not.
  const unsigned copy = plain_word_register(p, move->op1);
  if (!copy || copy == r || (move->op1.kind & kIsVarBit)) return false;
  TargetInsn* branch = insn_next_significant(p, move);
  if (!branch || (branch->opcode != IO_Beq && branch->opcode != IO_Bne)) return false;
  if (register_live_after(p, branch, last, liveAtEnd) & overlap_mask(copy)) return false;
  if (flags_needed_later(p, branch, static_cast<std::uint8_t>(opcode_info(IO_Mov).sets & ~(kFlagZ | kFlagS)))) return false;
  insn_kill(move);
  return true;
}

}  // namespace

void test_sums_in_place(Pass2& p) { rewrite_with_liveness(p, testInPlace); }

}  // namespace yorva
