#include "RegisterContents.h"

#include <array>

#include "Pass2.h"
#include "TargetInsns.h"
#include "VariableRegisters.h"

namespace yorva {

namespace {

constexpr std::uint32_t kValueBits = kKindMask | kSubMask | kSymbolicBit | kBitnoMask | kBytePartBit;
constexpr std::uint8_t kZeroSign = kFlagZ | kFlagS;
constexpr std::uint16_t kIndirectCall = 38;
constexpr unsigned kUnknownWidth = 8;

unsigned widthOf(unsigned reg) {
  if (reg == PR_Qr0) return 8;
  const std::uint16_t bytes = register_bytes(reg);
  return bytes ? static_cast<unsigned>(__builtin_popcount(bytes)) : 2;
}

bool isMemory(const TargetOperand& o) {
  const unsigned k = operand_kind(o);
  return k == OK_Direct || k == OK_RegisterBased || k == OK_Based || k == OK_Indirect || k == OK_IndirectDebug ||
         k == OK_FarDirect || k == OK_NearDirect || k == OK_FarPointer || k == OK_Direct2;
}
bool isDirect(const TargetOperand& o) {
  const unsigned k = operand_kind(o);
  return k == OK_Direct || k == OK_FarDirect || k == OK_NearDirect || k == OK_Direct2;
}
bool onFrame(const TargetOperand& o) {
  return !isDirect(o) && operand_kind(o) != OK_FarPointer && phys_of(o) == PR_Fp && !is_symbolic(o);
}

struct Content {
  bool valid = false;
  TargetOperand value{};
  std::uint8_t loader = 0;
};

struct Tracker {
  Pass2& p;
  std::array<Content, 32> regs{};
  TargetInsn* previous = nullptr;  // the last record that survived, in the same straight line

  bool sameValue(const TargetOperand& a, const TargetOperand& b) const {
    if ((a.kind & kValueBits) != (b.kind & kValueBits) || phys_of(a) != phys_of(b) || a.sym != b.sym || a.value != b.value)
      return false;
    if (a.seg != b.seg || a.frame != b.frame || a.stack_argument != b.stack_argument) return false;
    if (operand_kind(a) == OK_FarPointer && segmentOf(a) != segmentOf(b)) return false;
    const bool named = a.name || b.name;
    return !named || (a.name && b.name && names_equal(*a.name, *b.name));
  }
  unsigned segmentOf(const TargetOperand& o) const { return o.seg_vreg ? physical_register_of(p, o.seg_vreg) : 0; }

  // The registers a content reads: its own, or the base of its memory.
  RegisterMask readsOf(const TargetOperand& o) const {
    RegisterMask m = 0;
    const unsigned k = operand_kind(o);
    if (k == OK_Register || isMemory(o)) m |= overlap_mask(phys_of(o));
    if (k == OK_FarPointer && segmentOf(o)) m |= overlap_mask(segmentOf(o));
    return m;
  }

  void invalidate(unsigned reg) {
    if (reg == PR_None || reg >= 32) {
      if (reg == PR_Qr0) {
        invalidate(PR_Xr0);
        invalidate(PR_Xr4);
      }
      return;
    }
    const RegisterMask hit = overlap_mask(reg) | single_mask(reg);
    for (unsigned r = 0; r < 32; ++r) {
      Content& c = regs[r];
      if (!c.valid) continue;
      if ((hit & single_mask(r)) || (readsOf(c.value) & hit)) c.valid = false;
    }
  }
  void invalidateAll() {
    for (Content& c : regs) c.valid = false;
  }
  template <class Pred>
  void forget(Pred pred) {
    for (Content& c : regs)
      if (c.valid && pred(c.value)) c.valid = false;
  }
  void forgetMemory() {
    forget([](const TargetOperand& o) { return isMemory(o); });
  }

