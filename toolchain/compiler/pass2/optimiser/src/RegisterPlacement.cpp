#include "RegisterPlacement.h"

#include <map>
#include <string>
#include <vector>

#include "DebugDirectives.h"
#include "FunctionText.h"
#include "OperandTrees.h"
#include "Pass2.h"
#include "RegisterUse.h"
#include "TargetInsns.h"
#include "VariableRegisters.h"

namespace yorva {

namespace {

// The registers renamed in a leaf: an argument copy's register and its scratch twin.
constexpr std::pair<PhysicalRegister, PhysicalRegister> kLeafRenames[] = {
    {PR_Er8, PR_Er2}, {PR_R8, PR_R2}, {PR_R9, PR_R3}};

PhysicalRegister renamed(unsigned reg) {
  for (const auto& [from, to] : kLeafRenames)
    if (reg == from) return to;
  return PR_None;
}

void setRegister(Pass2& p, TargetOperand& o, unsigned reg) {
  o.reg = (o.reg & ~kRegMask) | reg;
  o.vreg = fixed_register(p, reg);
}

bool namesRegister(const TargetOperand& o) {
  const unsigned k = kind_of(o);
  return k == OK_Register || k == OK_RegisterBased || k == OK_Based || k == OK_Indirect || k == OK_IndirectDebug ||
         k == OK_FarPointer;
}

bool callsAnything(const TargetInsn* r) {
  if (r->opcode == IO_Bl || r->opcode == IO_Swi) return true;
  if (r->opcode == IO_RoutineCall && r->op1.sym == 38) return true;  // through a pointer: any callee
  return r->opcode == IO_Stasm && sub_of(r->op1) == 3;
}

// A live mask read by later passes follows the renaming.
RegisterMask renamedLive(RegisterMask live) {
  RegisterMask out = live;
  for (const auto& [from, to] : kLeafRenames)
    if (live & single_mask(from)) out = (out & ~single_mask(from)) | single_mask(to) | overlap_mask(to);
  return out;
}

// The bytes a return hands back: its result's, by the result's size.
std::uint16_t resultBytes(Pass2& p) {
  switch (p.reader.return_value_size) {
    case 0: return 0;
    case 1: return register_bytes(PR_R0);
    case 2: return register_bytes(PR_Er0);
    case 3: return register_bytes(PR_Er0) | register_bytes(PR_R2);
    case 4: return register_bytes(PR_Xr0);
    default: return register_bytes(PR_Xr0);
  }
}

// ----- Slot promotion.

bool onFrame(const TargetOperand& o) {
  const unsigned k = operand_kind(o);
  return (k == OK_RegisterBased || k == OK_Based || k == OK_Indirect || k == OK_IndirectDebug) && phys_of(o) == PR_Fp &&
         !is_symbolic(o);
}
std::int32_t displacement(const TargetOperand& o) { return o.value + static_cast<std::int16_t>(o.sym); }

unsigned widthOf(unsigned reg) {
  if (is_word_register(reg)) return 2;
  if (reg >= PR_R15 && reg <= PR_R0) return 1;
  return 0;
}

struct SlotAccess {
  TargetInsn* r;
  TargetOperand* slot;   // the frame operand
  TargetOperand* other;  // the register on the other side, none when it is no plain access
  std::int32_t at;
  unsigned width;        // bytes the access reaches
};

struct Promotion {
  explicit Promotion(Pass2& pass) : p(pass) {}
  Pass2& p;
  std::vector<SlotAccess> accesses;
  std::map<std::uint16_t, std::vector<std::size_t>> byVariable;
  std::uint16_t used = 0;  // bytes r0-r15
  bool frameEscapes = false;

  void collect() {
    for (TargetInsn* r = insn_first(p); r; r = insn_next(p, r)) {
      if (!insn_is_real(r)) continue;
      for (int i = 0; i < 2; ++i) {
        TargetOperand& o = i ? r->op2 : r->op1;
        TargetOperand& other = i ? r->op1 : r->op2;
        if (kind_of(o) == OK_Register && phys_of(o) == PR_Fp && op_reads(r, i)) frameEscapes = true;
        if (!onFrame(o)) continue;
        const bool plainSide = (r->opcode == IO_L && i == 1) || (r->opcode == IO_St && i == 0);
        const unsigned w = kind_of(other) == OK_Register ? widthOf(phys_of(other)) : 0;
        const bool plain = plainSide && w && operand_kind(o) == OK_RegisterBased && !((r->op1.kind | r->op2.kind) & kQualMask);
        accesses.push_back({r, &o, plain ? &other : nullptr, displacement(o), plain ? w : 8u});
        if (o.var) byVariable[o.var].push_back(accesses.size() - 1);
      }
    }
  }

  // The register the variable may take: a scratch register of its width that no
  // instruction touches (it needs no saving, and the exits already became returns).
  PhysicalRegister freeRegister(unsigned width) const {
    static constexpr PhysicalRegister kWords[] = {PR_Er0, PR_Er2};
    static constexpr PhysicalRegister kBytes[] = {PR_R0, PR_R1, PR_R2, PR_R3};
    if (width == 2) {
      for (PhysicalRegister r : kWords)
        if (!(used & register_bytes(r))) return r;
    } else if (width == 1) {
      for (PhysicalRegister r : kBytes)
        if (!(used & register_bytes(r))) return r;
    }
    return PR_None;
  }

