// Two rules for a function without calls, pushes or frame whose code opens with one
// straight run (nothing branches into it) and closes with another that ends in its only
// return: what runs between them is entered only from the first and left only into the
// second, so a register the middle does not touch may hold nothing there.
//
// A copy kept on the stack: a scratch word S that the opening run sets with mov S, R and
// that only the closing run reads again is pushed (push R) and popped back into S before
// its first read there. The middle then has S free, and a saved register W (bp, or a word
// of r4-r11 whose partner word goes unused) that only the middle and the runs' parts
// between the push and the pop use moves into S: W's save and restore go, four bytes for
// the two the pop adds. W's uses must be plain (no displacement, which bp has short). The
// stack the function uses stays as it was: the pushed word takes the place of W's save.
//
// A copy made back: mov S2, S1 in the opening run and mov S1, S2 in the closing run, where
// S1 and S2 are er0 and er2, S1 is only written between them and S2 is written again
// before it is read after them: the code between works on S1 where it worked on S2 and on
// S2 where it worked on S1, and both moves go.
#include <array>
#include <vector>

#include "FunctionText.h"
#include "OperandTrees.h"
#include "Pass2.h"
#include "RegisterAssignment.h"
#include "RegisterUse.h"
#include "TargetInsns.h"
#include "TargetPasses.h"

