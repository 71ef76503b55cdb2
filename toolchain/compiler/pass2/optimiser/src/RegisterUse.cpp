#include "RegisterUse.h"

#include "Pass2.h"

namespace yorva {

namespace {

constexpr unsigned kRoutineWordResult = 37;

RegisterMask withInner(RegisterMask m) {
  RegisterMask out = m;
  for (unsigned r = PR_Xr8; r <= PR_Er0; ++r)
    if (m & single_mask(r)) out |= inner_mask(r);
  return out;
}

RegisterMask withAliases(RegisterMask m) {
  RegisterMask out = m;
  for (unsigned r = 1; r < 32; ++r)
    if (m & single_mask(r)) out |= overlap_mask(r);
  return out & ~1u;
}

// r0-r3 that bits 0-3 of a call's aux32 name.
RegisterMask argumentRegisters(const TargetInsn* r) {
  RegisterMask m = 0;
  for (unsigned b = 0; b < 4; ++b)
    if (r->op1.aux32 & (1u << b)) m |= single_mask(byte_register(b));
  return m;
}

// The registers a run-time routine takes its arguments in besides those its call names:
// the byte routines and the stack check er0, the word routines er0 and er2.
RegisterMask routineArguments(const TargetInsn* r) {
  if (r->opcode != IO_RoutineCall) return 0;
  const unsigned routine = r->op1.sym;
  if (routine < 4 || routine == kRoutineWordResult) return single_mask(PR_Er0);
  if (routine <= 9) return single_mask(PR_Er0) | single_mask(PR_Er2);
  return 0;
}

RegisterMask operandRegisters(Pass2& p, const TargetOperand& o) {
  if (!kind_of(o)) return 0;
  RegisterMask m = mask_add(bound_register(p, o), 0);
  if (kind_of(o) == OK_FarPointer) m |= single_mask(segment_register_of(p, o));
  return m & ~1u;
}

RegisterMask routineResults(unsigned routine) {
  if (routine < 4) return single_mask(PR_Er0);
  if (routine <= 9) return single_mask(PR_Er0) | single_mask(PR_Er2);
  if (routine == 16 || routine == 17 || routine == 26 || routine == 27) return single_mask(PR_R0);
  if (routine == kIndirectCallRoutine) return kCallClobbered;
  return 0;
}

RegisterMask returnRegisters(Pass2& p) {
  switch (p.reader.return_value_size) {
    case 1: return single_mask(PR_R0);
    case 2: return single_mask(PR_Er0);
    case 3: return single_mask(PR_Er0) | single_mask(PR_R2);
    case 4: return single_mask(PR_Er0) | single_mask(PR_Er2);
    default: return 0;
  }
}

bool isPostIncrementEa(Pass2& p, const TargetOperand& o) {
  return kind_of(o) == OK_Based && bound_register(p, o) == PR_Ea && o.value == 1;
}

// l xr0, [ea+] before l xr4, [ea+] (or the two stores): the pair becomes one access of
// qr0 later, which leaves ea where the first access found it.
bool firstOfLongPair(Pass2& p, const TargetInsn* r) {
  const TargetOperand& reg = r->opcode == IO_L ? r->op1 : r->op2;
  if (kind_of(reg) != OK_Register || bound_register(p, reg) != PR_Xr0) return false;
  const TargetInsn* n = insn_next_real(p, r);
  if (!n || n->opcode != r->opcode) return false;
  const TargetOperand& next = n->opcode == IO_L ? n->op1 : n->op2;
  const TargetOperand& mem = n->opcode == IO_L ? n->op2 : n->op1;
  return kind_of(next) == OK_Register && bound_register(p, next) == PR_Xr4 && isPostIncrementEa(p, mem);
}

}  // namespace

RegisterMask inner_mask(unsigned r) {
  RegisterMask m = single_mask(r);
  for (PhysicalRegister part : {low_part_of(r), high_part_of(r)})
    if (part && (is_word_register(r) || is_long_register(r) || r == PR_Fp)) m |= inner_mask(part);
  return m;
}

bool moves_ea(Pass2& p, const TargetOperand& o) {
  return (kind_of(o) == OK_Based || kind_of(o) == OK_FarPointer) && bound_register(p, o) == PR_Ea && o.value == 1;
}

unsigned segment_register_of(Pass2& p, const TargetOperand& o) {
  return o.seg_vreg ? physical_register_of(p, o.seg_vreg) : unsigned{PR_Dsr};
}

RegisterMask insn_defs(Pass2& p, const TargetInsn* r) {
  const OpcodeInfo& info = opcode_info(r->opcode);
  RegisterMask m = 0;
  if (operand_kind(r->op1) == OK_Register && info.use1 != OU_Read) m = mask_add(bound_register(p, r->op1), m);
  if (r->opcode == IO_Div && operand_kind(r->op2) == OK_Register) m |= single_mask(bound_register(p, r->op2));
  const bool eaLoad = r->opcode == IO_L && moves_ea(p, r->op2);
  const bool eaStore = r->opcode == IO_St && moves_ea(p, r->op1);
  if ((eaLoad || eaStore) && !firstOfLongPair(p, r)) m |= single_mask(PR_Ea);
  if (r->opcode == IO_RoutineCall) m |= routineResults(r->op1.sym);
  if (info.cls == CL_Call) m |= (call_clobber_mask(p, r) | argumentRegisters(r)) & kCallClobbered;
  for (const TargetOperand* o : {&r->op1, &r->op2})
    if (kind_of(*o) == OK_FarPointer && segment_register_of(p, *o) != PR_Dsr) m |= single_mask(segment_register_of(p, *o));
  if (kind_of(r->op1) == OK_Dsr && sub_of(r->op1) == 4) m |= single_mask(PR_Dsr);
  return withAliases(m);
}

unsigned carry_neighbour(Pass2& p, const TargetInsn* r) {
  const unsigned reg = kind_of(r->op1) == OK_Register ? bound_register(p, r->op1) : 0;
  if (r->opcode == IO_Sllc && reg >= PR_Fp && reg < PR_R0) return reg + 1;
  if (r->opcode == IO_Srlc && reg > PR_Fp && reg <= PR_R0) return reg - 1;
  return 0;
}

RegisterMask insn_uses(Pass2& p, const TargetInsn* r) {
  const OpcodeInfo& info = opcode_info(r->opcode);
  RegisterMask m = operandRegisters(p, r->op2);
  if (!(kind_of(r->op1) == OK_Register && info.use1 == OU_Written)) m |= operandRegisters(p, r->op1);
  if (r->opcode == IO_Rt) m |= returnRegisters(p);
  // A routine's register arguments are named like a call's, or are its own.
  if (info.cls == CL_Call || r->opcode == IO_RoutineCall) m |= argumentRegisters(r) | routineArguments(r);
  if (const unsigned beside = carry_neighbour(p, r)) m |= single_mask(beside);
  if (r->opcode == IO_B && kind_of(r->op1) == OK_Register) m = 0xFFFFFFFEu;
  return withInner(m);
}

std::uint32_t call_argument_bytes(const TargetInsn* r) {
  const RegisterMask read = withInner(argumentRegisters(r) | routineArguments(r));
  std::uint32_t bytes = 0;
  for (unsigned b = 0; b < 4; ++b)
    if (read & single_mask(byte_register(b))) bytes |= 1u << b;
  return bytes;
}

bool is_inline_assembly(const TargetInsn* r) { return insn_is_significant(r) && !insn_is_real(r); }

bool is_self_move(Pass2& p, const TargetInsn* r) {
  if (!is_register_move(r->opcode) || kind_of(r->op1) != OK_Register || kind_of(r->op2) != OK_Register) return false;
  return bound_register(p, r->op1) == bound_register(p, r->op2) && bound_register(p, r->op1);
}

bool is_plain_byte_register(Pass2& p, const TargetOperand& o) {
  if (kind_of(o) != OK_Register || (o.kind & kQualMask)) return false;
  const unsigned reg = bound_register(p, o);
  return is_byte_register(reg) && reg != PR_Dsr;
}

bool register_copied_from(Pass2& p, const TargetInsn* at, unsigned s, unsigned r) {
  for (TargetInsn* q = insn_prev_real(p, at); q; q = insn_prev_real(p, q)) {
    if (q->opcode == IO_NamedLabel || op_is_branch(q->opcode) || op_is_call(q->opcode)) return false;
    if (insn_defs(p, q) & single_mask(s))
      return q->opcode == IO_Mov && kind_of(q->op2) == OK_Register && !(q->op2.kind & kQualMask) &&
             bound_register(p, q->op1) == s && bound_register(p, q->op2) == r;
  }
  return false;
}

void block_live_walk(Pass2& p, TargetInsn* start, TargetInsn* end, RegisterMask live_out) {
  RegisterMask live = live_out | single_mask(PR_Fp);
  for (TargetInsn* r = end; r; r = insn_prev(p, r)) {
    r->live = 0;
    if (is_inline_assembly(r)) live = 0xFFFFFFFEu;
    if (insn_is_real(r)) {
      if (!is_self_move(p, r)) {
        const RegisterMask uses = insn_uses(p, r);
        live = (live & ~(insn_defs(p, r) & ~uses)) | uses;
      }
      r->live = live;
    }
    if (r == start) break;
  }
}

RegisterMask register_live_after(Pass2& p, const TargetInsn* r, const TargetInsn* last, RegisterMask live_out) {
  for (const TargetInsn* n = insn_next(p, r); n && n != last; n = insn_next(p, n))
    if (insn_is_significant(n)) return insn_is_real(n) ? n->live : 0xFFFFFFFEu;
  return live_out;
}

}  // namespace yorva
