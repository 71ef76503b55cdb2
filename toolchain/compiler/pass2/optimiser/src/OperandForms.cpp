// Loads, stores and moves put in the one form each pair of operand kinds has (a load
// between registers is a move, a move from memory a load, a store between registers a
// move), memory-to-memory stores split through a scratch register, and bit instructions
// on a byte reached through a register done on a copy of the byte in r12, which is the
// only form the core has for them.
#include "BlockOptimiser.h"
#include "FlowPasses.h"
#include "Pass2.h"

namespace yorva {

namespace {

bool isIndirect(const TargetOperand& o) {
  const unsigned k = operand_kind(o);
  return k == OK_RegisterBased || k == OK_Based || k == OK_FarPointer;
}

enum class Place { Before, After };

TargetInsn* insertAt(Pass2& p, TargetInsn* at, Place place, unsigned opcode, const TargetOperand& a,
                     const TargetOperand& b) {
  TargetInsn* n = insn_at(p, insn_new(p));
  n->opcode = static_cast<std::uint8_t>(opcode);
  n->op1 = a;
  n->op2 = b;
  if (place == Place::Before) insn_insert_before(p, at, n->self);
  else insn_insert_after(p, at, n->self);
  return n;
}

// st m1, m2 (both in memory): through bp when the next record moves the byte after them
// too, else through r12.
void splitMemoryStore(Pass2& p, TargetInsn* r) {
  TargetInsn* n = insn_next_real(p, r);
  TargetOperand src2 = r->op2, dst2 = r->op1;
  ++src2.value;
  ++dst2.value;
  const bool pair = n && n->opcode == r->opcode && operands_equal(n->op2, src2) && operands_equal(n->op1, dst2);
  const TargetOperand scratch = register_operand(p, pair ? PR_Bp : PR_R12);
  insertAt(p, r, Place::Before, IO_L, scratch, r->op2);
  insertAt(p, r, Place::Before, IO_St, r->op1, scratch);
  r->flags &= ~kEmitBit;
  if (pair) n->flags &= ~kEmitBit;
}

void normaliseMove(Pass2& p, TargetInsn* r) {
  const unsigned k1 = kind_of(r->op1), k2 = kind_of(r->op2);
  // A store sets no flag, a load or move sets Z and S: the form changes only where no
  // later instruction reads them.
  const bool flagsFree = !flags_needed_later(p, r, kFlagZ | kFlagS);
  if (r->opcode == IO_L) {
    if (k1 == OK_Register && k2 == OK_Register) {
      r->opcode = IO_Mov;
    } else if (k2 == OK_Bit && sub_of(r->op2) == OK_Register) {
      r->opcode = IO_Mov;
      r->op2.kind = (r->op2.kind & ~(kKindMask | kSubMask)) | OK_Register;
    } else if (k1 == OK_RegisterBased && k2 == OK_Register && flagsFree) {
      r->opcode = IO_St;
    }
  } else if (r->opcode == IO_Mov) {
    if (k1 == OK_Register && (k2 == OK_RegisterBased || k2 == OK_FarPointer)) r->opcode = IO_L;
    else if (k1 == OK_RegisterBased && k2 == OK_Register && flagsFree) r->opcode = IO_St;
  } else if (r->opcode == IO_St) {
    if (k1 == OK_Register && k2 == OK_Register && bound_register(p, r->op1) != PR_Dsr && flagsFree) r->opcode = IO_Mov;
    else if (isIndirect(r->op1) && isIndirect(r->op2) && !(r->op1.kind & kQualMask) && !(r->op2.kind & kQualMask) &&
             flagsFree)
      splitMemoryStore(p, r);
  }
}

// tb, rb and sb of a byte reached through a register work on r12: the byte is loaded
// into it and, for rb and sb, stored back.
void bitThroughScratch(Pass2& p, TargetInsn* r) {
  const unsigned k = kind_of(r->op1);
  if ((k != OK_RegisterBased && k != OK_Based) || is_symbolic(r->op1) || !bound_register(p, r->op1) ||
      kind_of(r->op2) != OK_Immediate || (overlap_mask(bound_register(p, r->op1)) & single_mask(PR_R12)))
    return;
  // The load of the byte sets S, which the bit instruction leaves as it finds it.
  if (flags_needed_later(p, r, kFlagS)) return;
  TargetOperand byte = r->op1;
  byte.value += r->op2.value / 8;
  r->op2.value %= 8;
  const TargetOperand scratch = register_operand(p, PR_R12);
  insertAt(p, r, Place::Before, IO_L, scratch, byte);
  if (r->opcode != IO_Tb) insertAt(p, r, Place::After, IO_St, byte, scratch);
  r->op1 = scratch;
}

}  // namespace

void normalise_operand_forms(Pass2& p) {
  for (TargetInsn* r = insn_first(p); r; r = insn_next(p, r)) {
    if (!insn_is_real(r)) continue;
    if (r->opcode == IO_L || r->opcode == IO_Mov || r->opcode == IO_St) normaliseMove(p, r);
    else if (r->opcode == IO_Tb || r->opcode == IO_Rb || r->opcode == IO_Sb) bitThroughScratch(p, r);
  }
}

}  // namespace yorva