  // The slot's first byte and size when only plain accesses of its own, all of its width
  // or (for a word) of its two bytes, reach it; false otherwise.
  bool promotable(std::uint16_t var, const std::vector<std::size_t>& own, std::int32_t& base, unsigned& size) {
    const VariableEntry* e = variable_entry(p, var);
    if (!e->name || e->name[0] != 'l' || e->address_taken || e->external) return false;
    if (e->size_class != 1 && e->size_class != 2) return false;
    size = e->size_class;
    base = accesses[own.front()].at;
    for (std::size_t i : own) base = std::min(base, accesses[i].at);
    const std::uint16_t frame = accesses[own.front()].slot->frame;
    for (std::size_t i : own) {
      const SlotAccess& a = accesses[i];
      if (!a.other || a.slot->frame != frame) return false;
      const bool whole = a.width == size && a.at == base;
      const bool half = size == 2 && a.width == 1 && (a.at == base || a.at == base + 1);
      if (!whole && !half) return false;
      // A store becomes a move, which sets the flags a store leaves alone.
      if (a.r->opcode == IO_St && flags_needed_later(p, a.r, kFlagZ | kFlagS)) return false;
    }
    // No other access may reach its bytes.
    for (const SlotAccess& a : accesses) {
      if (a.slot->var == var || a.slot->frame != frame) continue;
      if (a.at < base + static_cast<std::int32_t>(size) && base < a.at + static_cast<std::int32_t>(a.width)) return false;
    }
    return true;
  }

  void rewrite(const std::vector<std::size_t>& own, std::uint16_t var, std::int32_t base, PhysicalRegister reg) {
    for (std::size_t i : own) {
      const SlotAccess& a = accesses[i];
      const PhysicalRegister part =
          widthOf(reg) == a.width ? reg : static_cast<PhysicalRegister>(er_byte(reg, a.at == base ? 0 : 1));
      TargetOperand o = register_operand(p, part);
      o.kind |= kIsVarBit;
      o.var2 = var;
      if (a.r->opcode == IO_St) {
        o.var = var;
        a.r->op1 = o;
      } else {
        a.r->op2 = o;
      }
      a.r->opcode = IO_Mov;
    }
    VariableEntry* e = variable_entry(p, var);
    e->kind = 4;  // the debug directives name the register
    e->offset = 0;
    e->home = fixed_register(p, reg);
  }

  void run() {
    if (is_interrupt_function(p)) return;
    used = used_register_bytes(p);
    collect();
    // An address formed from fp that no address-taken variable explains may reach any slot.
    bool marked = false;
    for (std::uint16_t v = 1; v < variable_count(p); ++v) marked |= variable_entry(p, v)->address_taken != 0;
    if (frameEscapes && !marked) return;
    for (const auto& [var, own] : byVariable) {
      std::int32_t base = 0;
      unsigned size = 0;
      if (!promotable(var, own, base, size)) continue;
      const PhysicalRegister reg = freeRegister(size);
      if (!reg) continue;
      rewrite(own, var, base, reg);
      used |= register_bytes(reg);
    }
  }
};

}  // namespace

std::uint16_t used_register_bytes(Pass2& p) {
  std::uint16_t used = 0;
  for (TargetInsn* r = insn_first(p); r; r = insn_next(p, r)) {
    if (is_inline_assembly(r)) return 0xFFFF;
    if (!insn_is_real(r)) continue;
    if (r->opcode == IO_Rt || r->opcode == IO_Rti) {
      used |= resultBytes(p);
      continue;
    }
    const InsnRegisterEffect e = insn_register_effect(p, r);
    used |= e.reads | e.writes;
  }
  return used;
}

void rename_argument_copies_if_leaf(Pass2& p) {
  if (is_interrupt_function(p)) return;
  for (TargetInsn* r = insn_first(p); r; r = insn_next(p, r))
    if (callsAnything(r)) return;
  const std::uint16_t used = used_register_bytes(p);
  if (used & register_bytes(PR_Er2)) return;
  // er10 holds the third byte of a copy, which has no scratch twin.
  if (used & register_bytes(PR_Er10)) return;
  for (TargetInsn* r = insn_first(p); r; r = insn_next(p, r)) {
    if (!insn_is_real(r)) continue;
    for (TargetOperand* o : {&r->op1, &r->op2}) {
      if (namesRegister(*o))
        if (const PhysicalRegister to = renamed(bound_register(p, *o))) setRegister(p, *o, to);
      if (kind_of(*o) == OK_FarPointer && o->seg_vreg)
        if (const PhysicalRegister to = renamed(physical_register_of(p, o->seg_vreg))) o->seg_vreg = fixed_register(p, to);
    }
    r->live = renamedLive(r->live);
  }
  // The debug directives follow.
  for (std::uint16_t v = 1; v < variable_count(p); ++v) {
    VariableEntry* e = variable_entry(p, v);
    if (e->home && e->kind != 255)
      if (const PhysicalRegister to = renamed(physical_register_of(p, e->home))) e->home = fixed_register(p, to);
  }
  for (auto& entry : p.writer.function.argument_places)
    for (const auto& [from, to] : kLeafRenames)
      if (entry.in_register && entry.place == register_place_code(from)) entry.place = register_place_code(to);
}

void promote_slots(Pass2& p) { Promotion(p).run(); }

}  // namespace yorva
