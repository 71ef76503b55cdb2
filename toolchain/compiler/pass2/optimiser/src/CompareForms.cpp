// Word compares with a number in two bytes (cmp on the low byte, cmpc on the high one)
// that one addition of a short number can make instead, two bytes less:
// - cmp with 0 is add W, #0, which leaves every flag as the compare did and W as it was;
// - cmp with k (-63 <= k <= 64) is add W, #-k when W is dead after it and what follows
//   reads only Z, S or OV: the sum is W - k with the compare's zero, sign and overflow
//   (its carry is the opposite, so no unsigned branch may follow).
// Liveness comes from the registers live at each block's end, walked back per record.
#include "FlowPasses.h"
#include "Pass2.h"
#include "RegisterUse.h"
#include "TargetInsns.h"
#include "TargetPasses.h"

namespace yorva {

namespace {

bool unqualified(const TargetOperand& o) { return !(o.kind & kQualMask); }

// The byte register of a plain register operand, else 0.
unsigned byteRegister(Pass2& p, const TargetOperand& o) {
  if (kind_of(o) != OK_Register || !unqualified(o)) return 0;
  const unsigned reg = bound_register(p, o);
  return is_byte_register(reg) && reg != PR_Dsr ? reg : 0;
}

// The word register of er0-er10 whose low byte `low` is, else 0.
unsigned wordOfLowByte(unsigned low) {
  for (unsigned w = PR_Er10; w <= PR_Er0; ++w)
    if (low_byte_of(w) == low) return w;
  return 0;
}

constexpr std::uint8_t kNotLikeCompare = kFlagC | kFlagHC;

// cmp rL, #lo; cmpc rH, #hi on the two bytes of one word register: the addition that
// replaces both, when there is one. True when the pair was replaced.
bool shortenCompare(Pass2& p, TargetInsn* low, const TargetInsn* last, RegisterMask liveAtEnd) {
  if (low->opcode != IO_Cmp || !is_plain_number(low->op2)) return false;
  const unsigned lowByte = byteRegister(p, low->op1), word = wordOfLowByte(lowByte);
  if (!word) return false;
  TargetInsn* high = insn_next_significant(p, low);
  if (!high || high->opcode != IO_Cmpc || !is_plain_number(high->op2) || byteRegister(p, high->op1) != high_part_of(word))
    return false;
  const auto k = static_cast<std::int16_t>((low->op2.value & 0xFF) | ((high->op2.value & 0xFF) << 8));
  if (k != 0) {
    // A variable's register keeps its value for the debugger, dead or not.
    if (k < -63 || k > 64 || ((low->op1.kind | high->op1.kind) & kIsVarBit)) return false;
    if (register_live_after(p, high, last, liveAtEnd) & overlap_mask(word)) return false;
    if (flags_needed_later(p, high, kNotLikeCompare)) return false;
  }
  TargetOperand w = register_operand(p, word);
  w.kind |= (low->op1.kind | high->op1.kind) & kIsVarBit;
  low->opcode = IO_Add;
  low->op1 = w;
  low->op2.value = -k;
  insn_kill(high);
  return true;
}

}  // namespace

void shorten_word_compares(Pass2& p) { rewrite_with_liveness(p, shortenCompare); }

}  // namespace yorva
