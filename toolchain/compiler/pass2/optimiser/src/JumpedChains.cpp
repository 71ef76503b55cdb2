// Code that only jumps reach, moved to the jump: a chain of records from a label that no
// record falls into (the significant record before it ends the flow) up to the first
// unconditional jump or return takes the place of a jump to that label, and the jump goes.
// The dispatch of a switch, which the first pass puts after the cases with a jump to it at
// the start, so comes first; the case before the dispatch then often ends with a jump to
// the record after the dispatch, which the next pass drops. Branches name their labels,
// so nothing else changes. A chain with another label, a source line record, a stasm line
// or the jump itself inside stays: the code that a line's debug directives describe moves
// with none of them, so a build with them and one without move the same chains.

#include "Pass2.h"
#include "TargetPasses.h"

namespace yorva {

namespace {

bool endsWithoutFallingThrough(unsigned op) { return op == IO_Bal || op == IO_B || op == IO_Rt || op == IO_Rti; }

const char* jumpTarget(const TargetInsn* r) {
  return (r->opcode == IO_Bal || r->opcode == IO_B) && kind_of(r->op1) == OK_Named && r->op1.name ? *r->op1.name : nullptr;
}

TargetInsn* significantBefore(Pass2& p, const TargetInsn* r) {
  for (TargetInsn* q = insn_prev(p, r); q && q != insn_head(p); q = insn_prev(p, q))
    if (insn_is_significant(q)) return q;
  return nullptr;
}

// The last record of the chain that starts at `label`, when it may move in place of `jump`.
TargetInsn* chainEnd(Pass2& p, TargetInsn* label, const TargetInsn* jump) {
  const TargetInsn* before = significantBefore(p, label);
  if (!before || !insn_is_real(before) || !endsWithoutFallingThrough(before->opcode)) return nullptr;
  for (TargetInsn* r = insn_next(p, label); r; r = insn_next(p, r)) {
    if (r == jump || r->opcode == IO_NamedLabel || r->opcode == IO_Label || r->opcode == IO_Stasm) return nullptr;
    if (insn_is_real(r) && endsWithoutFallingThrough(r->opcode)) return r;
  }
  return nullptr;
}

// Unlinks the records from `first` to `last` and links them in after `at`.
void moveAfter(Pass2& p, TargetInsn* first, TargetInsn* last, TargetInsn* at) {
  insn_at(p, first->prev)->next = last->next;
  if (last->next) insn_at(p, last->next)->prev = first->prev;
  else insn_set_tail(p, insn_at(p, first->prev));
  last->next = at->next;
  if (at->next) insn_at(p, at->next)->prev = last->self;
  else insn_set_tail(p, last);
  at->next = first->self;
  first->prev = at->self;
}

}  // namespace

void move_jumped_chains(Pass2& p) {
  for (TargetInsn* jump = insn_first(p); jump; jump = insn_next(p, jump)) {
    const char* name = insn_is_real(jump) ? jumpTarget(jump) : nullptr;
    TargetInsn* label = name ? named_label(p, name) : nullptr;
    TargetInsn* end = label ? chainEnd(p, label, jump) : nullptr;
    if (!end) continue;
    moveAfter(p, label, end, jump);
    insn_kill(jump);
    jump = end;
  }
}

}  // namespace yorva
