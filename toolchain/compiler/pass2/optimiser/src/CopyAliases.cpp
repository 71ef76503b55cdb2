// Register aliases inside a block: after mov D, S between two registers of one class,
// D and S hold the same value until either is written, so a later read of D may take S,
// the class's leader, instead; the move then often has no reader left and the dead
// instruction pass drops it. A move between two registers that already hold the same
// value changes nothing and goes, unless a later instruction reads the flags it sets.
// Only plain register operands of instructions that take any register of the class (a
// byte of a wider value only in a move or a store of it) and the base of a load or
// store (n[D] with n below 64, or a symbol indexed by D) are replaced; a call, a branch, a
// label or inline assembly forgets every alias. A push of an XR whose two words are
// copies of the two words of another XR, in order, pushes that XR, unless that XR's words
// are themselves copies of the pushed one's (a pair the folds drop).
#include <array>

#include "InstructionText.h"
#include "Pass2.h"
#include "RegisterContents.h"
#include "RegisterUse.h"
#include "TargetInsns.h"

namespace yorva {

namespace {

constexpr std::uint8_t kZeroSign = kFlagZ | kFlagS;

bool unqualified(const TargetOperand& o) { return !(o.kind & kQualMask); }

bool isAliasable(unsigned reg) { return reg == PR_Bp || (reg >= PR_Er10 && reg <= PR_R0 && reg != PR_R15 && reg != PR_R14); }

bool sameClass(unsigned a, unsigned b) {
  return (is_byte_register(a) && is_byte_register(b)) || (is_word_register(a) && is_word_register(b));
}

// The instructions whose read register operands any register of the same class may stand in.
bool takesAnyRegister(unsigned opcode) {
  switch (opcode) {
    case IO_Add: case IO_Sub: case IO_And: case IO_Or: case IO_Xor: case IO_Addc: case IO_Subc:
    case IO_Cmp: case IO_Cmpc: case IO_Mov: case IO_St: case IO_Push:
      return true;
    default:
      return false;
  }
}

// The bytes of a load or store through `base` at displacement `d`.
unsigned accessBytes(unsigned base, int d) {
  if (!d) return 2;
  return base == PR_Bp && d >= -32 && d < 32 ? 2 : 4;
}

struct Aliases {
  Pass2& p;
  std::array<unsigned, 32> leader{};  // 0: the register is its own

  unsigned leaderOf(unsigned reg) const { return reg < 32 && leader[reg] ? leader[reg] : reg; }

  // A write of `written` (with every register it overlaps): members of a written leader's
  // class lose it, and a written member leaves its class.
  void forget(RegisterMask written) {
    for (unsigned r = 0; r < 32; ++r)
      if (leader[r] && ((written & single_mask(r)) || (written & single_mask(leader[r])))) leader[r] = 0;
  }
  void forgetAll() { leader.fill(0); }

  bool isRegisterMove(const TargetInsn* r) const {
    return r->opcode == IO_Mov && kind_of(r->op1) == OK_Register && kind_of(r->op2) == OK_Register &&
           unqualified(r->op1) && unqualified(r->op2) && !(r->op1.kind & kIsVarBit);
  }

  bool takesCopiedByte(const TargetInsn* r, unsigned reg, unsigned to) const {
    if (!is_byte_register(reg) || !is_byte_register(to)) return false;
    return r->opcode == IO_Mov || (r->opcode == IO_St && !register_copied_from(p, r, to, reg));
  }

  void replaceReads(TargetInsn* r) {
    if (!takesAnyRegister(r->opcode)) return;
    if (r->opcode == IO_Mov && (kind_of(r->op1) != OK_Register || !isAliasable(bound_register(p, r->op1)))) return;
    for (int i = 0; i < 2; ++i) {
      TargetOperand& o = i ? r->op2 : r->op1;
      const bool read = r->opcode == IO_St || opcode_info(r->opcode).use1 == OU_Read || i == 1;
      if (!read || kind_of(o) != OK_Register || !unqualified(o)) continue;
      const unsigned reg = bound_register(p, o), to = leaderOf(reg);
      if (to == reg) continue;
      // A byte of a wider value is copied on from the byte it came from (a chain of moves
      // becomes one) and stored from it, but no other reader takes it: a move of it back
      // into the register it came from would stay, where later passes drop such a pair.
      // A store takes it only where the source is no such copy of the byte.
      const std::uint32_t part = o.kind & kBytePartBit;
      if (part && !takesCopiedByte(r, reg, to)) continue;
      o = register_operand(p, to);
      o.kind |= part;
    }
  }

