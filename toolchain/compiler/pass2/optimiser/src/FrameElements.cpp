// An element of a local array or structure reached through an index: code selection makes
// its address as fp + d, adds the index and then loads or stores through the sum:
//   mov T, fp; add T, #d (or add tL/addc tH for a d beyond the short form); add A, B; l V, [A]
// where {A, B} = {T, X}. The displacement can go into the access instead, d[Y] with Y = X + fp:
//   add X, fp; l V, d[X]                when X may be changed (dead after, or the sum itself);
//   mov T, X; add T, fp; l V, d[T]      otherwise, only worth it when d took two additions.
// The access grows by two bytes; the first form saves two or four, the second two. Either
// form leaves the address register without d, so it applies only when that register is not
// read again, and the flags of the addition differ, so only when nothing reads them.
#include "FlowPasses.h"
#include "Pass2.h"
#include "RegisterUse.h"
#include "TargetInsns.h"
#include "TargetPasses.h"

namespace yorva {

namespace {

// A word register named plainly, not a variable's (its value is the debugger's too).
unsigned plainWord(Pass2& p, const TargetOperand& o) {
  if (kind_of(o) != OK_Register || (o.kind & (kQualMask | kIsVarBit))) return 0;
  const unsigned reg = bound_register(p, o);
  return is_word_register(reg) ? reg : 0;
}

// A local's displacement below fp as an immediate holds it: final, with no frame correction.
bool isLocalDisplacement(const TargetOperand& o) {
  return kind_of(o) == OK_Immediate && !is_symbolic(o) && !(o.kind & kQualMask) && !o.frame && !o.stack_argument;
}

// The fp + d that starts at `move`: its displacement, how many additions made it, and the
// record after them. False when `move` starts none.
struct FrameAddress {
  std::int16_t d = 0;
  TargetInsn* low = nullptr;
  TargetInsn* high = nullptr;  // the addc of the long form, else null
  TargetInsn* sum = nullptr;
};

bool frameAddressAt(Pass2& p, TargetInsn* move, unsigned t, FrameAddress& a) {
  if (move->opcode != IO_Mov || plainWord(p, move->op1) != t || kind_of(move->op2) != OK_Register ||
      bound_register(p, move->op2) != PR_Fp)
    return false;
  a.low = insn_next_significant(p, move);
  if (!a.low || a.low->opcode != IO_Add || !isLocalDisplacement(a.low->op2)) return false;
  if (plainWord(p, a.low->op1) == t) {
    a.d = static_cast<std::int16_t>(a.low->op2.value);
  } else {
    a.high = insn_next_significant(p, a.low);
    if (bound_register(p, a.low->op1) != low_byte_of(t) || !a.high || a.high->opcode != IO_Addc ||
        bound_register(p, a.high->op1) != high_part_of(t) || !isLocalDisplacement(a.high->op2))
      return false;
    const unsigned lowSub = sub_of(a.low->op2), highSub = sub_of(a.high->op2);
    if (lowSub == 1 && highSub == 2 && a.low->op2.value == a.high->op2.value)
      a.d = static_cast<std::int16_t>(a.low->op2.value);
    else if (!lowSub && !highSub)
      a.d = static_cast<std::int16_t>((a.low->op2.value & 0xFF) | ((a.high->op2.value & 0xFF) << 8));
    else
      return false;
  }
  a.sum = insn_next_significant(p, a.high ? a.high : a.low);
  return a.sum != nullptr;
}

// The memory operand of a load or store through plain [reg], else null.
bool isBasedKind(const TargetOperand& o) { return kind_of(o) == OK_Based || kind_of(o) == OK_RegisterBased; }

TargetOperand* plainAccessThrough(Pass2& p, TargetInsn* r, unsigned reg) {
  if (r->opcode != IO_L && r->opcode != IO_St) return nullptr;
  TargetOperand* mem = isBasedKind(r->op1) ? &r->op1 : isBasedKind(r->op2) ? &r->op2 : nullptr;
  if (!mem || (mem->kind & kQualMask) || is_symbolic(*mem) || mem->value || mem->sym || mem->seg_vreg || mem->seg ||
      mem->frame || mem->stack_argument || bound_register(p, *mem) != reg)
    return nullptr;
  const TargetOperand& other = mem == &r->op1 ? r->op2 : r->op1;
  if (kind_of(other) != OK_Register) return nullptr;
  return mem;
}

// The first record after `sum` that reads or writes a register of `watched` (registers
// with what is inside them: a write of a part or a whole names those too), when it is an access
// through plain [a]; null when another record comes first, or a label, branch, call or
// inline assembly.
TargetInsn* accessAfter(Pass2& p, TargetInsn* sum, unsigned a, RegisterMask watched, const TargetInsn* last) {
  for (TargetInsn* r = insn_next(p, sum); r && r != last; r = insn_next(p, r)) {
    if (!insn_is_significant(r)) continue;
    if (!insn_is_real(r) || r->opcode == IO_NamedLabel || r->opcode == IO_Bl || r->opcode == IO_RoutineCall ||
        op_is_branch(r->opcode) || op_ends_flow(r->opcode))
      return nullptr;
    if (!((insn_uses(p, r) | insn_defs(p, r)) & watched)) continue;
    return plainAccessThrough(p, r, a) ? r : nullptr;
  }
  return nullptr;
}

TargetOperand* memoryOf(TargetInsn* r) { return isBasedKind(r->op1) ? &r->op1 : &r->op2; }
const TargetOperand& valueSideOf(TargetInsn* r) { return isBasedKind(r->op1) ? r->op2 : r->op1; }

// The access through d[reg]: a register plus a number, which no frame correction changes;
// the variable it reached is no longer named, so memory tracking takes it as through a
// pointer.
void rebase(Pass2& p, TargetOperand& mem, unsigned reg, std::int16_t d) {
  const TargetOperand r = register_operand(p, reg);
  mem.kind = (mem.kind & ~kKindMask) | OK_Based;
  mem.reg = r.reg;
  mem.vreg = r.vreg;
  mem.value = d;
  mem.var = mem.var2 = mem.varname = 0;
}

// Whether the access leaves the register holding the address with no reader after it: a
// load into that register (or one containing it) ends its value.
bool addressDiesAt(Pass2& p, TargetInsn* access, unsigned reg, RegisterMask afterAccess) {
  const unsigned v = bound_register(p, valueSideOf(access));
  if (access->opcode == IO_L && (inner_mask(v) & single_mask(reg))) return true;
  return !(afterAccess & overlap_mask(reg));
}

// A stored register must not share a byte with the address, nor with the register that
// takes it (`bases`: those registers and what is inside them).
bool valueSideKept(Pass2& p, TargetInsn* access, RegisterMask bases) {
  return access->opcode == IO_L || !(inner_mask(bound_register(p, valueSideOf(access))) & bases);
}

// add X, fp as the next record after the access to read or write X, with nothing between
// but straight code that leaves X and fp alone, its flags read by none: X may hold X + fp
// from the earlier addition on. The access itself must leave X as it is.
TargetInsn* fpAddedAgain(Pass2& p, TargetInsn* access, unsigned x, const TargetInsn* last) {
  if (access->opcode == IO_L && (inner_mask(bound_register(p, valueSideOf(access))) & overlap_mask(x))) return nullptr;
  for (TargetInsn* r = insn_next(p, access); r && r != last; r = insn_next(p, r)) {
    if (!insn_is_significant(r)) continue;
    if (!insn_is_real(r) || r->opcode == IO_NamedLabel || r->opcode == IO_Bl || r->opcode == IO_RoutineCall ||
        op_is_branch(r->opcode) || op_ends_flow(r->opcode) || (insn_defs(p, r) & single_mask(PR_Fp)))
      return nullptr;
    if (!((insn_uses(p, r) | insn_defs(p, r)) & overlap_mask(x))) continue;
    const bool addsFp = r->opcode == IO_Add && plainWord(p, r->op1) == x && kind_of(r->op2) == OK_Register &&
                        !(r->op2.kind & kQualMask) && bound_register(p, r->op2) == PR_Fp;
    return addsFp && !flags_needed_later(p, r, insn_flag_effect(r).sets) ? r : nullptr;
  }
  return nullptr;
}

void dropFrameAddress(const FrameAddress& a, TargetInsn* move) {
  insn_kill(move);
  insn_kill(a.low);
  if (a.high) insn_kill(a.high);
}

bool moveIntoAccess(Pass2& p, TargetInsn* move, const TargetInsn* last, RegisterMask liveAtEnd) {
  if (move->opcode != IO_Mov) return false;
  const unsigned t = plainWord(p, move->op1);
  FrameAddress a;
  if (!t || !frameAddressAt(p, move, t, a) || a.sum->opcode != IO_Add) return false;
  const unsigned sumTarget = plainWord(p, a.sum->op1), sumSource = plainWord(p, a.sum->op2);
  if (!sumTarget || !sumSource || sumTarget == sumSource || (sumTarget != t && sumSource != t)) return false;
  const unsigned x = sumTarget == t ? sumSource : sumTarget;
  if (flags_needed_later(p, a.sum, insn_flag_effect(a.sum).sets)) return false;
  const RegisterMask afterSum = register_live_after(p, a.sum, last, liveAtEnd);
  const RegisterMask both = inner_mask(t) | inner_mask(x);
  if (sumTarget == x) {
    // add X, T: T is not read again; X takes fp alone.
    TargetInsn* access = accessAfter(p, a.sum, x, inner_mask(x), last);
    if (!access || (afterSum & overlap_mask(t)) || !valueSideKept(p, access, inner_mask(x))) return false;
    if (!addressDiesAt(p, access, x, register_live_after(p, access, last, liveAtEnd))) return false;
    dropFrameAddress(a, move);
    a.sum->op2 = register_operand(p, PR_Fp);
    rebase(p, *memoryOf(access), x, a.d);
    return true;
  }
  // add T, X: X takes fp when nothing reads it again nor writes it before the access, or
  // when what reads it next is the same addition of fp, which then goes.
  TargetInsn* access = accessAfter(p, a.sum, t, both, last);
  TargetInsn* again = access && (afterSum & overlap_mask(x)) ? fpAddedAgain(p, access, x, last) : nullptr;
  if (access && (!(afterSum & overlap_mask(x)) || again) && valueSideKept(p, access, both) &&
      addressDiesAt(p, access, t, register_live_after(p, access, last, liveAtEnd))) {
    if (again) insn_kill(again);
    dropFrameAddress(a, move);
    a.sum->op1 = register_operand(p, x);
    a.sum->op2 = register_operand(p, PR_Fp);
    rebase(p, *memoryOf(access), x, a.d);
    return true;
  }
  // Else T = X + fp, worth it only in place of two additions.
  access = accessAfter(p, a.sum, t, inner_mask(t), last);
  if (!a.high || !access || !valueSideKept(p, access, inner_mask(t)) ||
      !addressDiesAt(p, access, t, register_live_after(p, access, last, liveAtEnd)))
    return false;
  move->op2 = register_operand(p, x);
  a.low->op1 = register_operand(p, t);
  a.low->op2 = register_operand(p, PR_Fp);
  insn_kill(a.high);
  insn_kill(a.sum);
  rebase(p, *memoryOf(access), t, a.d);
  return true;
}

}  // namespace

void address_frame_elements(Pass2& p) {
  // The second walk lets an element take fp into an index that a later element's access,
  // rewritten by the first, adds it to again.
  rewrite_with_liveness(p, moveIntoAccess);
  rewrite_with_liveness(p, moveIntoAccess);
}

}  // namespace yorva
