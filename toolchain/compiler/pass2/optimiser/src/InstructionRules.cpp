// The rules of single instructions and their neighbours in a block: a load that a clear
// overwrites, an operation moved into the register a copy goes back to, bit clears and
// sets of one register merged into one and or or, a negation whose only use is a sum of
// zero, stores that a later store or nothing reads, compares that a load already made,
// operations that change nothing. A rule that removes or replaces an instruction applies
// only when no later instruction reads a flag that the change would leave different.
#include <string>
#include <vector>

#include "BlockOptimiser.h"
#include "Pass2.h"
#include "TargetPasses.h"

namespace yorva {

namespace {

bool unqualified(const TargetOperand& o) { return !(o.kind & kQualMask); }
bool isRegister(Pass2& p, const TargetOperand& o, unsigned reg) {
  return kind_of(o) == OK_Register && bound_register(p, o) == reg;
}
unsigned registerOf(Pass2& p, const TargetOperand& o) { return kind_of(o) == OK_Register ? bound_register(p, o) : 0; }
bool isRegisterMove(Pass2& p, const TargetInsn* r) {
  return r && r->opcode == IO_Mov && registerOf(p, r->op1) && registerOf(p, r->op2) && unqualified(r->op1) &&
         unqualified(r->op2);
}
void setRegister(Pass2& p, TargetOperand& o, unsigned reg) {
  o.reg = (o.reg & ~kRegMask) | reg;
  o.vreg = fixed_register(p, reg);
}

// l R, m; xor R, R; st m2, R: the clear makes the load useless.
void clearAfterLoad(Pass2& p, TargetInsn* r) {
  const unsigned reg = registerOf(p, r->op1);
  if (r->opcode != IO_Xor || !reg || registerOf(p, r->op2) != reg) return;
  TargetInsn* load = insn_prev_real(p, r);
  TargetInsn* store = insn_next_real(p, r);
  if (!load || load->opcode != IO_L || !isRegister(p, load->op1, reg) || !unqualified(load->op2)) return;
  if (!store || store->opcode != IO_St || !isRegister(p, store->op2, reg)) return;
  r->opcode = IO_Mov;
  r->op2 = TargetOperand{};
  r->op2.kind = OK_Immediate;
  insn_kill(load);
}

// mov R, S; op R, #k; mov S, R: the operation is made in S and copied to R.
void operateInTheCopiedRegister(Pass2& p, TargetInsn* r) {
  if (r->opcode < IO_Add || r->opcode > IO_Addc || !is_plain_number(r->op2) || !unqualified(r->op1)) return;
  const unsigned reg = registerOf(p, r->op1);
  TargetInsn* before = insn_prev_real(p, r);
  TargetInsn* after = insn_next_real(p, r);
  if (!reg || !isRegisterMove(p, before) || !isRegisterMove(p, after)) return;
  const unsigned s = registerOf(p, before->op2);
  if (s == reg || registerOf(p, before->op1) != reg || registerOf(p, after->op1) != s || registerOf(p, after->op2) != reg)
    return;
  setRegister(p, r->op1, s);
  setRegister(p, after->op1, reg);
  setRegister(p, after->op2, s);
  before->flags &= ~kEmitBit;
}

// rb R.a; rb R.b ... becomes and R, #mask (sb: or R, #mask).
void mergeBitChanges(Pass2& p, TargetInsn* r) {
  if ((r->opcode != IO_Rb && r->opcode != IO_Sb) || kind_of(r->op1) != OK_Register || !unqualified(r->op1) ||
      !is_plain_number(r->op2) || r->op2.value > 7)
    return;
  const bool clear = r->opcode == IO_Rb;
  std::uint32_t mask = clear ? 0xFFFF : 0;
  const auto take = [&](const TargetInsn* x) {
    mask = clear ? mask & ~(1u << x->op2.value) : mask | (1u << x->op2.value);
  };
  take(r);
  std::vector<TargetInsn*> merged;
  for (TargetInsn* n = insn_next_real(p, r); n && n->opcode == r->opcode && operands_equal(n->op1, r->op1) &&
                                              is_plain_number(n->op2) && n->op2.value >= 0 && n->op2.value < 8;
       n = insn_next_real(p, n)) {
    take(n);
    merged.push_back(n);
  }
  // The bit instructions leave Z from the bit they changed; and and or from the result.
  if (merged.empty() || flags_needed_later(p, merged.back(), kFlagZ | kFlagS)) return;
  r->opcode = clear ? IO_And : IO_Or;
  r->op2.value = static_cast<std::int32_t>(mask);
  for (TargetInsn* n : merged) insn_kill(n);
}

// mov A, B; neg A; add B, A leaves B zero; A is not read again.
void zeroFromNegation(Pass2& p, TargetInsn* r) {
  const unsigned a = registerOf(p, r->op1);
  TargetInsn* move = insn_prev_real(p, r);
  TargetInsn* add = insn_next_real(p, r);
  if (!a || !isRegisterMove(p, move) || !add || add->opcode != IO_Add || registerOf(p, add->op2) != a) return;
  const unsigned ma = registerOf(p, move->op1), mb = registerOf(p, move->op2);
  const unsigned b = ma == a ? mb : ma;
  if (!((ma == a && mb == b) || (mb == a && ma == b)) || registerOf(p, add->op1) != b || b == a) return;
  TargetInsn* next = insn_next_real(p, add);
  if (!next || (next->live & overlap_mask(a))) return;
  if (flags_needed_later(p, add, static_cast<std::uint8_t>(kAllFlags & ~(kFlagZ | kFlagS)))) return;
  add->opcode = IO_Mov;
  add->op2 = TargetOperand{};
  add->op2.kind = OK_Immediate;
  insn_kill(move);
  insn_kill(r);
}

}  // namespace

void apply_instruction_rules(Pass2& p, TargetInsn* r, std::vector<std::string>& passed_labels) {
  if (r->opcode >= IO_Add && r->opcode <= IO_Addc) {
    clearAfterLoad(p, r);
    operateInTheCopiedRegister(p, r);
  } else if (r->opcode == IO_Rb || r->opcode == IO_Sb) {
    mergeBitChanges(p, r);
  } else if (r->opcode == IO_Neg) {
    zeroFromNegation(p, r);
  } else if (r->opcode == IO_St) {
    apply_store_rules(p, r, passed_labels, false);
  } else if (r->opcode == IO_Cmp) {
    drop_compare_after_load(p, r);
  } else if (r->opcode == IO_NamedLabel && insn_name_of(r) && std::string(insn_name_of(r)).rfind("_$M", 0) == 0) {
    passed_labels.emplace_back(insn_name_of(r));
  }
}

void drop_identity_operation(Pass2& p, TargetInsn* r) {
  const unsigned op = r->opcode;
  if ((op != IO_Or && op != IO_Xor && op != IO_Add && op != IO_And) || kind_of(r->op1) != OK_Register ||
      !unqualified(r->op1) || !is_plain_number(r->op2))
    return;
  const unsigned reg = bound_register(p, r->op1);
  const bool byte = is_byte_register(reg);
  const std::int32_t v = r->op2.value & (byte ? 0xFF : 0xFFFF);
  const bool identity = op == IO_And ? byte && v == 0xFF : v == 0;
  if (identity && !flags_needed_later(p, r, opcode_info(op).sets)) r->flags &= ~kEmitBit;
}

// The load set the zero flag that the branch tests.
void drop_compare_after_load(Pass2& p, TargetInsn* r) {
  if (r->opcode != IO_Cmp || kind_of(r->op1) != OK_Register || !is_plain_number(r->op2) || r->op2.value) return;
  const unsigned reg = bound_register(p, r->op1);
  const TargetInsn* before = insn_prev_real(p, r);
  const TargetInsn* after = insn_next_real(p, r);
  if (!before || !after || (after->opcode != IO_Beq && after->opcode != IO_Bne)) return;
  if ((before->opcode != IO_L && before->opcode != IO_Mov) || !isRegister(p, before->op1, reg)) return;
  if (!flags_needed_later(p, r, static_cast<std::uint8_t>(kAllFlags & ~kFlagZ))) r->flags &= ~kEmitBit;
}


}  // namespace yorva