namespace yorva {

namespace {

constexpr unsigned kRegisters = 34;
constexpr unsigned kRefused = 0xFF;
using RegisterMap = std::array<unsigned, kRegisters>;

RegisterMap identityMap() {
  RegisterMap m{};
  for (unsigned r = 0; r < kRegisters; ++r) m[r] = r;
  return m;
}

// A word and its two bytes renamed to another word and its bytes; the long holding either
// may not appear.
void mapWord(RegisterMap& m, unsigned from, unsigned to) {
  m[from] = to;
  m[low_byte_of(from)] = low_byte_of(to);
  m[high_part_of(from)] = high_part_of(to);
  if (const unsigned x = xr_of(from)) m[x] = kRefused;
  if (const unsigned x = xr_of(to)) m[x] = kRefused;
}

RegisterMask mapBytes(const RegisterMap& m, RegisterMask bytes) {
  RegisterMask out = 0;
  for (unsigned r = PR_R15; r <= PR_R0; ++r)
    if (bytes & single_mask(r)) out |= single_mask(m[r]);
  return out;
}

bool namesRegister(const TargetOperand& o) {
  switch (operand_kind(o)) {
    case OK_Register: case OK_RegisterBased: case OK_Based: case OK_Indirect: case OK_IndirectDebug: return true;
    default: return false;
  }
}

// The masks count a written register with the registers that hold it; its bytes say
// exactly what it reaches.
constexpr RegisterMask kByteBits = 0xFFFF0000;
RegisterMask bytesOf(unsigned reg) { return overlap_mask(reg) & kByteBits; }
RegisterMask readBytes(Pass2& p, const TargetInsn* r) { return insn_uses(p, r) & kByteBits; }
RegisterMask writtenBytes(Pass2& p, const TargetInsn* r) { return insn_defs(p, r) & kByteBits; }
RegisterMask references(Pass2& p, const TargetInsn* r) { return readBytes(p, r) | writtenBytes(p, r); }

struct Shape {
  std::vector<TargetInsn*> code;  // the real records in order
  std::size_t opening_end = 0;    // first record after the opening run
  std::size_t closing_start = 0;  // first record of the closing run
};

// Rules that keep a copy on the stack need a function that pushes nothing else and has no
// frame; renaming registers only needs one that calls nothing.
bool refuses(Pass2& p, const TargetInsn* r, bool stackFree) {
  if (op_is_call(r->opcode) || r->opcode == IO_Swi || r->opcode == IO_Rti) return true;
  if (kind_of(r->op1) == OK_FarPointer || kind_of(r->op2) == OK_FarPointer) return true;
  if (!stackFree) return false;
  if (r->opcode == IO_Push || r->opcode == IO_Pop || r->opcode == IO_Movstk) return true;
  return ((insn_uses(p, r) | insn_defs(p, r)) & (single_mask(PR_Sp) | overlap_mask(PR_Fp))) != 0;
}

bool findShape(Pass2& p, Shape& s, bool stackFree) {
  // main saves nothing, an interrupt function everything. Under the stack probe the debug
  // directives place the return address past the saved registers, not past a waiting copy.
  if (is_interrupt_function(p) || is_main_function(p)) return false;
  if (stackFree && p.writer.function.stack_probe) return false;
  bool opening = true;
  std::size_t closing = 0;
  for (TargetInsn* r = insn_first(p); r; r = insn_next(p, r)) {
    if (is_inline_assembly(r)) return false;
    const bool real = insn_is_real(r);
    if (r->opcode == IO_NamedLabel || (real && op_is_branch(r->opcode))) {
      if (opening) s.opening_end = s.code.size();
      opening = false;
      closing = s.code.size() + (real ? 1 : 0);
    }
    if (!real) continue;
    if (refuses(p, r, stackFree)) return false;
    s.code.push_back(r);
  }
  if (opening || s.code.empty() || s.code.back()->opcode != IO_Rt) return false;
  for (std::size_t i = 0; i + 1 < s.code.size(); ++i)
    if (s.code[i]->opcode == IO_Rt) return false;
  s.closing_start = closing;
  return s.opening_end <= s.closing_start;
}


bool isWordMove(Pass2& p, const TargetInsn* r, unsigned to, unsigned from) {
  return r->opcode == IO_Mov && plain_word_register(p, r->op1) == to && plain_word_register(p, r->op2) == from &&
         !((r->op1.kind | r->op2.kind) & kQualMask);
}

void setRegister(Pass2& p, TargetOperand& o, unsigned reg) {
  o.reg = (o.reg & ~kRegMask) | reg;
  o.vreg = fixed_register(p, reg);
}

// Renames the registers of code[from, to) by the map; false, with nothing changed, when an
// instruction names a refused register or what it reads and writes does not follow the map.
bool renameSpan(Pass2& p, const Shape& s, std::size_t from, std::size_t to, const RegisterMap& m, bool plainOnly) {
  std::vector<TargetInsn> saved;
  for (std::size_t i = from; i < to; ++i) saved.push_back(*s.code[i]);
  auto restore = [&] {
    for (std::size_t i = from; i < to; ++i) *s.code[i] = saved[i - from];
    return false;
  };
  for (std::size_t i = from; i < to; ++i) {
    TargetInsn* r = s.code[i];
    const RegisterMask uses = mapBytes(m, readBytes(p, r)), defs = mapBytes(m, writtenBytes(p, r));
    for (TargetOperand* o : {&r->op1, &r->op2}) {
      if (!namesRegister(*o)) continue;
      const unsigned reg = bound_register(p, *o);
      if (reg >= kRegisters || m[reg] == reg) continue;
      if (m[reg] == kRefused) return restore();
      const unsigned k = operand_kind(*o);
      const bool plain =
          k == OK_Register || ((k == OK_Indirect || k == OK_Based) && !o->value && !is_symbolic(*o) && !o->sym);
      if (plainOnly && !plain) return restore();
      if (o->kind & kQualMask) return restore();
      setRegister(p, *o, m[reg]);
    }
    if (readBytes(p, r) != uses || writtenBytes(p, r) != defs) return restore();
  }
  return true;
}

// The variables that lived in a renamed register live in the new one.
void renameHomes(Pass2& p, unsigned from, unsigned to) {
  for (std::uint16_t v = 1; v < variable_count(p); ++v) {
    VariableEntry* e = variable_entry(p, v);
    if (e->home && e->kind != 255 && physical_register_of(p, e->home) == from) e->home = fixed_register(p, to);
  }
}

// ----- A copy kept on the stack.

// The saved word that can move into the scratch word: its uses all lie in (after, before)
// and no long holding it, nor its partner word, appears anywhere.
unsigned savedWordFor(Pass2& p, const Shape& s, std::size_t after, std::size_t before) {
  static constexpr std::pair<PhysicalRegister, PhysicalRegister> kSaved[] = {
      {PR_Bp, PR_None}, {PR_Er4, PR_Er6}, {PR_Er6, PR_Er4}, {PR_Er8, PR_Er10}, {PR_Er10, PR_Er8}};
  RegisterMask used = 0;
  for (const TargetInsn* r : s.code) used |= references(p, r);
  for (const auto& [w, partner] : kSaved) {
    if (!(used & bytesOf(w)) || (partner && (used & bytesOf(partner)))) continue;
    bool inside = true;
    for (std::size_t i = 0; i < s.code.size() && inside; ++i)
      if (references(p, s.code[i]) & bytesOf(w)) inside = i > after && i < before;
    if (inside) return w;
  }
  return PR_None;
}

bool keepCopyOnStack(Pass2& p, const Shape& s, unsigned scratch) {
  const RegisterMask mine = bytesOf(scratch);
  std::size_t write = s.code.size(), firstRead = s.code.size();
  for (std::size_t i = 0; i < s.code.size(); ++i) {
    if (!(references(p, s.code[i]) & mine)) continue;
    if (i < s.opening_end) {
      write = i;
      continue;
    }
    if (i < s.closing_start || write == s.code.size()) return false;
    if (firstRead == s.code.size()) firstRead = i;
  }
  if (firstRead == s.code.size()) return false;
  TargetInsn* copy = s.code[write];
  const unsigned source = plain_word_register(p, copy->op2);
  if (!source || source == scratch || !isWordMove(p, copy, scratch, source)) return false;
  // The push sets no flags where the move set some; the pop sets them all.
  if (flags_needed_later(p, copy, kAllFlags) || flags_needed_later(p, s.code[firstRead - 1], kAllFlags))
    return false;
  const unsigned saved = savedWordFor(p, s, write, firstRead);
  if (!saved) return false;
  RegisterMap m = identityMap();
  mapWord(m, saved, scratch);
  if (!renameSpan(p, s, write + 1, firstRead, m, saved == PR_Bp)) return false;
  copy->opcode = IO_Push;
  copy->op1 = copy->op2;
  copy->op2 = TargetOperand{};
  const std::uint16_t n = insn_new(p);
  TargetInsn* pop = insn_at(p, n);
  pop->opcode = IO_Pop;
  pop->op1 = register_operand(p, scratch);
  insn_insert_before(p, s.code[firstRead], n);
  // The stack probe and the stack report count the word it waits in.
  p.writer.function.extra_stack = static_cast<std::uint16_t>(p.writer.function.extra_stack + 2);
  renameHomes(p, saved, scratch);
  return true;
}

// ----- A copy made back.

bool onlyWritten(Pass2& p, const Shape& s, std::size_t from, std::size_t to, unsigned reg) {
  for (std::size_t i = from; i < to; ++i)
    if (readBytes(p, s.code[i]) & bytesOf(reg)) return false;
  return true;
}

// After code[at], reg is written whole before any read of it.
bool deadAfter(Pass2& p, const Shape& s, std::size_t at, unsigned reg) {
  for (std::size_t i = at + 1; i < s.code.size(); ++i) {
    if (readBytes(p, s.code[i]) & bytesOf(reg)) return false;
    if ((writtenBytes(p, s.code[i]) & bytesOf(reg)) == bytesOf(reg)) return true;
  }
  return false;
}

bool makeCopyBack(Pass2& p, const Shape& s, unsigned s1, unsigned s2) {
  std::size_t open = s.code.size(), close = s.code.size();
  for (std::size_t i = 0; i < s.opening_end; ++i)
    if (isWordMove(p, s.code[i], s2, s1)) open = i;
  for (std::size_t i = s.code.size(); i-- > s.closing_start;)
    if (isWordMove(p, s.code[i], s1, s2)) close = i;
  if (open == s.code.size() || close == s.code.size() || open >= close) return false;
  if (!onlyWritten(p, s, open + 1, close, s1) || !deadAfter(p, s, close, s2)) return false;
  if (flags_needed_later(p, s.code[open], kAllFlags) || flags_needed_later(p, s.code[close], kAllFlags)) return false;
  RegisterMap m = identityMap();
  mapWord(m, s1, s2);
  mapWord(m, s2, s1);
  if (!renameSpan(p, s, open + 1, close, m, false)) return false;
  insn_kill(s.code[open]);
  insn_kill(s.code[close]);
  // What lived in S2 over the span, and in S1 after it, now lives in S1 throughout.
  renameHomes(p, s2, s1);
  return true;
}

}  // namespace

bool keep_copies_on_stack(Pass2& p) {
  bool changed = false;
  for (const unsigned scratch : {PR_Er2, PR_Er0}) {
    Shape s;
    if (findShape(p, s, true) && keepCopyOnStack(p, s, scratch)) changed = true;
  }
  for (const auto& [s1, s2] : {std::pair{PR_Er0, PR_Er2}, std::pair{PR_Er2, PR_Er0}}) {
    Shape s;
    if (findShape(p, s, false) && makeCopyBack(p, s, s1, s2)) changed = true;
  }
  return changed;
}

}  // namespace yorva