  // push S in place of push D for XRs whose low and high words alias S's, in order.
  void replacePushedLong(TargetInsn* r) {
    if (r->opcode != IO_Push || kind_of(r->op1) != OK_Register || !unqualified(r->op1)) return;
    const unsigned reg = bound_register(p, r->op1);
    if (!is_long_register(reg)) return;
    const unsigned low = low_word_of(reg), high = high_part_of(reg), to = xr_of(leaderOf(low));
    if (to == PR_None || to == reg || low_word_of(to) != leaderOf(low) || high_part_of(to) != leaderOf(high)) return;
    if (register_copied_from(p, r, low_word_of(to), low) || register_copied_from(p, r, high_part_of(to), high)) return;
    r->op1 = register_operand(p, to);
  }

  // [S], n[S] or sym[S] in place of [D], n[D] or sym[D] for a load or a store, when the
  // form through S is no longer: the plain form and a symbol's full address cost the same
  // on any word register, a displacement from bp has a short form that other registers lack.
  void replaceBase(TargetInsn* r) {
    if (r->opcode != IO_L && r->opcode != IO_St) return;
    for (TargetOperand* o : {&r->op1, &r->op2}) {
      const unsigned k = kind_of(*o);
      if ((k != OK_Based && k != OK_RegisterBased) || o->frame || o->stack_argument) continue;
      // A symbol's attributes (a constant table's, a volatile's) are the memory's, not the base's.
      const bool symbol = is_symbolic(*o);
      if (!symbol && !unqualified(*o)) continue;
      const int d = static_cast<std::int16_t>(o->sym + o->value);
      if (!symbol && (d != printed_displacement(p, *o) || d < -64 || d >= 64)) continue;
      const unsigned base = bound_register(p, *o), to = leaderOf(base);
      if (to == base || !is_word_register(base) || !is_word_register(to)) continue;
      if (!symbol && accessBytes(to, d) > accessBytes(base, d)) continue;
      o->reg = (o->reg & ~kRegMask) | to;
      o->vreg = register_operand(p, to).vreg;
    }
  }

  // One record; false when it went.
  bool step(TargetInsn* r) {
    if (!insn_is_significant(r) && r->opcode != IO_NamedLabel) return true;
    if (!insn_is_real(r) || opcode_info(r->opcode).cls == CL_NamedLabel || op_is_branch(r->opcode) ||
        op_is_call(r->opcode) || opcode_info(r->opcode).cls == CL_Call) {
      forgetAll();
      return true;
    }
    if (isRegisterMove(r)) {
      const unsigned d = bound_register(p, r->op1), s = bound_register(p, r->op2);
      if (d != s && isAliasable(d) && isAliasable(s) && sameClass(d, s)) {
        if (leaderOf(d) == leaderOf(s)) {
          if (!flags_needed_later(p, r, kZeroSign)) {
            insn_kill(r);
            return false;
          }
          return true;
        }
        const unsigned to = leaderOf(s);
        forget(insn_defs(p, r));
        r->op2 = register_operand(p, to);
        leader[d] = to;
        return true;
      }
    }
    replaceReads(r);
    replacePushedLong(r);
    replaceBase(r);
    forget(insn_defs(p, r));
    return true;
  }
};

}  // namespace

void copy_walk_aliases(Pass2& p, std::uint16_t first, std::uint16_t last) {
  Aliases a{p};
  for (TargetInsn* r = insn_next(p, insn_at(p, first)); r && r->self != last; r = insn_next(p, r)) a.step(r);
}

}  // namespace yorva
