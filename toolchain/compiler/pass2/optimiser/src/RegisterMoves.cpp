// Two passes over register moves. After mov D, S the two registers hold one value until
// either is written: reads of D's bytes take S's bytes instead, so the move may become
// dead, and a copy back into S is a move to itself. And a block that several blocks jump
// to, each ending with the same instruction, does that instruction once at its start.
#include <algorithm>

#include "BlockOptimiser.h"
#include "FlowGraph.h"
#include "FlowPasses.h"
#include "Pass2.h"
#include "RegisterUse.h"

namespace yorva {

namespace {

unsigned registerOf(Pass2& p, const TargetOperand& o) { return kind_of(o) == OK_Register ? bound_register(p, o) : 0; }

bool endsTheFold(const TargetInsn* r) {
  return r->opcode == IO_B || r->opcode == IO_Bal || r->opcode == IO_NamedLabel || r->opcode == IO_Rt ||
         r->opcode == IO_Rti;
}

// The byte halves of D that read operands of r name become the same halves of S.
void renameReads(Pass2& p, TargetInsn* r, unsigned d, unsigned s) {
  if (op_is_call(r->opcode) || r->opcode == IO_Swi || r->opcode == IO_Movstk || r->opcode == IO_Movreg) return;
  const OpcodeInfo& info = opcode_info(r->opcode);
  for (int i = 0; i < 2; ++i) {
    TargetOperand& o = i ? r->op2 : r->op1;
    if ((i ? info.use2 : info.use1) != OU_Read || kind_of(o) != OK_Register) continue;
    const unsigned reg = bound_register(p, o);
    const unsigned to = reg == low_part_of(d) ? low_part_of(s) : reg == high_part_of(d) ? high_part_of(s) : 0;
    if (!to) continue;
    o.reg = (o.reg & ~kRegMask) | to;
    o.vreg = fixed_register(p, to);
  }
}

void foldMove(Pass2& p, TargetInsn* move) {
  const unsigned d = registerOf(p, move->op1), s = registerOf(p, move->op2);
  if (d < PR_Fp || s < PR_Fp || d >= 32 || s >= 32 || d == s) return;
  for (TargetInsn* r = insn_next_real(p, move); r && !endsTheFold(r); r = insn_next_real(p, r)) {
    if (is_self_move(p, r)) continue;
    const RegisterMask defs = insn_defs(p, r);
    if (defs & single_mask(s)) {
      if (r->opcode == IO_Mov && registerOf(p, r->op1) == s && registerOf(p, r->op2) == d) {
        r->op2.reg = (r->op2.reg & ~kRegMask) | s;
        r->op2.vreg = fixed_register(p, s);
      }
      return;
    }
    if (is_word_register(d) && is_word_register(s)) renameReads(p, r, d, s);
    if (defs & single_mask(d)) return;
  }
}

// The last instruction of a block that is not a branch.
TargetInsn* lastNonBranch(Pass2& p, std::uint16_t block) {
  const BlockRecord* b = block_record(p, block);
  if (!b->first_marker || !b->last_marker) return nullptr;
  for (TargetInsn* r = insn_at(p, b->last_marker); r && r->self != b->first_marker; r = insn_prev(p, r))
    if (insn_is_real(r) && opcode_info(r->opcode).cls != CL_Branch) return r->opcode == IO_NamedLabel ? nullptr : r;
  return nullptr;
}

// Operands compared by the registers they are bound to.
bool sameOperand(Pass2& p, const TargetOperand& a, const TargetOperand& b) {
  TargetOperand x = a, y = b;
  x.reg = (x.reg & ~kRegMask) | bound_register(p, a);
  y.reg = (y.reg & ~kRegMask) | bound_register(p, b);
  x.vreg = y.vreg = 0;
  if (kind_of(a) == OK_FarPointer && segment_register_of(p, a) != segment_register_of(p, b)) return false;
  return operands_equal(x, y);
}

bool sameInstruction(Pass2& p, const TargetInsn* a, const TargetInsn* b) {
  return a->opcode == b->opcode && sameOperand(p, a->op1, b->op1) && sameOperand(p, a->op2, b->op2);
}

// Where a copy goes at the start of a block: after its named label when it begins with one.
TargetInsn* blockStart(Pass2& p, std::uint16_t block) {
  TargetInsn* start = insn_at(p, block_record(p, block)->first_marker);
  TargetInsn* first = insn_next_real(p, start);
  return first && first->opcode == IO_NamedLabel ? first : start;
}

bool mergeOneTail(Pass2& p, std::uint16_t block, const std::vector<std::uint16_t>& preds) {
  std::vector<TargetInsn*> tails;
  for (std::uint16_t pred : preds) {
    TargetInsn* t = lastNonBranch(p, pred);
    if (!t || (!tails.empty() && !sameInstruction(p, t, tails.front()))) return false;
    tails.push_back(t);
  }
  TargetInsn* copy = insn_at(p, insn_new(p));
  const std::uint16_t self = copy->self;
  *copy = *tails.front();
  copy->self = self;
  copy->seq = 0;
  insn_insert_after(p, blockStart(p, block), self);
  for (TargetInsn* t : tails) insn_kill(t);
  return true;
}

}  // namespace

void fold_register_moves(Pass2& p) {
  for (TargetInsn* r = insn_first(p); r; r = insn_next(p, r))
    if (insn_is_real(r) && r->opcode == IO_Mov) foldMove(p, r);
}

// The empty block after a jump or a return falls into the next label, but nothing enters
// it: it is no way into the join.
bool isDeadEnd(Pass2& p, std::uint16_t block) {
  const BlockRecord* b = block_record(p, block);
  if (b->preds || !b->first_marker || !b->last_marker) return false;
  for (TargetInsn* r = insn_at(p, b->first_marker); r && r->self != b->last_marker; r = insn_next(p, r))
    if (insn_is_real(r)) return false;
  return true;
}

void merge_common_tails(Pass2& p) {
  for (std::uint16_t b : blocks_in_layout(p)) {
    if (!block_record(p, b)->first_marker) continue;
    std::vector<std::uint16_t> preds = block_predecessors(p, b);
    preds.erase(std::remove_if(preds.begin(), preds.end(), [&](std::uint16_t x) { return isDeadEnd(p, x); }), preds.end());
    if (preds.size() < 2 || preds.size() >= 1023) continue;
    bool single = true;
    for (std::uint16_t pred : preds) {
      const std::vector<std::uint16_t> succs = block_successors(p, pred);
      single &= succs.size() == 1 && succs.front() == b && pred != b;
    }
    while (single && mergeOneTail(p, b, preds)) {
    }
  }
}

}  // namespace yorva