  // A store to `m` of `width` bytes: every memory content it may overlap is forgotten.
  void forgetOverlapping(const TargetOperand& m, unsigned width) {
    if (!isDirect(m) && !onFrame(m)) return forgetMemory();  // through a pointer: anything
    for (unsigned r = 0; r < 32; ++r) {
      Content& c = regs[r];
      if (!c.valid || !isMemory(c.value)) continue;
      const TargetOperand& o = c.value;
      const unsigned w = widthOf(r);
      bool apart = false;
      if (isDirect(m) && isDirect(o) && is_symbolic(m) && is_symbolic(o) && m.name && o.name && !names_equal(*m.name, *o.name))
        apart = true;
      else if ((isDirect(m) && onFrame(o)) || (onFrame(m) && isDirect(o)))
        apart = true;
      else if (is_symbolic(m) == is_symbolic(o) && (isDirect(m) ? isDirect(o) : onFrame(o)) && m.frame == o.frame &&
               (!is_symbolic(m) || names_equal(*m.name, *o.name))) {
        const std::int32_t a = m.value + static_cast<std::int16_t>(m.sym), b = o.value + static_cast<std::int16_t>(o.sym);
        apart = a + static_cast<std::int32_t>(width) <= b || b + static_cast<std::int32_t>(w) <= a;
      }
      if (!apart) c.valid = false;
    }
  }

  bool qualified(const TargetInsn* r) const { return ((r->op1.kind | r->op2.kind) & (3u << kQualAShift)) != 0; }
  bool isRegister(const TargetOperand& o) const { return kind_of(o) == OK_Register && phys_of(o) && phys_of(o) < 32; }

  // What every record does to the knowledge, whatever its class.
  void writes(const TargetInsn* r) {
    const OpcodeInfo& info = opcode_info(r->opcode);
    for (int i = 0; i < 2; ++i) {
      const TargetOperand& o = i ? r->op2 : r->op1;
      OperandUse use = i ? info.use2 : info.use1;
      if (r->opcode == IO_Extbw && i == 0) use = OU_ReadWritten;
      if (!(use & OU_Written)) continue;
      if (kind_of(o) == OK_Register) invalidate(phys_of(o));
      else if (isMemory(o)) forgetOverlapping(o, r->opcode == IO_St ? widthOf(phys_of(r->op2)) : kUnknownWidth);
    }
    for (const TargetOperand* o : {&r->op1, &r->op2})
      if (kind_of(*o) == OK_Based && phys_of(*o) == PR_Ea && o->value == 1) invalidate(PR_Ea);  // [ea+]
  }

  void byClass(const TargetInsn* r) {
    switch (opcode_info(r->opcode).cls) {
      case CL_Divide:
        invalidate(phys_of(r->op1));
        invalidate(phys_of(r->op2));
        break;
      case CL_Pop:
      case CL_Push:
        forget([](const TargetOperand& o) { return phys_of(o) == PR_Sp; });
        break;
      case CL_Branch:
        if (!op_is_conditional(r->opcode)) invalidateAll();
        break;
      case CL_NamedLabel:
        invalidateAll();
        break;
      case CL_Call:
        for (unsigned reg = 1; reg < 32; ++reg)
          if (call_clobber_mask(p, r) & single_mask(reg)) invalidate(reg);
        forgetMemory();
        break;
      case CL_RoutineCall:
        for (unsigned reg = 1; reg < 32; ++reg)
          if (kCallClobbered & single_mask(reg)) invalidate(reg);
        if (r->op1.sym == kIndirectCall) forgetMemory();
        forget([](const TargetOperand& o) { return phys_of(o) == PR_Sp || operand_kind(o) == OK_Unprinted8; });
        break;
      case CL_Stasm:
        if (sub_of(r->op1) == 3) invalidateAll();  // the assembly may change any register or memory
        else forget([](const TargetOperand& o) { return is_symbolic(o); });
        break;
      default:
        break;
    }
  }

  bool compatible(const TargetInsn* r, const Content& c) const {
    return (r->opcode != IO_L && r->opcode != IO_Mov) || c.loader == r->opcode;
  }

  // A store of a register back to where it was loaded from.
  bool storeIsRedundant(TargetInsn* r) {
    const TargetOperand &d = r->op1, &s = r->op2;
    if (!isRegister(s) || qualified(r)) return false;
    const Content& c = regs[phys_of(s)];
    return c.valid && sameValue(c.value, d) && !flags_needed_later(p, r, kZeroSign);
  }

