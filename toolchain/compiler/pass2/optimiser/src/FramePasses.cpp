// The passes of the target pass driver that work on register use, the stack and sizes:
// the register-usage walk that feeds the writer's save mask, the lowering of stack moves
// to pushes and pops, null moves, the late peephole sweep, the size estimate, the function
// table, the /ZA2 workaround for memory accesses before carry reads, and the frame fitted
// to the slots still reached.
#include <algorithm>
#include <vector>

#include "FunctionText.h"
#include "InstructionText.h"
#include "Pass2.h"
#include "TargetPasses.h"

namespace yorva {

namespace {

constexpr std::uint32_t kFarDataBit = 1u << 4;

std::uint16_t maxOf(std::uint16_t a, int b) { return b > a ? static_cast<std::uint16_t>(b) : a; }

void noteOperandRegisters(Pass2& p, const TargetOperand& o) {
  TargetPassState& t = p.target_passes;
  const unsigned k = kind_of(o);
  if (!k) return;
  unsigned reg = phys_of(o);
  if (!reg && o.vreg) reg = physical_register_of(p, o.vreg);
  if (reg && reg < 32 && (k == OK_Register || k == OK_RegisterBased || k == OK_Based || k == OK_FarPointer ||
                          k == OK_Indirect || k == OK_IndirectDebug)) {
    p.writer.function.used_regs |= 1u << reg;
    t.used_mask |= 1u << reg;
  }
  if ((is_symbolic(o) && o.seg == 2) || k == OK_FarPointer) t.used_mask |= kFarDataBit;
}

bool isFarOperand(const TargetOperand& o) {
  return kind_of(o) == OK_FarPointer || (is_symbolic(o) && o.seg == 2 && kind_of(o) != OK_Immediate);
}

// The memory operand of a load or store and whether it is reached with a short displacement.
bool shortFrameAccess(Pass2& p, const TargetOperand& m) {
  const unsigned k = kind_of(m);
  if (is_symbolic(m) || (k != OK_RegisterBased && k != OK_Based)) return false;
  const unsigned base = phys_of(m) ? phys_of(m) : m.vreg ? physical_register_of(p, m.vreg) : 0;
  if (base != PR_Fp && !m.frame) return false;
  int d = static_cast<std::int16_t>(m.sym) + m.value;
  if (static_cast<std::int16_t>(m.sym) >= 0 && !is_main_function(p) && m.frame) d += FrameCorrection(p);
  return d >= -32 && d < 32;
}

// The bytes below fp that a frame operand reaches: 0 for any other operand.
int frameDepth(Pass2& p, const TargetOperand& o) {
  const unsigned k = kind_of(o);
  if (is_symbolic(o) || (k != OK_RegisterBased && k != OK_Based && k != OK_Indirect && k != OK_IndirectDebug)) return 0;
  const unsigned base = phys_of(o) ? phys_of(o) : o.vreg ? physical_register_of(p, o.vreg) : 0;
  if (base != PR_Fp) return 0;
  return std::max(0, -static_cast<int>(printed_displacement(p, o)));
}

}  // namespace

void fit_frame_to_slots(Pass2& p) {
  FunctionFacts& f = p.writer.function;
  // An address made from fp may reach any variable's slot: those stay. Otherwise the frame
  // keeps what some operand still reaches and the slots of locals the debugger may show.
  std::uint16_t need = 0;
  bool fp_read = false;
  for (TargetInsn* r = insn_first(p); r; r = insn_next(p, r)) {
    if (!insn_is_real(r)) continue;
    for (const TargetOperand* o : {&r->op1, &r->op2}) {
      need = maxOf(need, frameDepth(p, *o));
      fp_read = fp_read || (kind_of(*o) == OK_Register && bound_register(p, *o) == PR_Fp);
    }
  }
  if (fp_read) need = maxOf(need, p.frame.variable_mark);
  for (std::uint16_t v = 1; v < variable_count(p); ++v) {
    const VariableEntry* e = variable_entry(p, v);
    if (e->kind == 255 && e->name && e->name[0] == 'l') need = maxOf(need, e->offset);
  }
  if (need < f.frame_size) f.frame_size = need;
}

void compute_register_usage(Pass2& p) {
  FunctionFacts& f = p.writer.function;
  TargetPassState& t = p.target_passes;
  f.used_regs = 0;
  f.calls_seen = 0;
  t.calls_many = false;
  t.max_push_depth = 0;
  t.used_mask = 0;
  int depth = 0;
  for (TargetInsn* r = insn_first(p); r; r = insn_next(p, r)) {
    if (!insn_is_real(r) || r->opcode == IO_NamedLabel) continue;
    if (r->opcode == IO_RoutineCall) {
      if (f.calls_seen) t.calls_many = true;
      f.calls_seen |= 2;
      if (r->op1.sym == 38) {
        t.used_mask |= call_clobber_mask(p, r);
        t.max_push_depth = maxOf(t.max_push_depth, depth);
        depth -= 4;
      }
    } else if (r->opcode == IO_Bl) {
      if (f.calls_seen) t.calls_many = true;
      f.calls_seen |= 1;
      t.used_mask |= call_clobber_mask(p, r);
    } else if (r->opcode == IO_Swi) {
      const bool ea = (t.used_mask >> PR_Ea) & 1u;
      t.used_mask |= call_clobber_mask(p, r);
      if (!ea) t.used_mask &= ~(1u << PR_Ea);
    }
    if (r->opcode == IO_Push) {
      depth += static_cast<int>(push_size(phys_of(r->op1)));
    } else if (r->opcode == IO_Pop) {
      t.max_push_depth = maxOf(t.max_push_depth, depth);
      depth -= static_cast<int>(push_size(phys_of(r->op1)));
    } else if (r->opcode == IO_Add && kind_of(r->op1) == OK_Register && phys_of(r->op1) == PR_Sp) {
      t.max_push_depth = maxOf(t.max_push_depth, depth);
      depth -= r->op2.value;
    }
    noteOperandRegisters(p, r->op1);
    noteOperandRegisters(p, r->op2);
  }
  t.max_push_depth = maxOf(t.max_push_depth, depth);
  if (is_interrupt_function(p) && (f.used_regs & (1u << PR_Ea))) t.used_mask |= 1u << PR_Ea;
  note_function_registers(p, f.name.c_str(), t.used_mask);
  if (t.used_mask & kCalleeKept) t.calls_many = true;
  f.far_data = (t.used_mask & kFarDataBit) ? 4 : 0;
  SetSaveMask(p, t.used_mask);
}

void lower_stack_moves(Pass2& p) {
  std::vector<unsigned> remembered;
  std::size_t deepest = 0;
  for (TargetInsn* r = insn_last(p); r && r != insn_head(p); r = insn_prev(p, r)) {
    if (r->opcode != IO_Movstk || !(r->flags & kEmitBit)) continue;
    if (kind_of(r->op1) == OK_Register) {
      r->opcode = IO_Pop;
      r->op2 = TargetOperand{};
      remembered.push_back(phys_of(r->op1));
      deepest = std::max(deepest, remembered.size());
      continue;
    }
    const unsigned source = phys_of(r->op2);
    auto at = std::find(remembered.begin(), remembered.end(), source);
    if (at == remembered.end()) {
      insn_kill(r);
      continue;
    }
    r->opcode = IO_Push;
    r->op1 = r->op2;
    r->op2 = TargetOperand{};
    remembered.erase(at);
  }
  FunctionFacts& f = p.writer.function;
  f.extra_stack = static_cast<std::uint16_t>(f.extra_stack + deepest * 2);
}

namespace {

bool isDsr(Pass2& p, const TargetOperand& o) {
  return kind_of(o) == OK_Dsr || (kind_of(o) == OK_Register && bound_register(p, o) == PR_Dsr);
}

bool throughDsr(Pass2& p, const TargetOperand& o) {
  return kind_of(o) == OK_FarPointer && (!o.seg_vreg || physical_register_of(p, o.seg_vreg) == PR_Dsr);
}

// The register that a store into DSR takes its value from; none for other records.
const TargetOperand* storedIntoDsr(Pass2& p, const TargetInsn* r) {
  if (r->opcode != IO_St) return nullptr;
  if (isDsr(p, r->op1) && kind_of(r->op2) == OK_Register) return &r->op2;
  if (isDsr(p, r->op2) && kind_of(r->op1) == OK_Register) return &r->op1;
  return nullptr;
}

bool readsDsr(Pass2& p, const TargetInsn* r) {
  return throughDsr(p, r->op1) || throughDsr(p, r->op2) || isDsr(p, r->op1) || isDsr(p, r->op2);
}

bool changesDsr(const TargetInsn* r) {
  return r->opcode == IO_NamedLabel || op_is_call(r->opcode) || r->opcode == IO_Swi || r->opcode == IO_RoutineCall;
}

// Whether an access through DSR relies on a store made before a label or a call, which
// another path may reach without it.
bool dsrLiveAcrossJoins(Pass2& p) {
  bool loaded = false;
  for (TargetInsn* r = insn_first(p); r; r = insn_next(p, r)) {
    if (!insn_is_real(r)) continue;
    if (storedIntoDsr(p, r)) loaded = true;
    else if (readsDsr(p, r) && !loaded) return true;
    else if (changesDsr(r)) loaded = false;
  }
  return false;
}

// The loads and stores through DSR that a store into DSR serves take the stored register
// as their segment prefix instead, and the store goes. When anything it serves reads DSR
// otherwise, or after the register has changed, the store stays, and so does every prefix.
void useStoredSegmentRegister(Pass2& p, TargetInsn* store, const TargetOperand& source) {
  const unsigned reg = bound_register(p, source);
  // The register as bound here: a virtual one is bound afresh in every block.
  const std::uint16_t prefix = fixed_register(p, reg);
  std::vector<TargetOperand*> served;
  bool changed = false;
  for (TargetInsn* r = insn_next_real(p, store); r && !changesDsr(r) && !storedIntoDsr(p, r); r = insn_next_real(p, r)) {
    if (readsDsr(p, r)) {
      if (changed || (r->opcode != IO_L && r->opcode != IO_St) || isDsr(p, r->op1) || isDsr(p, r->op2)) return;
      for (TargetOperand* o : {&r->op1, &r->op2})
        if (throughDsr(p, *o)) served.push_back(o);
    }
    if (insn_writes_register(p, r, reg)) changed = true;
  }
  if (served.empty()) return;
  for (TargetOperand* o : served) o->seg_vreg = prefix;
  insn_kill(store);
}

}  // namespace

void drop_null_moves(Pass2& p) {
  const bool keepDsrStores = dsrLiveAcrossJoins(p);
  for (TargetInsn* r = insn_first(p); r; r = insn_next(p, r)) {
    if (!insn_is_real(r)) continue;
    if (const TargetOperand* source = storedIntoDsr(p, r)) {
      if (!keepDsrStores) useStoredSegmentRegister(p, r, *source);
      continue;
    }
    if (r->opcode != IO_Mov) continue;
    if (kind_of(r->op1) != OK_Register || kind_of(r->op2) != OK_Register || phys_of(r->op1) != phys_of(r->op2)) continue;
    r->flags &= ~kEmitBit;
    if (flags_needed_later(p, r, kFlagZ | kFlagS)) r->flags |= kEmitBit;
  }
}

namespace {

// A reload of qr0 from the memory it was just stored to.
void dropReloads(Pass2& p) {
  for (TargetInsn* r = insn_first(p); r; r = insn_next(p, r)) {
    if (!insn_is_real(r) || r->opcode != IO_St || kind_of(r->op2) != OK_Register || phys_of(r->op2) != PR_Qr0) continue;
    TargetInsn* n = insn_next_real(p, r);
    if (n && n->opcode == IO_L && kind_of(n->op1) == OK_Register && phys_of(n->op1) == PR_Qr0 && operands_equal(n->op2, r->op1) &&
        !(r->op1.kind & kQualMask))
      n->flags &= ~kEmitBit;
  }
}

}  // namespace

// The reload of what was just stored goes before the other rules of the sweep run.
void late_peephole(Pass2& p) {
  dropReloads(p);
  late_peephole_rules(p);
}

std::uint16_t estimated_size(Pass2& p, const TargetInsn* r) {
  unsigned size = 2;
  switch (r->opcode) {
    case IO_Label: case IO_NamedLabel: case IO_Movstk: case IO_Movreg: return 0;
    case IO_Stasm: return sub_of(r->op1) == 3 ? 4 : 0;
    case IO_RoutineCall: return 4;
    case IO_Bl: case IO_B: size = kind_of(r->op1) == OK_Register ? 2 : 4; break;
    case IO_Tb: case IO_Rb: case IO_Sb: size = kind_of(r->op1) == OK_Register ? 2 : 4; break;
    case IO_Lea: size = kind_of(r->op1) == OK_Based && !r->op1.value && !r->op1.sym ? 2 : 4; break;
    case IO_L: size = shortFrameAccess(p, r->op2) ? 2 : 4; break;
    case IO_St: size = shortFrameAccess(p, r->op1) ? 2 : 4; break;
    default: break;
  }
  // A far or segment-prefixed operand takes a prefix word of its own.
  if (isFarOperand(r->op1) || isFarOperand(r->op2)) size += 2;
  return static_cast<std::uint16_t>(size);
}

void estimate_sizes(Pass2& p) {
  for (TargetInsn* r = insn_first(p); r; r = insn_next(p, r)) {
    if (!insn_is_significant(r)) continue;
    r->size = static_cast<std::uint8_t>(estimated_size(p, r));
    p.writer.function.code_offset = static_cast<std::uint16_t>(p.writer.function.code_offset + r->size);
  }
}

void record_function_size(Pass2& p, std::uint16_t size, bool continuation) {
  TargetPassState& t = p.target_passes;
  if (continuation && !t.functions.empty()) t.functions.back().size = static_cast<std::uint16_t>(t.functions.back().size + size);
  else t.functions.push_back({p.writer.function.name.substr(p.writer.function.name.empty() ? 0 : 1), size, t.segment_number});
  p.writer.function.code_offset = 0;
}

namespace {

bool readsCarry(unsigned op) {
  return op == IO_Addc || op == IO_Rc || op == IO_InterruptControl || op == IO_Sc || op == IO_Subc || op == IO_Cmpc ||
         op == IO_Cplc || op == IO_Daa || op == IO_Das;
}

bool accessesMemory(const TargetInsn* a) {
  switch (a->opcode) {
    case IO_Dec: case IO_Inc: case IO_St: case IO_L: case IO_Push: case IO_Pop: return true;
    case IO_Rb: case IO_Sb: return kind_of(a->op1) != OK_Register;
    default: return false;
  }
}

unsigned accessClass(Pass2& p, const TargetInsn* a) {
  if (a->opcode == IO_Push || a->opcode == IO_Pop) return 1;
  const TargetOperand& m = a->opcode == IO_L ? a->op2 : a->op1;
  const unsigned k = operand_kind(m);
  if (k == OK_Direct || k == OK_Direct2 || k == OK_FarDirect || k == OK_NearDirect || is_symbolic(m)) {
    if (m.seg == 2) return 3;
    if (is_symbolic(m)) return ((m.kind >> kQualBShift) & 3) == 1 ? 2 : 1;
    return (static_cast<std::uint32_t>(m.value) & 0xFFFF) > 32767 ? 1 : 2;
  }
  const unsigned base = phys_of(m) ? phys_of(m) : m.vreg ? physical_register_of(p, m.vreg) : 0;
  if (k == OK_RegisterBased && base == PR_Fp) return 1;
  if (base != PR_Ea) return 4;
  return (m.reg >> 7) & 7;
}

}  // namespace

void insert_safea2(Pass2& p) {
  for (TargetInsn* a = insn_first(p); a; a = insn_next(p, a)) {
    if (!insn_is_significant(a) || a->opcode == IO_NamedLabel) continue;
    TargetInsn* b = insn_next_non_named(p, a);
    if (!b || !readsCarry(b->opcode) || !accessesMemory(a)) continue;
    const unsigned cls = accessClass(p, a);
    const std::uint16_t n = insn_new(p);
    TargetInsn* x = insn_at(p, n);
    if (cls == 2 || cls == 3 || cls == 4) {
      x->opcode = cls == 4 ? IO_Nop : IO_InsertedNop;
      x->size = 2;
    } else {
      x->opcode = IO_Stasm;
      x->op1.kind = OK_Direct2 | (3u << kSubShift);
      x->op1.text = "\tsafea2";
    }
    insn_insert_after(p, a, n);
    a = b;
  }
}

}  // namespace yorva
