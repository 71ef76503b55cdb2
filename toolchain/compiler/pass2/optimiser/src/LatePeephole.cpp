// The late peephole sweep: one walk over a function's finished list that moves the two
// words of a long in near memory through ea as one access, pushes a double in near
// memory as one qr0, joins the two long accesses of an eight-byte move into one access of
// qr0, drops stores (a file of their own), merges additions of numbers to one register,
// shifts a word left by one bit as one addition of it to itself, turns the load,
// increment and store of a byte into an increment in memory, drops operations that change
// nothing and compares that a load has already made, and loads an address into ea only
// once while ea still holds it. A rule that removes or replaces an instruction applies
// only when no later instruction reads a flag that the change would leave different.
#include <string>
#include <utility>
#include <string_view>
#include <vector>

#include "BlockOptimiser.h"
#include "FunctionText.h"
#include "Pass2.h"
#include "RegisterUse.h"
#include "TargetPasses.h"

namespace yorva {

namespace {

bool unqualified(const TargetOperand& o) { return !(o.kind & kQualMask); }

bool isRegister(Pass2& p, const TargetOperand& o, unsigned reg) {
  return kind_of(o) == OK_Register && bound_register(p, o) == reg;
}

bool isPostIncrementEa(Pass2& p, const TargetOperand& o) {
  return kind_of(o) == OK_Based && bound_register(p, o) == PR_Ea && o.value == 1;
}

// The register and the memory operand of a load or a store, whichever order a store's
// operands have; both null for other records.
struct AccessSides {
  TargetOperand* reg = nullptr;
  TargetOperand* mem = nullptr;
};

AccessSides accessSides(TargetInsn* r) {
  const bool firstIsRegister = kind_of(r->op1) == OK_Register, secondIsRegister = kind_of(r->op2) == OK_Register;
  if (r->opcode == IO_L && firstIsRegister && !secondIsRegister) return {&r->op1, &r->op2};
  if (r->opcode != IO_St || firstIsRegister == secondIsRegister) return {};
  return firstIsRegister ? AccessSides{&r->op1, &r->op2} : AccessSides{&r->op2, &r->op1};
}

// Reads of a register: a register operand that the record reads (a store reads its
// register), the base and segment register of a memory operand, and the neighbour that
// a shift through the carry takes.
bool readsRegister(Pass2& p, const TargetInsn* r, RegisterMask m) {
  if (r->opcode == IO_Sllc || r->opcode == IO_Srlc) return true;
  for (int i = 0; i < 2; ++i) {
    const TargetOperand& o = i ? r->op2 : r->op1;
    const unsigned k = kind_of(o), reg = bound_register(p, o);
    if (!k) continue;
    const bool named = reg && reg < 32 && (single_mask(reg) & m);
    if (k == OK_Register) {
      if (named && (r->opcode == IO_St || op_reads(r, i))) return true;
      continue;
    }
    if (named) return true;
    if (k == OK_FarPointer && o.seg_vreg && (single_mask(physical_register_of(p, o.seg_vreg)) & m)) return true;
  }
  return false;
}

constexpr RegisterMask kResultRegisters = (1u << PR_Xr0) | (1u << PR_Er0) | (1u << PR_Er2) | (1u << PR_R0) |
                                          (1u << PR_R1) | (1u << PR_R2) | (1u << PR_R3);

// Whether the value of a byte register or of ea is surely not read again: proved along
// the straight line to the next write of it, to a return that does not hand it back (a
// void or interrupt function hands back nothing), or to a call that may change it and
// does not take it; a label or branch on the way counts as a read.
bool deadAfter(Pass2& p, const TargetInsn* from, unsigned reg) {
  const RegisterMask m = overlap_mask(reg);
  for (const TargetInsn* r = insn_next_real(p, from); r; r = insn_next_real(p, r)) {
    if (r->opcode == IO_Rt || r->opcode == IO_Rti) return !(insn_uses(p, r) & m);
    if (r->opcode == IO_Bl || r->opcode == IO_Swi)
      return !(m & kResultRegisters) && (call_clobber_mask(p, r) & single_mask(reg));
    if (r->opcode == IO_NamedLabel || r->opcode == IO_RoutineCall || op_is_branch(r->opcode) || op_ends_flow(r->opcode))
      return false;
    if (readsRegister(p, r, m)) return false;
    if (insn_writes_register(p, r, reg) || (r->opcode == IO_Lea && reg == PR_Ea)) return true;
  }
  return false;
}

// A branch of a loop that code selection made within one statement ("_$M" labels).
bool isSelectionLoopBranch(const TargetInsn* r) {
  const char* name = insn_name_of(r);
  return name && std::string_view(name).starts_with("_$M");
}

// Whether ea is surely not read again. It holds an address only within a block (the
// allocation per block binds it), and within a statement across the loops code selection
// made; so a branch to a block or the end ends the search. No call takes an argument in
// it; inline assembly may read it.
bool eaDeadAfter(Pass2& p, const TargetInsn* from) {
  for (const TargetInsn* r = insn_next(p, from); r; r = insn_next(p, r)) {
    if (is_inline_assembly(r)) return false;
    if (!insn_is_real(r) || r->opcode == IO_NamedLabel) continue;
    if (op_is_branch(r->opcode) && isSelectionLoopBranch(r)) return false;
    if (op_is_branch(r->opcode) || op_ends_flow(r->opcode)) return true;
    if (readsRegister(p, r, single_mask(PR_Ea))) return false;
    if (insn_writes_register(p, r, PR_Ea) || r->opcode == IO_Lea) return true;
  }
  return true;
}

bool isPlainEa(Pass2& p, const TargetOperand& o) {
  return kind_of(o) == OK_Based && bound_register(p, o) == PR_Ea && o.value == 0 && !o.sym;
}

// l xr0, [ea+] and l xr4, [ea+] become one l qr0, [ea+]; the same for two stores. The
// second may be through [ea] when ea is not read again.
void joinLongAccesses(Pass2& p, TargetInsn* r) {
  const AccessSides a = accessSides(r);
  if (!a.reg || !isRegister(p, *a.reg, PR_Xr0) || !isPostIncrementEa(p, *a.mem) || !unqualified(*a.mem)) return;
  TargetInsn* n = insn_next_significant(p, r);
  if (!n || n->opcode != r->opcode) return;
  const AccessSides b = accessSides(n);
  if (!b.reg || !isRegister(p, *b.reg, PR_Xr4) || !unqualified(*b.mem)) return;
  if (!isPostIncrementEa(p, *b.mem) && !(isPlainEa(p, *b.mem) && eaDeadAfter(p, n))) return;
  if (r->opcode == IO_L && flags_needed_later(p, n, kAllFlags)) return;
  a.reg->reg = (a.reg->reg & ~kRegMask) | PR_Qr0;
  a.reg->vreg = 0;
  insn_kill(n);
}

// The two words of a long in near memory, moved one after the other between memory and
// the two words of an xr register: l er0, X; l er2, X+2 becomes lea X; l xr0, [ea] (two
// bytes less), the same for two stores, while ea is not read again.
void pairWordAccesses(Pass2& p, TargetInsn* r) {
  const AccessSides a = accessSides(r);
  if (!a.reg || !unqualified(*a.reg) || !unqualified(*a.mem) || (r->flags & kEmitBit) == 0) return;
  const unsigned low = bound_register(p, *a.reg), xr = xr_of(low);
  const unsigned k = kind_of(*a.mem);
  if (!is_word_register(low) || !is_long_register(xr) || low_word_of(xr) != low) return;
  if ((k != OK_Direct && k != OK_NearDirect) || a.mem->seg == 2 || bound_register(p, *a.mem)) return;
  TargetInsn* n = insn_next_significant(p, r);
  if (!n || n->opcode != r->opcode) return;
  const AccessSides b = accessSides(n);
  if (!b.reg || !unqualified(*b.reg) || !isRegister(p, *b.reg, high_part_of(xr))) return;
  TargetOperand next = *a.mem;
  next.value += 2;
  if (!operands_equal(next, *b.mem)) return;
  if (r->opcode == IO_L && flags_needed_later(p, n, kFlagZ | kFlagS)) return;
  if (!eaDeadAfter(p, n)) return;
  const TargetOperand memory = *a.mem;
  b.reg->reg = (b.reg->reg & ~kRegMask) | xr;
  b.reg->vreg = 0;
  TargetOperand at = register_operand(p, PR_Ea);
  at.kind = OK_Based;
  *b.mem = at;
  r->opcode = IO_L;
  r->op1 = register_operand(p, PR_Ea);
  r->op2 = memory;
  r->op2.kind = (memory.kind & ~kKindMask) | OK_Immediate;
}

TargetInsn* previousSignificant(Pass2& p, const TargetInsn* r) {
  for (TargetInsn* q = insn_prev(p, r); q; q = insn_prev(p, q))
    if (insn_is_significant(q)) return q;
  return nullptr;
}

bool isAddressIntoEa(Pass2& p, const TargetInsn* r) {
  return r && r->opcode == IO_L && isRegister(p, r->op1, PR_Ea) && unqualified(r->op2);
}

bool isXr0Load(Pass2& p, const TargetInsn* r) {
  return r && r->opcode == IO_L && isRegister(p, r->op1, PR_Xr0) && isPlainEa(p, r->op2) && unqualified(r->op2);
}

bool isXr0Push(Pass2& p, const TargetInsn* r) {
  return r && r->opcode == IO_Push && isRegister(p, r->op1, PR_Xr0) && unqualified(r->op1);
}

// The labels a walk has passed, each with the bytes still to be written when it came.
using PassedLabels = std::vector<std::pair<const TargetInsn*, RegisterMask>>;
constexpr std::size_t kPathLabels = 16;

// Whether none of the bytes `left` of r4-r7 is read again before it is written, on every
// path from `from`: calls keep them, a label is passed (a second time only with fewer
// bytes left), a conditional branch is followed both ways and bal to its target; inline
// assembly, a jump through a register, the list's end or too many labels count as a read,
// and a return reads what it hands back.
bool deadOnEveryPath(Pass2& p, const TargetInsn* from, RegisterMask left, PassedLabels& passed) {
  for (const TargetInsn* r = insn_next(p, from); r; r = insn_next(p, r)) {
    if (is_inline_assembly(r)) return false;
    if (r->opcode == IO_NamedLabel) {
      bool covered = false;
      for (const auto& [label, bytes] : passed) covered = covered || (label == r && (left & ~bytes) == 0);
      if (covered) return true;
      if (passed.size() >= kPathLabels) return false;
      passed.emplace_back(r, left);
      continue;
    }
    if (!insn_is_real(r)) continue;
    const RegisterMask uses = insn_uses(p, r), defs = insn_defs(p, r);
    for (unsigned b = PR_R7; b <= PR_R4; ++b)
      if ((left & single_mask(b)) && (uses & overlap_mask(b))) return false;
    if (r->opcode == IO_Rt || r->opcode == IO_Rti) return true;
    const bool jumps = !op_is_call(r->opcode) && (op_is_branch(r->opcode) || op_ends_flow(r->opcode));
    left &= ~defs;
    if (!left) return true;
    if (!jumps) continue;
    // A jump through a register names no label.
    const TargetInsn* target = r->op1.name ? named_label(p, *r->op1.name) : nullptr;
    if (!target || !deadOnEveryPath(p, insn_prev(p, target), left, passed)) return false;
    if (!op_is_conditional(r->opcode)) return true;
  }
  return false;
}

bool xr4DeadAfter(Pass2& p, const TargetInsn* from) {
  RegisterMask left = 0;
  for (unsigned b = PR_R7; b <= PR_R4; ++b) left |= single_mask(b);
  PassedLabels passed;
  return deadOnEveryPath(p, from, left, passed);
}

// A double in near memory pushed as two longs, its high one first, is pushed as one qr0:
// lea X+4; l xr0, [ea]; push xr0; lea X; l xr0, [ea]; push xr0 becomes lea X; l qr0,
// [ea]; push qr0 (eight bytes less), with xr0 and ea as before. xr4 changes, so it must be
// dead and kept for the caller already (main keeps nothing).
TargetInsn* pushDoubleAtOnce(Pass2& p, TargetInsn* secondLea) {
  if (!isAddressIntoEa(p, secondLea)) return nullptr;
  TargetInsn* secondLoad = insn_next_significant(p, secondLea);
  if (!isXr0Load(p, secondLoad)) return nullptr;
  TargetInsn* secondPush = insn_next_significant(p, secondLoad);
  TargetInsn* firstPush = previousSignificant(p, secondLea);
  TargetInsn* firstLoad = firstPush ? previousSignificant(p, firstPush) : nullptr;
  TargetInsn* firstLea = firstLoad ? previousSignificant(p, firstLoad) : nullptr;
  if (!isXr0Push(p, secondPush) || !isXr0Push(p, firstPush) || !isXr0Load(p, firstLoad) || !isAddressIntoEa(p, firstLea))
    return nullptr;
  TargetOperand high = secondLea->op2;
  high.value += 4;
  if (!operands_equal(high, firstLea->op2)) return nullptr;
  if (!is_main_function(p) && !(p.writer.function.save_mask & single_mask(PR_Xr4))) return nullptr;
  if (flags_needed_later(p, secondPush, kAllFlags) || !xr4DeadAfter(p, secondPush)) return nullptr;
  firstLea->op2 = secondLea->op2;
  for (TargetOperand* o : {&firstLoad->op1, &firstPush->op1}) {
    o->reg = (o->reg & ~kRegMask) | PR_Qr0;
    o->vreg = 0;
  }
  insn_kill(secondLea);
  insn_kill(secondLoad);
  insn_kill(secondPush);
  return firstLoad;
}

// lea X; st R, [ea+]; lea X; l R, [ea]: R still holds what it stored, so the second lea and
// the load go where ea is not read again and no flag of the load is read (a double stored
// and read back at once).
void dropLoadOfTheStore(Pass2& p, TargetInsn* load) {
  const AccessSides a = accessSides(load);
  if (load->opcode != IO_L || !a.reg || !unqualified(*a.reg) || !unqualified(*a.mem) ||
      !(isPlainEa(p, *a.mem) || isPostIncrementEa(p, *a.mem)))
    return;
  TargetInsn* lea = previousSignificant(p, load);
  TargetInsn* store = lea ? previousSignificant(p, lea) : nullptr;
  TargetInsn* firstLea = store ? previousSignificant(p, store) : nullptr;
  if (!isAddressIntoEa(p, lea) || !store || store->opcode != IO_St || !isAddressIntoEa(p, firstLea)) return;
  const AccessSides b = accessSides(store);
  if (!b.reg || !unqualified(*b.reg) || !isRegister(p, *b.reg, bound_register(p, *a.reg)) ||
      !(isPlainEa(p, *b.mem) || isPostIncrementEa(p, *b.mem)) || !operands_equal(lea->op2, firstLea->op2))
    return;
  if (flags_needed_later(p, load, kAllFlags) || !eaDeadAfter(p, load)) return;
  insn_kill(lea);
  insn_kill(load);
}

bool isAddOfNumberTo(Pass2& p, const TargetInsn* r, unsigned reg) {
  return r->opcode == IO_Add && isRegister(p, r->op1, reg) && unqualified(r->op1) && is_plain_number(r->op2);
}

// Additions of numbers to one register, one after the other, become one; a word register
// whose sum does not fit the short form adds its bytes with a carry instead.
void mergeAdditions(Pass2& p, TargetInsn* r) {
  if (r->opcode != IO_Add || kind_of(r->op1) != OK_Register) return;
  const unsigned reg = bound_register(p, r->op1);
  const bool word = is_word_register(reg);
  if (!isAddOfNumberTo(p, r, reg) || (!word && (!is_byte_register(reg) || reg == PR_Dsr))) return;
  const std::int32_t width = word ? 0xFFFF : 0xFF;
  std::int32_t sum = r->op2.value & width;
  std::vector<TargetInsn*> merged;
  for (TargetInsn* n = insn_next_real(p, r); n && isAddOfNumberTo(p, n, reg); n = insn_next_real(p, n)) {
    sum = (sum + n->op2.value) & width;
    merged.push_back(n);
  }
  if (merged.empty()) return;
  const auto shortSum = static_cast<std::int16_t>(word ? sum : static_cast<std::int8_t>(sum));
  const bool split = word && (shortSum < -64 || shortSum > 63);
  // One addition leaves the value's zero and sign flags as they were; the others differ.
  const std::uint8_t differing = sum == 0 || split ? kAllFlags : static_cast<std::uint8_t>(kAllFlags & ~(kFlagZ | kFlagS));
  if (flags_needed_later(p, merged.back(), differing)) return;
  for (TargetInsn* n : merged) n->flags &= ~kEmitBit;
  if (sum == 0) {
    r->flags &= ~kEmitBit;
    return;
  }
  r->op2.value = word ? shortSum : sum;
  if (!split) return;
  r->op1 = register_operand(p, low_byte_of(reg));
  r->op2.value = sum & 0xFF;
  TargetInsn* high = merged.front();
  high->flags |= kEmitBit;
  high->opcode = IO_Addc;
  high->op1 = register_operand(p, high_part_of(reg));
  high->op2.value = (sum >> 8) & 0xFF;
}

// A memory operand whose address lea takes: a near direct one or one based on a register
// other than ea.
bool addressableByLea(Pass2& p, const TargetOperand& m) {
  const unsigned k = kind_of(m);
  if (!unqualified(m)) return false;
  if (k == OK_Direct || k == OK_NearDirect || k == OK_FarDirect) return m.seg != 2;
  const unsigned base = bound_register(p, m);
  return (k == OK_RegisterBased || k == OK_Based) && !is_symbolic(m) && base && base != PR_Ea;
}

bool formedFrom(Pass2& p, const TargetOperand& m, unsigned reg) {
  const unsigned base = kind_of(m) == OK_Register ? 0 : bound_register(p, m);
  return base && (overlap_mask(base) & single_mask(reg));
}

// l r, m; add r, #1 (or #255); st m, r becomes lea m; inc [ea] (or dec [ea]); the store
// goes, or reloads r from m when r is read later.
void incrementInMemory(Pass2& p, TargetInsn* load) {
  const AccessSides l = load->opcode == IO_L ? accessSides(load) : AccessSides{};
  if (!l.reg || !unqualified(*l.reg) || !addressableByLea(p, *l.mem)) return;
  const unsigned reg = bound_register(p, *l.reg);
  if (reg < PR_R15 || reg > PR_R0 || formedFrom(p, *l.mem, reg)) return;
  TargetInsn* add = insn_next_real(p, load);
  if (!add || !isAddOfNumberTo(p, add, reg)) return;
  const bool up = (add->op2.value & 0xFF) == 1;
  if (!up && (add->op2.value & 0xFF) != 0xFF) return;
  TargetInsn* store = insn_next_real(p, add);
  const AccessSides s = store && store->opcode == IO_St ? accessSides(store) : AccessSides{};
  if (!s.reg || !isRegister(p, *s.reg, reg) || !operands_equal(*s.mem, *l.mem)) return;
  if (flags_needed_later(p, store, kAllFlags) || !deadAfter(p, store, PR_Ea)) return;
  const TargetOperand byte = *l.reg, memory = *l.mem;
  if (deadAfter(p, store, reg)) {
    store->flags &= ~kEmitBit;
  } else {
    store->opcode = IO_L;
    store->op1 = byte;
    store->op2 = memory;
  }
  load->op1 = register_operand(p, PR_Ea);
  if (kind_of(memory) != OK_RegisterBased && kind_of(memory) != OK_Based)
    load->op2.kind = (memory.kind & ~kKindMask) | OK_Immediate;
  TargetOperand at = register_operand(p, PR_Ea);
  at.kind = OK_Based;
  add->opcode = up ? IO_Inc : IO_Dec;
  add->op1 = at;
  add->op2 = TargetOperand{};
}

bool isShiftOfOneBit(Pass2& p, const TargetInsn* r, unsigned opcode, unsigned reg) {
  return r && r->opcode == opcode && isRegister(p, r->op1, reg) && unqualified(r->op1) && is_plain_number(r->op2) &&
         r->op2.value == 1;
}

// A word shifted left by one bit, sllc rH, #1; sll rL, #1 on the two bytes of one word
// register, is the word added to itself: one add instead of two shifts. The carry and the
// other flags come out otherwise, so nothing after may read them.
void doubleWordByAdd(Pass2& p, TargetInsn* r) {
  if (r->opcode != IO_Sllc || kind_of(r->op1) != OK_Register) return;
  const unsigned high = bound_register(p, r->op1);
  if (!is_byte_register(high) || !isShiftOfOneBit(p, r, IO_Sllc, high)) return;
  TargetInsn* low = insn_next_real(p, r);
  const unsigned word = low && kind_of(low->op1) == OK_Register ? low_part_of(bound_register(p, low->op1)) : 0;
  if (!is_word_register(word) || high_part_of(word) != high) return;
  if (!isShiftOfOneBit(p, low, IO_Sll, low_byte_of(word)) || flags_needed_later(p, low, kAllFlags)) return;
  r->opcode = IO_Add;
  r->op1 = register_operand(p, word);
  r->op2 = register_operand(p, word);
  insn_kill(low);
}

// The address last loaded into ea, while ea and the register it was formed from hold.
struct RememberedAddress {
  const TargetInsn* load = nullptr;
  unsigned base = 0;
};

bool forgetsAddress(Pass2& p, const TargetInsn* r, const RememberedAddress& a) {
  if (r->opcode == IO_Bl || r->opcode == IO_NamedLabel || (r->opcode >= IO_Beq && r->opcode <= IO_Swi)) return true;
  if (r->opcode == IO_RoutineCall && (r->op1.sym == 38 || a.base)) return true;
  if (moves_ea(p, r->op1) || moves_ea(p, r->op2)) return true;
  return insn_writes_register(p, r, PR_Ea) || r->opcode == IO_Lea || (a.base && insn_writes_register(p, r, a.base));
}

void loadAddressOnce(Pass2& p, TargetInsn* r, RememberedAddress& a) {
  const bool intoEa = r->opcode == IO_L && isRegister(p, r->op1, PR_Ea);
  if (intoEa && a.load && operands_equal(r->op2, a.load->op2) && unqualified(r->op2)) {
    insn_kill(r);
    return;
  }
  if (!intoEa) {
    if (a.load && forgetsAddress(p, r, a)) a = RememberedAddress{};
    return;
  }
  const unsigned base = bound_register(p, r->op2);
  a = base == PR_Ea ? RememberedAddress{} : RememberedAddress{r, base == PR_Fp ? 0u : base};
}

}  // namespace

void late_peephole_rules(Pass2& p) {
  RememberedAddress address;
  std::vector<std::string> passedLabels;
  for (TargetInsn* r = insn_first(p); r; r = insn_next(p, r)) {
    if (!insn_is_significant(r)) continue;
    pairWordAccesses(p, r);
    if (TargetInsn* load = pushDoubleAtOnce(p, r)) dropLoadOfTheStore(p, load);
    joinLongAccesses(p, r);
    dropLoadOfTheStore(p, r);
    if (r->opcode == IO_St) apply_store_rules(p, r, passedLabels, true);
    if (r->opcode == IO_NamedLabel && insn_name_of(r)) passedLabels.emplace_back(insn_name_of(r));
    mergeAdditions(p, r);
    doubleWordByAdd(p, r);
    incrementInMemory(p, r);
    if (!(r->flags & kEmitBit)) continue;
    drop_identity_operation(p, r);
    drop_compare_after_load(p, r);
    // An inline assembly text may change ea.
    if (insn_is_real(r)) loadAddressOnce(p, r, address);
    else address = RememberedAddress{};
  }
}

}  // namespace yorva
