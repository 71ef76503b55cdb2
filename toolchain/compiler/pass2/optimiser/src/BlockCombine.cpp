// Pairs merged inside each block: a save and restore around nothing, two pushes or pops of
// the halves of qr0, two byte moves that are one word move, and runs of stack-pointer
// adjustments summed into as few as fit the short form. A merge that changes the flags a
// later instruction reads does not apply.
#include "FlowGraph.h"
#include "FlowPasses.h"
#include "Pass2.h"

namespace yorva {

namespace {

struct BlockSpan {
  TargetInsn* first;
  TargetInsn* last;
};

bool isRegister(Pass2& p, const TargetOperand& o, unsigned reg) {
  return kind_of(o) == OK_Register && bound_register(p, o) == reg;
}
unsigned registerOf(Pass2& p, const TargetOperand& o) { return kind_of(o) == OK_Register ? bound_register(p, o) : 0; }

void setRegister(Pass2& p, TargetOperand& o, unsigned reg) {
  o.reg = (o.reg & ~kRegMask) | reg;
  o.vreg = reg < 32 ? fixed_register(p, reg) : 0;
}

TargetInsn* nextIn(Pass2& p, const BlockSpan& s, TargetInsn* r, bool (*accept)(const TargetInsn*)) {
  for (TargetInsn* n = r == s.last ? nullptr : insn_next(p, r); n; n = n == s.last ? nullptr : insn_next(p, n))
    if (accept(n)) return n;
  return nullptr;
}

// push R; mov fp, sp; pop R: a frame set up and dropped at once.
void dropEmptyFrame(Pass2& p, const BlockSpan& s) {
  for (TargetInsn* a = s.first; a; a = nextIn(p, s, a, insn_is_significant)) {
    if (!insn_is_real(a) || a->opcode != IO_Push) continue;
    TargetInsn* m = nextIn(p, s, a, insn_is_significant);
    TargetInsn* b = m ? nextIn(p, s, m, insn_is_significant) : nullptr;
    if (!b || m->opcode != IO_Mov || !isRegister(p, m->op1, PR_Fp) || !isRegister(p, m->op2, PR_Sp)) continue;
    if (b->opcode != IO_Pop || registerOf(p, b->op1) != registerOf(p, a->op1) || flags_needed_later(p, b, kAllFlags))
      continue;
    for (TargetInsn* r : {a, m, b}) insn_kill(r);
  }
}

bool isByteMove(Pass2& p, const TargetInsn* r) {
  return r->opcode == IO_Mov && is_byte_register(registerOf(p, r->op1)) && is_byte_register(registerOf(p, r->op2)) &&
         registerOf(p, r->op1) != PR_Dsr && registerOf(p, r->op2) != PR_Dsr;
}

// mov rL, rM; mov rL+1, rM+1 with both low bytes of word registers: one word move.
bool joinByteMoves(Pass2& p, TargetInsn* a, TargetInsn* b) {
  if (!isByteMove(p, a) || !isByteMove(p, b)) return false;
  const unsigned d = registerOf(p, a->op1), s = registerOf(p, a->op2);
  if (!((d - PR_R15) & 1) || !((s - PR_R15) & 1)) return false;
  if (registerOf(p, b->op1) != d - 1 || registerOf(p, b->op2) != s - 1 || flags_needed_later(p, b, kFlagZ | kFlagS))
    return false;
  setRegister(p, a->op1, low_part_of(d));
  setRegister(p, a->op2, low_part_of(s));
  insn_kill(b);
  return true;
}

void combinePair(Pass2& p, TargetInsn* a, TargetInsn* b) {
  const unsigned ra = registerOf(p, a->op1), rb = registerOf(p, b->op1);
  if (a->opcode == IO_Push && b->opcode == IO_Push && ra == PR_Xr4 && rb == PR_Xr0) {
    insn_kill(a);
    setRegister(p, b->op1, PR_Qr0);
  } else if (a->opcode == IO_Pop && b->opcode == IO_Pop && ra == PR_Xr0 && rb == PR_Xr4) {
    insn_kill(b);
    setRegister(p, a->op1, PR_Qr0);
  } else if (a->opcode == IO_Push && b->opcode == IO_Pop && ra && ra == rb && !flags_needed_later(p, b, kAllFlags)) {
    insn_kill(a);
    insn_kill(b);
  } else {
    joinByteMoves(p, a, b);
  }
}

void combinePairs(Pass2& p, const BlockSpan& s) {
  for (TargetInsn* a = s.first; a; a = nextIn(p, s, a, insn_is_real)) {
    if (!insn_is_real(a)) continue;
    TargetInsn* b = nextIn(p, s, a, insn_is_real);
    if (b) combinePair(p, a, b);
  }
}

bool isStackAdjust(Pass2& p, const TargetInsn* r) {
  return r->opcode == IO_Add && isRegister(p, r->op1, PR_Sp) && kind_of(r->op2) == OK_Immediate && !is_symbolic(r->op2);
}

bool breaksRun(Pass2& p, TargetInsn* r) {
  const unsigned op = r->opcode;
  if (op_is_call(op) || op == IO_Swi || op == IO_Movstk || op == IO_Push || op == IO_Pop) return true;
  for (const TargetOperand* o : {&r->op1, &r->op2})
    if (kind_of(*o) && bound_register(p, *o) == PR_Sp) return true;
  return false;
}

// Walked backwards: each adjustment is summed into the nearest later one of its run.
void sumStackAdjustments(Pass2& p, const BlockSpan& s) {
  TargetInsn* acc = nullptr;
  for (TargetInsn* r = s.last; r; r = r == s.first ? nullptr : insn_prev(p, r)) {
    if (!insn_is_real(r)) continue;
    if (!isStackAdjust(p, r)) {
      if (breaksRun(p, r)) acc = nullptr;
      continue;
    }
    if (!acc || flags_needed_later(p, acc, kAllFlags)) {
      acc = r;
      continue;
    }
    const std::int32_t sum = static_cast<std::int16_t>(r->op2.value) + static_cast<std::int16_t>(acc->op2.value);
    if (sum == 0) {
      r->flags &= ~kEmitBit;
      acc->flags &= ~kEmitBit;
      acc = nullptr;
    } else if (sum >= -128 && sum <= 127) {
      r->flags &= ~kEmitBit;
      acc->op2.value = sum;
    } else {
      acc = r;
    }
  }
}

}  // namespace

void combine_per_block(Pass2& p) {
  for (std::uint16_t b : blocks_in_layout(p)) {
    const BlockRecord* record = block_record(p, b);
    if (!record->first_marker || !record->last_marker) continue;
    const BlockSpan s{insn_at(p, record->first_marker), insn_at(p, record->last_marker)};
    dropEmptyFrame(p, s);
    combinePairs(p, s);
    combinePairs(p, s);
    sumStackAdjustments(p, s);
  }
}

}  // namespace yorva
