/*
 * Turns operand descriptors into records at the end of the target list. emit_instruction works on
 * copies: it splits bit operands, settles the memory kinds, which may first append a store of a
 * segment to DSR, and then appends the instruction itself. The register last stored to DSR is
 * remembered in the emission state so that repeated far accesses through it share one store. Every
 * append checks whether its record makes that knowledge stale.
 */
#include "Emission.h"

#include <cstring>

#include "Pass2.h"
#include "RegisterAssignment.h"

namespace yorva {

namespace {

// Rewrites the descriptor in place and may append an instruction, so it has to run before the
// access is appended. Symbolic operands outside the near model clear the cache, which makes the
// next far access through a register store its segment again.
void normalise_operand(Pass2& p, OperandDescriptor& d) {
  EmissionState& s = p.emission;
  const unsigned kind = kind_of(d);
  if (kind == OK_Direct && is_symbolic(d)) {
    set_kind(d, d.model == 1 ? OK_NearDirect : OK_FarDirect);
    if (d.model != 1) s.dsr_cache = 0;
    return;
  }
  if (kind == OK_RegisterBased && is_symbolic(d) && d.disp2 && d.model == 2) {
    s.dsr_cache = 0;
    return;
  }
  const bool far_based = (kind == OK_RegisterBased && d.ptr_class == 3 && !is_symbolic(d)) || (kind == OK_Based && d.ptr_class == 3);
  if (far_based) {
    // The segment half of a far pointer has the register number after the offset half.
    const auto segment = static_cast<std::uint16_t>(d.reg + 1);
    if (s.dsr_cache != segment) {
      OperandDescriptor byte = make_operand(p, OK_Register);
      byte.reg = segment;
      byte.size = 1;
      set_flag(byte.flags2, kWordPartBit, true);
      append_target_instruction(p, IO_St, p.descriptors.dsr, byte);
      // Set only after the append, which runs forgetStaleSegment on the store and may clear the
      // cache because DSR is written.
      s.dsr_cache = segment;
    }
    // The access names DSR, which now holds the segment.
    d.seg_reg = p.descriptors.dsr.reg;
    set_kind(d, OK_FarPointer);
    return;
  }
  if (kind == OK_FarPointer) d.seg_reg = p.descriptors.dsr.reg;
}

// A bit operand of tb, rb and sb becomes its byte operand and the bit number.
void splitBitOperand(Pass2& p, OperandDescriptor& a, OperandDescriptor& imm) {
  // The second operand is replaced even when the first is no bit operand, so whatever the caller
  // passed there is lost.
  imm = p.descriptors.templates[OK_Immediate];
  if (kind_of(a) != OK_Bit) return;
  imm.value = static_cast<std::int32_t>((a.flags & kBitnoMask) >> kBitnoShift);
  set_kind(a, sub_of(a));
  a.flags &= ~(kSubMask | kBitnoMask);
}

// DSR stays known only while nothing can have changed it or the register it came from:
// a label can be reached from elsewhere, a callee may change it, and an instruction may
// write either of the two.
void forgetStaleSegment(Pass2& p, const TargetInsn* r) {
  std::uint16_t& cache = p.emission.dsr_cache;
  if (!cache) return;
  if (r->opcode == IO_NamedLabel || r->opcode == IO_Bl || r->opcode == IO_Swi || r->opcode == IO_RoutineCall) {
    cache = 0;
    return;
  }
  for (int i = 0; i < 2; ++i) {
    const TargetOperand& o = i ? r->op2 : r->op1;
    if (op_writes(r, i) && kind_of(o) == OK_Register && (o.vreg == cache || o.vreg == p.descriptors.dsr.reg)) cache = 0;
  }
}

}  // namespace

void start_emission(Pass2& p) { p.emission = EmissionState{}; }

void emit_instruction(Pass2& p, unsigned opcode, const OperandDescriptor& a_in, const OperandDescriptor& b_in) {
  OperandDescriptor a = a_in, b = b_in;
  if (opcode == IO_Tb || opcode == IO_Rb || opcode == IO_Sb) splitBitOperand(p, a, b);
  // The source first: a far access keeps its DSR prefix, as an unprefixed one reads
  // segment 0.
  normalise_operand(p, b);
  normalise_operand(p, a);
  append_target_instruction(p, opcode, a, b);
}

void fill_target_operand(Pass2& p, TargetOperand& slot, const OperandDescriptor& d) {
  constexpr std::uint32_t kCopied = kKindMask | kSubMask | kSymbolicBit | kBitnoMask | kBytePartBit;
  slot.kind = d.flags & kCopied;
  if (d.reg && d.reg < p.registers.variable_register_limit) slot.kind |= kIsVarBit;
  slot.reg = d.flags2 & (kRegMask | kRegCountMask | kWordPartBit);
  slot.part = d.part;
  slot.size = d.size;
  slot.vreg = d.reg;
  slot.seg_vreg = d.seg_reg;
  slot.sym = d.disp2;
  slot.value = d.value;
  slot.frame = d.frame_rel;
  slot.stack_argument = d.stack_argument;
  slot.attr8 = d.emit_byte;
  slot.seg = d.model;
  slot.var = d.var_number;
  if (d.variable) slot.tclass = d.variable->flags & kClassMask;
  slot.name = d.name_ref;
  // The slot keeps the address of the variable's name field, not the text, so the variable must
  // stay in place while the record is in use. The return value and the dummy variable get no name
  // this way.
  if (!slot.name && d.variable && d.variable->name && std::strcmp(d.variable->name, "@ret") != 0 &&
      d.variable != &p.descriptors.dummy_variable)
    slot.name = &d.variable->name;
  if (kind_of(d) != OK_Immediate) slot.kind |= d.flags & kQualMask;
}

std::uint16_t append_target_instruction(Pass2& p, unsigned opcode, const OperandDescriptor& a, const OperandDescriptor& b) {
  const std::uint16_t n = insn_new(p);
  TargetInsn* r = insn_at(p, n);
  r->opcode = static_cast<std::uint8_t>(opcode);
  if (kind_of(a) != OK_None) fill_target_operand(p, r->op1, a);
  if (kind_of(b) != OK_None) fill_target_operand(p, r->op2, b);
  insn_append(p, n);
  forgetStaleSegment(p, r);
  return n;
}

// An immediate is judged as a signed 16-bit value, so 65535 counts as -1 and needs one
// instruction. A symbolic one is always split, its value being unknown here. Adding 0x1234 gives
// an add on the low part, then an addc of 0x12 on the high part; that order matters because the
// second uses the first's carry. Other operand kinds emit nothing.
void add_immediate(Pass2& p, unsigned opcode, OperandDescriptor& d, OperandDescriptor& imm) {
  const unsigned carry_opcode = opcode == IO_Add ? unsigned{IO_Addc} : opcode;
  const bool symbolic = is_symbolic(imm);
  if (!symbolic && kind_of(imm) != OK_Immediate) return;
  if (!symbolic && fits_signed7(static_cast<std::int16_t>(imm.value))) return emit_instruction(p, opcode, d, imm);
  const std::int32_t value = imm.value;
  const std::uint32_t sub = imm.flags & kSubMask;
  d.part = PI_LowWord;
  if (symbolic) set_sub(imm, 1);
  emit_instruction(p, opcode, d, imm);
  d.part = PI_HighWord;
  if (symbolic) set_sub(imm, 2);
  else imm.value = value >> 8;
  emit_instruction(p, carry_opcode, d, imm);
  // Both descriptors are the caller's own. The immediate gets its value and sub-kind back, while d
  // is left at PI_Whole whatever part it had before.
  d.part = PI_Whole;
  imm.value = value;
  imm.flags = (imm.flags & ~kSubMask) | sub;
}

}  // namespace yorva