  // A load or move into a register that already holds the value.
  bool loadIsRedundant(TargetInsn* r) {
    const TargetOperand &d = r->op1, &s = r->op2;
    if (!isRegister(d) || phys_of(d) == PR_Dsr || qualified(r) || sameValue(d, s)) return false;
    const Content& c = regs[phys_of(d)];
    if (!c.valid || !sameValue(c.value, s) || !compatible(r, c) || !previous) return false;
    if (phys_of(d) == PR_Ea) return false;
    if (s.seg == 2 || operand_kind(s) == OK_FarDirect || operand_kind(s) == OK_FarPointer) return false;
    const bool indirect = isMemory(s) && !isDirect(s);
    if (indirect && !onFrame(s)) return false;  // memory behind a pointer is read each time
    return !flags_needed_later(p, r, kZeroSign);
  }

  void record(const TargetInsn* r) {
    const TargetOperand &d = r->op1, &s = r->op2;
    if (!isRegister(d) || phys_of(d) == PR_Ea || phys_of(d) == PR_Dsr || r->opcode == IO_Lea) return;
    if (sameValue(d, s) || (readsOf(s) & (overlap_mask(phys_of(d)) | single_mask(phys_of(d))))) return;
    if (kind_of(s) == OK_Based && phys_of(s) == PR_Ea && s.value == 1) return;
    if (operand_kind(s) == OK_Stacked || operand_kind(s) == OK_None) return;
    // psw and sp change without being named.
    if (readsOf(s) & (single_mask(PR_Psw) | single_mask(PR_Sp))) return;
    regs[phys_of(d)] = {true, s, r->opcode};
    if (r->opcode == IO_Mov && kind_of(s) == OK_Immediate && !is_symbolic(s) && !sub_of(s)) recordHalves(d, s);
  }

  // The byte halves of a word immediate, and a word built from a byte immediate over a zero.
  void recordHalves(const TargetOperand& d, const TargetOperand& s) {
    const unsigned reg = phys_of(d);
    auto immediate = [&](std::int32_t v) {
      TargetOperand o = s;
      o.value = v;
      return o;
    };
    if (p.target_passes.opt_phase == 3 && is_word_register(reg) && reg != PR_Bp) {
      regs[low_part_of(reg)] = {true, immediate(s.value & 0xFF), IO_Mov};
      regs[high_part_of(reg)] = {true, immediate((s.value >> 8) & 0xFF), IO_Mov};
    }
    if (reg >= PR_R15 && reg <= PR_R0 && s.value >= 0 && s.value < 256) {
      const PhysicalRegister word = low_part_of(reg);
      if (!word || low_part_of(word) != reg) return;
      const Content& high = regs[high_part_of(word)];
      if (high.valid && high.loader == IO_Mov && kind_of(high.value) == OK_Immediate && high.value.value == 0 && !sub_of(high.value))
        regs[word] = {true, immediate(s.value), IO_Mov};
    }
  }

  // The move that undoes the one before it.
  bool undoesPrevious(const TargetInsn* r) const {
    const TargetInsn* q = previous;
    if (!q || opcode_info(q->opcode).cls != CL_Move || q->opcode != r->opcode || qualified(q) || qualified(r)) return false;
    if (kind_of(q->op2) != OK_Register || !isRegister(r->op1) || phys_of(r->op1) != phys_of(q->op2)) return false;
    return sameValue(r->op2, q->op1);
  }

  void kill(TargetInsn* r) { insn_kill(r); }

  void walk() {
    for (TargetInsn* r = insn_first(p); r; r = insn_next(p, r)) {
      if (!insn_is_significant(r) && r->opcode != IO_NamedLabel) continue;
      const OpcodeInfo& info = opcode_info(r->opcode);
      if (info.cls == CL_Move && r->opcode != IO_Lea) {
        if ((r->opcode == IO_St && storeIsRedundant(r)) || (r->opcode != IO_St && loadIsRedundant(r)) || undoesPrevious(r)) {
          kill(r);
          continue;
        }
      }
      writes(r);
      byClass(r);
      if (info.cls == CL_Move && r->opcode != IO_St) record(r);
      const bool straight = info.cls != CL_NamedLabel && !(info.cls == CL_Branch && !op_is_conditional(r->opcode));
      previous = straight ? r : nullptr;
      if (info.cls == CL_Branch) previous = nullptr;
    }
    invalidateAll();
  }
};

}  // namespace

void track_register_contents(Pass2& p) {
  Tracker t{p};
  t.walk();
}

}  // namespace yorva
