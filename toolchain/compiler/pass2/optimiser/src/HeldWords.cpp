// A word that main forms again and again from two byte numbers (mov r0, #BYTE1 OFFSET _x;
// mov r1, #BYTE2 OFFSET _x, four bytes each time an address goes to a call) is formed once
// at the start in a callee-kept register that nothing else in main touches, and each later
// forming becomes a move from it, two bytes. main saves no register, so the holder costs
// only its one forming: from three formings on the function is shorter.
#include <vector>

#include "FunctionText.h"
#include "Pass2.h"
#include "RegisterUse.h"
#include "TargetInsns.h"
#include "TargetPasses.h"
#include "VariableRegisters.h"

namespace yorva {

namespace {

constexpr PhysicalRegister kWords[] = {PR_Er0, PR_Er2, PR_Er4, PR_Er6, PR_Er8, PR_Er10, PR_Bp};
constexpr PhysicalRegister kHolders[] = {PR_Er4, PR_Er6, PR_Er8, PR_Er10};
constexpr std::size_t kFewestFormings = 3;

// Two byte moves of numbers into the low and the high byte of one word register, one
// straight after the other.
struct Forming {
  TargetInsn* first;
  TargetInsn* second;
  PhysicalRegister word;
  const TargetOperand* low;   // the numbers of the low and the high byte
  const TargetOperand* high;
};

bool isByteNumberMove(Pass2& p, const TargetInsn* r) {
  return r && r->opcode == IO_Mov && is_plain_byte_register(p, r->op1) && !(r->op1.kind & kIsVarBit) &&
         kind_of(r->op2) == OK_Immediate;
}

// The next instruction, none when a label comes first: a branch may enter there.
TargetInsn* nextInSequence(Pass2& p, const TargetInsn* r) {
  for (TargetInsn* q = insn_next(p, r); q; q = insn_next(p, q)) {
    if (q->opcode == IO_Label || q->opcode == IO_NamedLabel) return nullptr;
    if (insn_is_significant(q)) return q;
  }
  return nullptr;
}

bool formsWord(Pass2& p, TargetInsn* first, Forming& f) {
  TargetInsn* second = nextInSequence(p, first);
  if (!isByteNumberMove(p, first) || !isByteNumberMove(p, second)) return false;
  const unsigned a = phys_of(first->op1), b = phys_of(second->op1);
  for (PhysicalRegister w : kWords) {
    const unsigned lo = low_byte_of(w), hi = high_part_of(w);
    if ((a == lo && b == hi) || (a == hi && b == lo)) {
      f = {first, second, w, a == lo ? &first->op2 : &second->op2, a == lo ? &second->op2 : &first->op2};
      // The word move sets Z and S from the whole word, the byte move from its byte.
      return !flags_needed_later(p, second, kFlagZ | kFlagS);
    }
  }
  return false;
}

bool sameNumbers(const Forming& a, const Forming& b) {
  return operands_equal(*a.low, *b.low) && operands_equal(*a.high, *b.high);
}

// The bytes r0-r15 an instruction reads or writes, by its operands and by what it implies.
std::uint16_t touchedBytes(Pass2& p, const TargetInsn* r) {
  const InsnRegisterEffect e = insn_register_effect(p, r);
  std::uint16_t bytes = e.reads | e.writes;
  const RegisterMask named = (insn_uses(p, r) | insn_defs(p, r)) & (kByteRegisters | kWordRegisters);
  for (unsigned reg = 0; reg < 32; ++reg)
    if (named & single_mask(reg)) bytes |= register_bytes(reg);
  return bytes;
}

// The callee-kept word that no instruction reads or writes; PR_None when every one is taken.
PhysicalRegister freeHolder(Pass2& p) {
  std::uint16_t touched = 0;
  for (TargetInsn* r = insn_first(p); r; r = insn_next(p, r)) {
    if (!insn_is_significant(r)) continue;
    if (is_inline_assembly(r) || r->opcode == IO_Swi) return PR_None;
    touched |= touchedBytes(p, r);
  }
  for (PhysicalRegister h : kHolders)
    if (!(touched & register_bytes(h))) return h;
  return PR_None;
}

TargetInsn* byteMove(Pass2& p, unsigned reg, const TargetOperand& number) {
  TargetInsn* n = insn_at(p, insn_new(p));
  n->opcode = IO_Mov;
  n->op1 = register_operand(p, reg);
  n->op2 = number;
  return n;
}

void holdWord(Pass2& p, const std::vector<Forming>& formings, PhysicalRegister holder) {
  TargetInsn* start = insn_first(p);
  const TargetOperand low = *formings.front().low, high = *formings.front().high;
  insn_insert_before(p, start, byteMove(p, low_byte_of(holder), low)->self);
  insn_insert_before(p, start, byteMove(p, high_part_of(holder), high)->self);
  for (const Forming& f : formings) {
    insn_kill(f.first);
    f.second->op1 = register_operand(p, f.word);
    f.second->op2 = register_operand(p, holder);
  }
}

}  // namespace

void hold_repeated_words(Pass2& p) {
  if (!is_main_function(p) || is_interrupt_function(p)) return;
  std::vector<Forming> all;
  for (TargetInsn* r = insn_first(p); r; r = insn_next(p, r)) {
    Forming f{};
    if (insn_is_real(r) && formsWord(p, r, f)) {
      all.push_back(f);
      r = f.second;
    }
  }
  // The word formed most often is held; one holder is all main is likely to spare.
  std::vector<Forming> best;
  for (const Forming& f : all) {
    std::vector<Forming> same;
    for (const Forming& g : all)
      if (sameNumbers(f, g)) same.push_back(g);
    if (same.size() > best.size()) best = same;
  }
  if (best.size() < kFewestFormings) return;
  const PhysicalRegister holder = freeHolder(p);
  if (holder == PR_None || flags_needed_later(p, insn_head(p), kFlagZ | kFlagS)) return;
  holdWord(p, best, holder);
  compute_register_usage(p);
}

}  // namespace yorva
