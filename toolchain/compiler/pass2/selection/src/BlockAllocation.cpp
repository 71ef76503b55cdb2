#include "BlockAllocation.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Diag.h"
#include "FrameSlots.h"
#include "Pass2.h"
#include "RegisterAssignment.h"
#include "RegisterUse.h"
#include "TargetInsns.h"

namespace yorva {

namespace {

constexpr std::uint16_t kFcmp = 17, kDcmp = 27;
constexpr RegisterMask kSplitWordRegisters = 0x0003FF1F & ~kNeverAllocated;

bool namesRegister(const TargetOperand& o) {
  const unsigned k = operand_kind(o);
  return o.vreg && (k == OK_Register || k == OK_RegisterBased || k == OK_Based || k == OK_FarPointer);
}

// Every real record of the block in order, the markers excluded.
template <class Visit>
void forEachReal(Pass2& p, Visit visit) {
  const RegisterState& s = p.registers;
  for (TargetInsn* r = insn_at(p, s.block_start); r; r = insn_next(p, r)) {
    if (insn_is_real(r)) visit(r);
    if (r->self == s.block_end) break;
  }
}

bool isCall(const TargetInsn* r) {
  return r->opcode == IO_Bl || r->opcode == IO_Swi || (r->opcode == IO_RoutineCall && r->op1.sym == kIndirectCallRoutine);
}

bool writesFirst(const TargetInsn* r) { return opcode_info(r->opcode).use1 == OU_Written; }

std::uint16_t nextPosition(Pass2& p, std::uint16_t pos) {
  if (pos == 0xFFFF) report_fatal(p, F1003);
  return static_cast<std::uint16_t>(pos + 1);
}

void resetBlockRanges(Pass2& p) {
  for (std::uint16_t reg = 1; reg < register_count(p); ++reg) {
    RegisterRange* r = register_range(p, reg);
    r->first_pos = r->last_pos = r->uses = r->spill_from = r->second_pos = r->spilled = r->done = 0;
    register_entry(p, reg) &= ~kEntrySpilled;
    if (reg >= kFirstVariableRegister && !r->fixed) set_physical_register(p, reg, 0);
  }
}

// The position at which a written first operand starts its range: one later, or after
// the run of byte moves that build it.
std::uint16_t writeStart(Pass2& p, TargetInsn* r) {
  unsigned later = 1;
  if (r->opcode == IO_Mov) {
    TargetInsn* n = r;
    for (unsigned k = 0; k < 3; ++k) {
      n = next_in_block(p, n);
      if (!n || n->opcode != IO_Mov || n->op1.vreg != r->op1.vreg) break;
      ++later;
    }
  }
  return static_cast<std::uint16_t>(r->position + later);
}

std::uint16_t endOfWriteRun(Pass2& p, TargetInsn* r) {
  std::uint16_t end = r->position;
  for (TargetInsn* n = next_in_block(p, r); n && writesFirst(n) && n->op1.vreg == r->op1.vreg; n = next_in_block(p, n))
    end = static_cast<std::uint16_t>(end + 1);
  return end;
}

void noteFirstOperand(Pass2& p, TargetInsn* r) {
  const TargetOperand& o = r->op1;
  if (!namesRegister(o) || o.vreg < 3) return;
  RegisterRange* range = register_range(p, o.vreg);
  if (!range->second_pos) range->second_pos = endOfWriteRun(p, r);
  const bool written_register = writesFirst(r) && kind_of(o) == OK_Register;
  note_register_use(p, o.vreg, written_register ? writeStart(p, r) : r->position);
  if (kind_of(o) == OK_FarPointer && o.seg_vreg) note_register_use(p, o.seg_vreg, r->position);
}

void noteSecondOperand(Pass2& p, TargetInsn* r) {
  const TargetOperand& o = r->op2;
  if (!namesRegister(o)) return;
  if (o.vreg == r->op1.vreg) {
    ++register_range(p, o.vreg)->uses;
    return;
  }
  if (o.vreg >= 3) note_register_use(p, o.vreg, r->position);
  if (kind_of(o) == OK_FarPointer && o.seg_vreg) note_register_use(p, o.seg_vreg, r->position);
}

void noteCallArguments(Pass2& p, TargetInsn* r) {
  for (unsigned b = 0; b < 4; ++b)
    if (r->op1.aux32 & (1u << b)) {
      RegisterRange* range = register_range(p, fixed_register(p, byte_register(b)));
      range->last_pos = std::max(range->last_pos, r->position);
    }
}

void numberBlock(Pass2& p) {
  const RegisterState& s = p.registers;
  std::uint16_t pos = 0, compare_at = 0;
  unsigned compare_window = 0;
  for (TargetInsn* r = insn_at(p, s.block_start); r; r = insn_next(p, r)) {
    const bool last = r->self == s.block_end;
    r->position = 0;
    if (!(r->flags & kEmitBit)) insn_kill(r);
    if (insn_is_real(r)) {
      pos = nextPosition(p, pos);
      r->position = pos;
    }
    if (last) break;
  }
  forEachReal(p, [&](TargetInsn* r) {
    if (compare_window && kind_of(r->op2) == OK_Register && r->op2.vreg && register_range(p, r->op2.vreg)->cls == 18) {
      note_register_use(p, r->op2.vreg, static_cast<std::uint16_t>(compare_at + 1));
      compare_window = 0;
    } else if (compare_window) {
      --compare_window;
    }
    if (r->opcode == IO_RoutineCall && (r->op1.sym == kFcmp || r->op1.sym == kDcmp)) {
      compare_at = r->position;
      compare_window = 3;
    }
    if (isCall(r)) noteCallArguments(p, r);
    noteSecondOperand(p, r);
    noteFirstOperand(p, r);
    TargetInsn* n = next_in_block(p, r);
    if (r->opcode == IO_Mov && kind_of(r->op1) == OK_Register && n && (n->opcode == IO_Mov || n->opcode == IO_L) &&
        n->op1.vreg == r->op1.vreg && r->op1.vreg && class_width(register_range(p, r->op1.vreg)->cls) == 16) {
      RegisterRange* range = register_range(p, r->op1.vreg);
      if (range->uses) --range->uses;
    }
  });
}

// Ranges are spans of positions, but a loop that code selection builds inside a block
// (a label and a later branch back to it) reads on every turn what it read on the first:
// a register live into the loop stays live to the branch back, so that nothing written in
// the loop takes its register.
void extendRangesOverLoop(Pass2& p, std::uint16_t top, std::uint16_t bottom) {
  for (std::uint16_t reg = 1; reg < register_count(p); ++reg) {
    RegisterRange* R = register_range(p, reg);
    if (R->first_pos && R->first_pos <= top && R->last_pos >= top && R->last_pos < bottom) R->last_pos = bottom;
  }
}

void extendRangesOverLoops(Pass2& p) {
  std::vector<const TargetInsn*> labels;
  forEachReal(p, [&](TargetInsn* r) {
    if (r->opcode == IO_NamedLabel) labels.push_back(r);
    else if (op_is_branch(r->opcode) && insn_name_of(r))
      for (const TargetInsn* label : labels)
        if (insn_name_of(label) && std::strcmp(insn_name_of(label), insn_name_of(r)) == 0)
          extendRangesOverLoop(p, label->position, r->position);
  });
}

void recordCopyHints(Pass2& p) {
  const std::uint16_t fp = fixed_register(p, PR_Fp);
  forEachReal(p, [&](TargetInsn* r) {
    if (!is_register_move(r->opcode) || kind_of(r->op1) != OK_Register || kind_of(r->op2) != OK_Register) return;
    const std::uint16_t a = r->op1.vreg, b = r->op2.vreg;
    if (!a || !b || a == b || a == fp || b == fp) return;
    if (!physical_register_of(p, a)) add_register_link(p, a, b);
    if (!physical_register_of(p, b)) add_register_link(p, b, a);
  });
}

// The class's chooser; PR_None is no proposal.
PhysicalRegister proposeRegister(Pass2& p, std::uint16_t reg) {
  const RegisterRange* R = register_range(p, reg);
  const std::uint16_t cls = R->cls;
  auto only = [&](PhysicalRegister r) { return assign_register(p, reg, single_mask(r), cls, R->uses); };
  switch (cls) {
    case 9: case 10: case 11: case 12: case 13: case 14: case 43:
      return assign_register(p, reg, class_width_mask(cls), cls, R->uses);
    case 15: return claim_word_register(p, reg, kWordRegisters, 65535, 65535);
    case 16: return only(PR_Bp);
    case 17: return only(PR_Ea);
    case 18: case 19: case 20: case 21: return only(byte_register(cls - 18u));
    case 22: case 23: case 24: case 25: return only(byte_register(cls - 22u + 8));
    case 26: return only(PR_Er0);
    case 27: return only(PR_Er2);
    case 29: return only(PR_Psw);
    case 37: return only(PR_Xr0);
    default: return PR_None;
  }
}

std::uint16_t classForCopy(std::uint16_t cls) { return is_byte_class(cls) ? 11 : is_long_class(cls) ? 12 : 10; }

std::uint16_t newInserted(Pass2& p, unsigned opcode, TargetInsn* before) {
  const std::uint16_t n = insn_new(p);
  TargetInsn* r = insn_at(p, n);
  r->opcode = static_cast<std::uint8_t>(opcode);
  r->inserted = 1;
  r->position = before->position;
  insn_insert_before(p, before, n);
  return n;
}

TargetOperand registerOperand(Pass2& p, std::uint16_t reg, std::uint16_t part) {
  TargetOperand o{};
  o.kind = OK_Register;
  o.vreg = reg;
  o.part = part;
  o.reg = physical_register_of(p, reg) & kRegMask;
  return o;
}

// A move between two registers before `before`; a long goes as its two words.
void insertMoves(Pass2& p, unsigned opcode, std::uint16_t to, std::uint16_t from, bool is_long, TargetInsn* before) {
  for (std::uint16_t part : is_long ? std::vector<std::uint16_t>{PI_LowWord, PI_HighWord} : std::vector<std::uint16_t>{0}) {
    TargetInsn* r = insn_at(p, newInserted(p, opcode, before));
    r->op1 = registerOperand(p, to, part);
    r->op2 = registerOperand(p, from, part);
  }
}

// The instruction at the spill position, moved back over up to three moves that build the
// value of the register that takes the physical register over, so that the value is saved
// before the first of them.
TargetInsn* reloadPoint(Pass2& p, std::uint16_t reg, std::uint16_t pos) {
  TargetInsn* point = instruction_at(p, pos);
  const unsigned phys = physical_register_of(p, reg);
  for (unsigned k = 0; point && phys && k < 3; ++k) {
    TargetInsn* prev = prev_in_block(p, point);
    if (!prev || kind_of(prev->op1) != OK_Register || prev->op1.vreg == reg) break;
    if (prev->opcode != IO_Mov && prev->opcode != IO_L && prev->opcode != IO_Extbw) break;
    const unsigned taker = physical_register_of(p, prev->op1.vreg);
    if (!taker || taker >= 32 || !(overlap_mask(phys) & single_mask(taker))) break;
    point = prev;
  }
  return point;
}

bool usesRegister(const TargetInsn* r, std::uint16_t reg) {
  return (namesRegister(r->op1) && r->op1.vreg == reg) || (namesRegister(r->op2) && r->op2.vreg == reg);
}

// Whether r gives the fixed register reg a value of its own: a call or routine that leaves
// its result there or changes it, a whole write of it, or a write of another fixed
// register sharing its bytes.
bool renewsFixedRegister(Pass2& p, const TargetInsn* r, std::uint16_t reg) {
  const unsigned phys = physical_register_of(p, reg);
  if (!phys || phys >= 32) return false;
  if (r->opcode == IO_Bl || r->opcode == IO_Swi || r->opcode == IO_RoutineCall) return (insn_defs(p, r) & overlap_mask(phys)) != 0;
  const TargetOperand& o = r->op1;
  if (kind_of(o) != OK_Register || !o.vreg || opcode_info(r->opcode).use1 < OU_Written) return false;
  if (o.vreg == reg) return writesFirst(r) && o.part == 0 && !(namesRegister(r->op2) && r->op2.vreg == reg);
  const unsigned other = physical_register_of(p, o.vreg);
  return register_range(p, o.vreg)->fixed && other && other < 32 && (overlap_mask(phys) & single_mask(other));
}

PhysicalRegister borrowFor(Pass2& p, std::uint16_t reg, RegisterMask avoid) {
  const std::uint16_t cls = register_range(p, reg)->cls;
  const RegisterMask family = is_byte_class(cls) ? kByteRegisters : is_long_class(cls) ? kLongRegisters : kWordRegisters;
  const RegisterMask mask = family & ~avoid & ~kNeverAllocated;
  for (std::uint16_t partner : register_links(p, reg)) {
    const PhysicalRegister f = fit_register(p, physical_register_of(p, partner), reg);
    if (f && reg_in_mask(f, mask)) return f;
  }
  return pick_register(mask);
}

// Around a run of instructions that name a register living in its slot: the borrowed
// register is saved, loaded, given to the run, stored back when written, restored.
void borrowAround(Pass2& p, std::uint16_t reg, TargetInsn* first, TargetInsn* last) {
  RegisterMask avoid = 0;
  bool writes = false;
  // A save on the stack would be taken for an operand by a push or pop beside or inside
  // the run (an argument pushed from the borrowed register is popped back as the saved
  // value): the borrowed register is kept in a frame slot then.
  const auto stacks = [](const TargetInsn* r) { return r && (r->opcode == IO_Push || r->opcode == IO_Pop); };
  bool by_move = stacks(prev_in_block(p, first)) || stacks(next_in_block(p, last));
  for (TargetInsn* r = first;; r = next_in_block(p, r)) {
    avoid |= instruction_registers(p, r);
    if (r->op1.vreg == reg && opcode_info(r->opcode).use1 >= OU_Written) writes = true;
    if (r->op2.vreg == reg && opcode_info(r->opcode).use2 >= OU_Written) writes = true;
    by_move |= stacks(r);
    if (r == last) break;
  }
  const PhysicalRegister b = borrowFor(p, reg, avoid);
  if (!b) internal_error_exit(p);
  const std::uint16_t borrowed = fixed_register(p, b);
  const bool is_long = is_long_class(register_range(p, reg)->cls);
  const std::uint16_t keeper = by_move ? new_temp_register(p, classForCopy(register_range(p, reg)->cls)) : 0;
  if (keeper) {
    RegisterRange* k = register_range(p, keeper);
    k->first_pos = first->position;
    k->last_pos = last->position;
    k->uses = 2;
    // The registers are chosen by now: the keeper is a frame slot of its own (left without
    // one, it was the slot at the frame base, over the saved frame base and return address).
    spill_to_frame(p, keeper);
    insertMoves(p, IO_Mov, keeper, borrowed, is_long, first);
  } else {
    TargetInsn* save = insn_at(p, newInserted(p, IO_Movstk, first));
    save->op1.kind = OK_Stacked;
    save->op2 = registerOperand(p, borrowed, 0);
  }
  insertMoves(p, IO_L, borrowed, reg, is_long, first);
  TargetInsn* end = insn_next(p, last);
  for (TargetInsn* r = first; r != end; r = insn_next(p, r)) {
    if (!insn_is_real(r) || r->inserted) continue;
    for (TargetOperand* o : {&r->op1, &r->op2})
      if (namesRegister(*o) && o->vreg == reg) {
        o->vreg = borrowed;
        o->reg = (o->reg & ~kRegMask) | b;
      }
  }
  // The block's end marker follows every run.
  if (!end) internal_error_exit(p);
  if (writes) insertMoves(p, IO_St, reg, borrowed, is_long, end);
  if (keeper) {
    insertMoves(p, IO_Mov, borrowed, keeper, is_long, end);
  } else {
    TargetInsn* restore = insn_at(p, newInserted(p, IO_Movstk, end));
    restore->op1 = registerOperand(p, borrowed, 0);
    restore->op2.kind = OK_Stacked;
  }
}

bool readsCarry(const TargetInsn* r) { return (opcode_info(r->opcode).reads & kFlagC) != 0; }
bool setsCarry(const TargetInsn* r) { return (opcode_info(r->opcode).sets & kFlagC) != 0; }
bool startsOrEndsFlow(const TargetInsn* r) { return r->opcode == IO_NamedLabel || op_is_branch(r->opcode) || op_is_call(r->opcode); }

// A carry chain runs from the instruction that sets the carry to the last that reads it,
// with what lies between (a "mov" between the words of a subtraction). The first of the
// chain that r continues, r itself when it reads no carry.
TargetInsn* carryChainStart(Pass2& p, TargetInsn* r) {
  bool needs_carry = readsCarry(r);
  for (TargetInsn* b = prev_in_block(p, r); needs_carry && b && !startsOrEndsFlow(b); b = prev_in_block(p, b)) {
    r = b;
    if (setsCarry(b)) needs_carry = readsCarry(b);
  }
  return r;
}

// The last reader of the carry that r, or a chain through r, leaves.
TargetInsn* carryChainEnd(Pass2& p, TargetInsn* r) {
  for (TargetInsn* n = next_in_block(p, r); n && !startsOrEndsFlow(n); n = next_in_block(p, n)) {
    if (readsCarry(n)) r = n;
    if (setsCarry(n) && !readsCarry(n)) break;
  }
  return r;
}

void borrowRuns(Pass2& p, std::uint16_t reg, TargetInsn* from) {
  for (TargetInsn* r = from; r;) {
    if (r->inserted || !usesRegister(r, reg)) {
      r = next_in_block(p, r);
      continue;
    }
    TargetInsn* first = r;
    TargetInsn* last = r;
    for (TargetInsn* n = next_in_block(p, r); n && usesRegister(n, reg); n = next_in_block(p, n)) last = n;
    // The save, load and restore stay out of a carry chain: a memory access right before an
    // instruction that reads the carry is a doubtful combination on this core, also once a
    // later pass drops what lay between.
    first = carryChainStart(p, first);
    last = carryChainEnd(p, last);
    TargetInsn* next = next_in_block(p, last);
    borrowAround(p, reg, first, last);
    r = next;
  }
}

// A register that lives in its frame slot: a move between it and another register becomes
// a store or a load; an immediate moved into it, or any other instruction, needs its value
// in a register.
bool needsRegister(Pass2& p, const TargetInsn* r, std::uint16_t reg) {
  if (!usesRegister(r, reg)) return false;
  if (r->opcode != IO_Mov) return true;
  const TargetOperand& other = r->op1.vreg == reg ? r->op2 : r->op1;
  return kind_of(other) != OK_Register || !other.vreg || other.vreg == reg || !physical_register_of(p, other.vreg);
}

// A register left in its slot borrows a register around the runs that need one.
void borrowWhereNeeded(Pass2& p, std::uint16_t reg) {
  TargetInsn* first = next_in_block(p, insn_at(p, p.registers.block_start));
  bool needed = false;
  for (TargetInsn* r = first; r && !needed; r = next_in_block(p, r)) needed = needsRegister(p, r, reg);
  if (needed) borrowRuns(p, reg, first);
}

// A register that loses its register: from its spill position on, or entirely.
void splitRegister(Pass2& p, std::uint16_t reg) {
  RegisterRange* R = register_range(p, reg);
  register_entry(p, reg) &= ~kEntrySpilled;
  if (R->spilled) {
    spill_to_frame(p, reg);
    TargetInsn* first = next_in_block(p, insn_at(p, p.registers.block_start));
    while (first && !usesRegister(first, reg)) first = next_in_block(p, first);
    if (first) borrowRuns(p, reg, first);
    return;
  }
  TargetInsn* point = reloadPoint(p, reg, R->spill_from);
  if (!point) return;
  // A fixed register carries one value after another: the copy stands for the one it holds
  // at the point, up to the next that a call or a write gives it.
  TargetInsn* end = nullptr;
  if (R->fixed)
    for (TargetInsn* r = next_in_block(p, point); r && !end; r = next_in_block(p, r))
      if (renewsFixedRegister(p, r, reg)) end = r;
  bool read = false;
  for (TargetInsn* r = point; r && r != end && !read; r = next_in_block(p, r)) read = usesRegister(r, reg);
  if (!read) {
    if (!end) R->last_pos = point->position;
    return;
  }
  const std::uint16_t copy = new_registers(p, 1, classForCopy(R->cls));
  RegisterRange* C = register_range(p, copy);
  C->first_pos = point->position;
  C->last_pos = end ? end->position : R->last_pos;
  C->uses = R->uses;
  for (TargetInsn* r = point; r && r != end; r = next_in_block(p, r))
    for (TargetOperand* o : {&r->op1, &r->op2})
      if (namesRegister(*o) && o->vreg == reg) o->vreg = copy;
  if (!end) R->last_pos = point->position;
  insertMoves(p, IO_Mov, copy, reg, is_long_class(R->cls), point);
}

void chooseForCopies(Pass2& p, std::uint16_t from) {
  for (std::uint16_t reg = from; reg < register_count(p); ++reg) {
    const RegisterRange* R = register_range(p, reg);
    if (R->fixed) continue;
    const RegisterMask family = is_byte_class(R->cls) ? kByteRegisters : is_long_class(R->cls) ? kLongRegisters : kSplitWordRegisters;
    RegisterMask mask = allowed_registers(p, reg) & family;
    mask = remove_used_registers(p, reg, mask) & ~single_mask(PR_Ea);
    const PhysicalRegister r = pick_register(mask);
    if (r) bind_register(p, reg, r);
    else spill_to_frame(p, reg);
  }
}

void borrowForSlots(Pass2& p, std::uint16_t from, std::uint16_t to) {
  for (std::uint16_t reg = from; reg < to; ++reg) {
    const RegisterRange* R = register_range(p, reg);
    if (!R->fixed && R->uses && !physical_register_of(p, reg) && !R->spilled) borrowWhereNeeded(p, reg);
  }
}

std::int32_t slotPartOffset(Pass2& p, std::uint16_t reg, unsigned part) {
  const std::uint16_t cls = register_range(p, reg)->cls;
  if (is_long_class(cls)) return part >= PI_Byte0 ? part - PI_Byte0 : part == PI_HighWord ? 2 : 0;
  if (!is_byte_class(cls)) return part == PI_HighWord ? 1 : 0;
  return 0;
}

void rewriteOperand(Pass2& p, TargetOperand& o) {
  if (!namesRegister(o)) return;
  const unsigned phys = physical_register_of(p, o.vreg);
  if (kind_of(o) == OK_Register && !phys) {
    const auto slot = static_cast<std::int32_t>(register_range(p, o.vreg)->spill_from);
    o.value = -slot + slotPartOffset(p, o.vreg, o.part);
    o.kind = (o.kind & ~(kKindMask | kSymbolicBit)) | OK_Based;
    o.vreg = fixed_register(p, PR_Fp);
    o.reg = (o.reg & ~kRegMask) | PR_Fp;
    o.part = 0;
    o.spill = 1;  // the whole-function allocation may find it a register after all
    return;
  }
  o.reg = (o.reg & ~kRegMask) | (kind_of(o) == OK_Register ? part_register(phys, o.part) : phys);
  if (kind_of(o) == OK_Register) o.part = 0;
}

}  // namespace

PhysicalRegister fit_register(Pass2& p, unsigned phys, std::uint16_t reg) {
  if (!phys || phys >= 32) return PR_None;
  const std::uint16_t cls = register_range(p, reg)->cls;
  if (is_byte_class(cls)) return is_byte_register(phys) ? static_cast<PhysicalRegister>(phys) : low_byte_of(phys);
  if (is_long_class(cls)) return is_long_register(phys) ? static_cast<PhysicalRegister>(phys) : xr_of(phys);
  if (is_long_register(phys)) return low_word_of(phys);
  if (phys >= PR_R15) return low_part_of(phys);
  return static_cast<PhysicalRegister>(phys);
}

// Positions rise along the block (an inserted instruction takes the position of the one it
// goes before, a marker's is 0), so the walk ends at the first position past the span.
bool register_free_over(Pass2& p, std::uint16_t reg, std::uint16_t other, unsigned phys, std::uint16_t first, std::uint16_t last) {
  const RegisterState& s = p.registers;
  const RegisterMask overlap = overlap_mask(phys);
  auto takes = [&](const TargetInsn* r) {
    const bool partner_move = is_register_move(r->opcode) &&
                              ((r->op1.vreg == reg && r->op2.vreg == other) || (r->op1.vreg == other && r->op2.vreg == reg));
    if (partner_move) return false;
    for (const TargetOperand* o : {&r->op1, &r->op2}) {
      if (!namesRegister(*o) || o->vreg == reg) continue;
      const unsigned named = physical_register_of(p, o->vreg);
      if (named && named < 32 && (overlap & single_mask(named))) return true;
    }
    return false;
  };
  if (s.indexed) {
    for (std::size_t pos = std::max<std::size_t>(first, 1); pos <= last && pos < s.at_position.size(); ++pos)
      if (takes(insn_at(p, s.at_position[pos]))) return false;
    return true;
  }
  for (TargetInsn* r = insn_at(p, s.block_start); r; r = insn_next(p, r)) {
    if (insn_is_real(r) && r->position > last && first) break;
    if (insn_is_real(r) && r->position >= first && r->position <= last && takes(r)) return false;
    if (r->self == s.block_end) break;
  }
  return true;
}

// The registers that the range leaves free are worked out once, at the first partner whose
// register fits: nothing changes them between partners.
PhysicalRegister preferred_by_links(Pass2& p, std::uint16_t reg, RegisterMask mask) {
  RegisterMask tried = 0, allowed = 0;
  bool allowed_known = false;
  const RegisterRange* R = register_range(p, reg);
  for (std::uint16_t partner : register_links(p, reg)) {
    const PhysicalRegister f = fit_register(p, physical_register_of(p, partner), reg);
    if (!f || reg_in_mask(f, tried)) continue;
    tried |= single_mask(f);
    if (!allowed_known) allowed = allowed_registers(p, reg) & mask, allowed_known = true;
    if (reg_in_mask(f, allowed) && register_free_over(p, reg, partner, f, R->first_pos, R->last_pos)) return f;
  }
  return PR_None;
}

PhysicalRegister choose_register(Pass2& p, std::uint16_t reg, RegisterMask mask, std::uint16_t cls, std::uint16_t uses) {
  if (const PhysicalRegister r = preferred_by_links(p, reg, mask)) return r;
  if (const PhysicalRegister r = pick_register(allowed_registers(p, reg) & mask)) return r;
  return claim_register(p, reg, cheapest_register(p, mask, cls, uses));
}

PhysicalRegister assign_register(Pass2& p, std::uint16_t reg, RegisterMask mask, std::uint16_t cls, std::uint16_t uses) {
  if (const PhysicalRegister r = choose_register(p, reg, mask, cls, uses)) return r;
  RegisterRange* R = register_range(p, reg);
  R->spill_from = 0;
  R->spilled = 0;
  register_entry(p, reg) &= ~kEntrySpilled;
  return choose_register(p, reg, class_width_mask(R->cls), cls, uses);
}

PhysicalRegister claim_word_register(Pass2& p, std::uint16_t reg, RegisterMask mask, std::uint16_t cls, std::uint16_t weight) {
  if (const PhysicalRegister r = preferred_by_links(p, reg, mask)) return r;
  const RegisterMask allowed = allowed_registers(p, reg);
  if (reg_in_mask(PR_Bp, allowed & mask)) return PR_Bp;
  if (const PhysicalRegister r = pick_register(allowed & mask)) return r;
  return claim_register(p, reg, cheapest_register(p, mask, cls, weight));
}

void spill_to_frame(Pass2& p, std::uint16_t reg) {
  RegisterRange* R = register_range(p, reg);
  const std::uint16_t size = is_byte_class(R->cls) ? 1 : is_long_class(R->cls) ? 4 : 2;
  R->spill_from = allocate_temporary_slot(p, size);
  set_physical_register(p, reg, 0);
}

RegisterMask instruction_registers(Pass2& p, const TargetInsn* r) {
  RegisterMask used = 0;
  for (const TargetOperand* o : {&r->op1, &r->op2}) {
    if (!namesRegister(*o)) continue;
    const unsigned phys = physical_register_of(p, o->vreg);
    if (phys && phys < 32) used |= overlap_mask(phys) | single_mask(phys);
    if (o->seg_vreg && physical_register_of(p, o->seg_vreg)) used |= overlap_mask(physical_register_of(p, o->seg_vreg));
  }
  return used;
}

RegisterMask remove_used_registers(Pass2& p, std::uint16_t reg, RegisterMask mask) {
  const RegisterRange* R = register_range(p, reg);
  forEachReal(p, [&](TargetInsn* r) {
    if (mask && r->position >= R->first_pos && r->position <= R->last_pos) mask &= ~instruction_registers(p, r);
  });
  return mask;
}

void allocate_block_registers(Pass2& p, std::uint16_t start_marker, std::uint16_t end_marker) {
  RegisterState& s = p.registers;
  s.block_start = start_marker;
  s.block_end = end_marker;
  resetBlockRanges(p);
  numberBlock(p);
  extendRangesOverLoops(p);
  recordCopyHints(p);
  // Splits insert instructions and change ranges: the look-ups stand until then.
  index_block(p);
  for (std::uint16_t reg = kFirstVariableRegister; reg < register_count(p); ++reg) {
    const RegisterRange* R = register_range(p, reg);
    if (R->fixed || !R->uses) continue;
    const PhysicalRegister r = proposeRegister(p, reg);
    if (r) bind_register(p, reg, r);
    else spill_to_frame(p, reg);
  }
  drop_block_index(p);
  const std::uint16_t before_split = register_count(p);
  for (std::uint16_t reg = kFirstVariableRegister; reg < before_split; ++reg)
    if (register_entry(p, reg) & kEntrySpilled) splitRegister(p, reg);
  chooseForCopies(p, before_split);
  borrowForSlots(p, kFirstVariableRegister, register_count(p));
  free_all_register_links(p);
  forEachReal(p, [&](TargetInsn* r) {
    rewriteOperand(p, r->op1);
    rewriteOperand(p, r->op2);
    // A register move whose register went to a frame slot is a store or a load.
    if (r->opcode == IO_Mov && kind_of(r->op1) == OK_Based && kind_of(r->op2) == OK_Register) r->opcode = IO_St;
    else if (r->opcode == IO_Mov && kind_of(r->op2) == OK_Based && kind_of(r->op1) == OK_Register) r->opcode = IO_L;
  });
}

void allocate_registers_of_block(Pass2& p, std::uint16_t block) {
  const BlockRecord* b = block_record(p, block);
  allocate_block_registers(p, b->first_marker, b->last_marker);
}

}  // namespace yorva
