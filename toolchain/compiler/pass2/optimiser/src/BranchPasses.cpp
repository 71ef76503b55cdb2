// The branch passes of the target pass driver: branches over jumps, jumps to a shared exit,
// jumps to the next record, jumps to the bare return, branch relaxation by the estimated
// sizes, and the tail call. Branch targets are named labels (kind 9) compared by name.
#include <cstdio>
#include <cstring>

#include "BranchReach.h"
#include "Diag.h"
#include "FunctionText.h"
#include "Pass2.h"
#include "SelectionTokens.h"
#include "TargetPasses.h"

namespace yorva {

namespace {

// Holds only while the conditional branch opcodes lie without a gap from IO_Beq to IO_Bns;
// relax_branches leans on the same ordering, with its range running on to IO_Bal.
bool isConditional(unsigned op) { return op >= IO_Beq && op <= IO_Bns; }
bool isJump(unsigned op) { return op == IO_Bal || op == IO_B; }

// Null for a target that is not a named label, which the passes below take as a branch to leave
// alone.
const char* targetName(const TargetInsn* r) {
  return kind_of(r->op1) == OK_Named && r->op1.name ? *r->op1.name : nullptr;
}

bool namedLabel(const TargetInsn* r, const char* name) {
  return r && r->opcode == IO_NamedLabel && insn_name_of(r) && name && std::strcmp(insn_name_of(r), name) == 0;
}

TargetInsn* firstNamedLabel(Pass2& p, const char* name) {
  for (TargetInsn* r = insn_first(p); r; r = insn_next(p, r))
    if (insn_is_significant(r) && namedLabel(r, name)) return r;
  return nullptr;
}

// The record is not yet in the instruction list; the caller fills it in and links it with
// insn_insert_after.
std::uint16_t newRecord(Pass2& p, unsigned opcode) {
  const std::uint16_t n = insn_new(p);
  insn_at(p, n)->opcode = static_cast<std::uint8_t>(opcode);
  return n;
}

}  // namespace

// The bytes of the epilogue, as the writer will print it for a return.
unsigned epilogue_size(Pass2& p) {
  const FunctionFacts& f = p.writer.function;
  // Starts with the return's own 2 bytes. A result of exactly 2 therefore means nothing is popped
  // or released first, which branch_to_exit_as_return and tail_call both test for.
  unsigned size = 2;
  if (is_interrupt_function(p)) size += f.saved_size;
  else if (f.calls_seen && p.target_passes.calls_many) size += 2;
  if (f.frame_size) size += 2;
  if (f.used_regs & (1u << PR_Fp)) size += 2;
  // Every saved register is popped on the way out too (xr4 with xr0 as the one qr0).
  const RegisterMask m = f.save_mask;
  for (unsigned r = PR_Xr8; r <= PR_Er0; ++r)
    if (r != PR_Fp && (m & single_mask(r)) && !(r == PR_Xr0 && (m & single_mask(PR_Xr4)))) size += 2;
  return size;
}

std::uint16_t next_far_label_number(Pass2& p) { return next_generated_label_number(p); }

// "_$M" and at most five digits of a 16-bit number take 9 bytes with the terminator, so the buffer
// suffices.
std::string new_far_label(Pass2& p) {
  char name[16];
  std::snprintf(name, sizeof name, "_$M%hu", next_far_label_number(p));
  return name;
}

// For example, beq L1; bal L2; L1: becomes bne L2; L1:. The label must be the first significant
// record after the jump, and it stays because other branches may name it.
void invert_branch_over_jump(Pass2& p) {
  for (TargetInsn* c = insn_first(p); c; c = insn_next(p, c)) {
    if (!insn_is_significant(c) || !isConditional(c->opcode)) continue;
    TargetInsn* j = insn_next_significant(p, c);
    TargetInsn* l = j ? insn_next_significant(p, j) : nullptr;
    if (!j || !isJump(j->opcode) || !namedLabel(l, targetName(c))) continue;
    c->opcode = opcode_info(c->opcode).inverse;
    c->op1 = j->op1;
    c->op2 = j->op2;
    insn_kill(j);
  }
}

// Follows one jump per branch: with L1: bal L2 and L2: bal L3, a branch to L1 ends at L2. A cycle
// of jumps therefore cannot hang the walk.
void redirect_to_shared_exit(Pass2& p) {
  for (TargetInsn* c = insn_first(p); c; c = insn_next(p, c)) {
    if (!insn_is_significant(c) || !isConditional(c->opcode) || !targetName(c)) continue;
    TargetInsn* label = firstNamedLabel(p, targetName(c));
    TargetInsn* next = label ? insn_next_significant(p, label) : nullptr;
    if (next && next->opcode == IO_Bal && targetName(next)) c->op1.name = next->op1.name;
  }
}

void remove_branch_to_next(Pass2& p) {
  for (TargetInsn* r = insn_first(p); r; r = insn_next(p, r)) {
    if (!insn_is_real(r) || !op_is_branch(r->opcode) || !targetName(r)) continue;
    // Several labels may stand in a row, so the search goes on through the whole run; a match on
    // any of them makes the branch redundant.
    for (TargetInsn* l = insn_next_significant(p, r); l && l->opcode == IO_NamedLabel; l = insn_next_significant(p, l)) {
      if (!namedLabel(l, targetName(r))) continue;
      insn_kill(r);
      break;
    }
  }
}

// Replacing a jump by a bare return is valid only if the epilogue is nothing but that return,
// hence the tests on the saved registers and the size of 2.
void branch_to_exit_as_return(Pass2& p) {
  const FunctionFacts& f = p.writer.function;
  if (is_main_function(p) || (f.save_mask & ((1u << PR_Xr8) | (1u << PR_Xr4))) || epilogue_size(p) != 2) return;
  const char* exit = nullptr;
  for (TargetInsn* r = insn_first(p); r && !exit; r = insn_next(p, r)) {
    if (!insn_is_significant(r) || r->opcode != IO_NamedLabel) continue;
    TargetInsn* next = insn_next_significant(p, r);
    if (next && next->opcode == IO_Rt) exit = insn_name_of(r);
  }
  if (!exit) return;
  for (TargetInsn* r = insn_first(p); r; r = insn_next(p, r)) {
    if (!insn_is_real(r) || !isJump(r->opcode) || !targetName(r) || std::strcmp(targetName(r), exit) != 0) continue;
    r->opcode = IO_Rt;
    r->op1 = TargetOperand{};
    r->op2 = TargetOperand{};
    r->size = 2;
  }
}

// Must run before relax_branches, which looks targets up in this table. Both add up reach_size
// over the same significant records, so their offsets are comparable.
void compute_label_offsets(Pass2& p) {
  unsigned offset = 0;
  for (TargetInsn* r = insn_first(p); r; r = insn_next(p, r)) {
    if (!insn_is_significant(r)) continue;
    offset += reach_size(p, r);
    if (r->opcode == IO_NamedLabel && insn_name_of(r)) p.target_passes.label_offsets[insn_name_of(r)] = static_cast<std::uint16_t>(offset);
  }
}

bool relax_branches(Pass2& p) {
  bool changed = false;
  int offset = 0;
  const ShortReach reach = short_reach(p);
  for (TargetInsn* r = insn_first(p); r; r = insn_next(p, r)) {
    if (!insn_is_significant(r)) continue;
    offset += reach_size(p, r);
    if (r->opcode < IO_Beq || r->opcode > IO_Bal || !targetName(r)) continue;
    const auto at = p.target_passes.label_offsets.find(targetName(r));
    if (at == p.target_passes.label_offsets.end()) continue;
    // The offset already includes the branch, so the distance counts from its end: a label at 300
    // and a branch ending at 40 give 260, beyond the usual 254 ahead.
    const int distance = at->second - offset;
    if (reach.fits(distance)) continue;
    changed = true;
    if (r->opcode == IO_Bal) {
      r->opcode = IO_B;
      r->size = static_cast<std::uint8_t>(r->size + 2);
      continue;
    }
    // A conditional branch out of reach, beq far, becomes bne near; b far; near:. The jump must
    // copy the old target before the branch is pointed at the new label.
    const std::uint16_t jump = newRecord(p, IO_B);
    const std::uint16_t label = newRecord(p, IO_NamedLabel);
    TargetInsn* j = insn_at(p, jump);
    j->op1 = r->op1;
    j->size = 4;
    TargetInsn* l = insn_at(p, label);
    l->op1.kind = OK_Named;
    l->op1.name = insn_name_slot(p, new_far_label(p));
    r->opcode = opcode_info(r->opcode).inverse;
    r->op1.name = l->op1.name;
    insn_insert_after(p, r, jump);
    insn_insert_after(p, j, label);
    // Steps over the inserted records so that the running offset stays in the layout the label
    // table was computed from. Once true is returned, that table no longer matches the code.
    r = l;
  }
  return changed;
}

void tail_call(Pass2& p) {
  FunctionFacts& f = p.writer.function;
  TargetPassState& t = p.target_passes;
  if (!f.calls_seen) return;
  if (is_main_function(p)) {
    f.calls_seen = 0;
    return;
  }
  const unsigned ras = ReturnAddressSize(p);
  // The sum equals the return address size only when nothing else is on the stack: no pushed
  // arguments, no other saved registers and no frame. Otherwise the callee would return with the
  // stack still holding them.
  if (is_interrupt_function(p) || t.calls_many || epilogue_size(p) != 2 ||
      static_cast<unsigned>(t.max_push_depth + f.saved_size + f.frame_size) != ras)
    return;
  unsigned running = 0;
  for (TargetInsn* r = insn_first(p); r; r = insn_next(p, r)) {
    if (!insn_is_significant(r)) continue;
    running += estimated_size(p, r);
    TargetInsn* next = insn_next_significant(p, r);
    if (r->opcode != IO_Bl || !next || next->opcode != IO_Rt) continue;
    const char* callee = r->op1.name && *r->op1.name ? *r->op1.name + 1 : nullptr;
    bool near = t.functions.size() >= 2 && kind_of(r->op1) != OK_Register && callee;
    unsigned span = running;
    if (near) {
      // Back from the latest function to the callee, adding their sizes: a span already
      // out of reach needs no further search.
      near = false;
      // The jump lands on the callee's start, so its own size counts too: 60 bytes up to the call,
      // 30 for the latest function and 40 for the callee make 130, which is too far.
      for (std::size_t row = t.functions.size(); row-- > 0 && span < 127;) {
        span += t.functions[row].size;
        if (t.functions[row].name != callee) continue;
        // A match in another segment ends the search as far, whatever the distance.
        near = t.functions[row].segment == t.segment_number;
        break;
      }
      near = near && span < 127;
    }
    r->opcode = near ? IO_Bal : IO_B;
    if (near) r->op2.kind = (r->op2.kind & ~kKindMask) | OK_Direct;
    // With the call turned into a jump, this function no longer saves a return address, so the
    // saved size, the mask and the call flag must change along with the opcode.
    f.saved_size = static_cast<std::uint16_t>(f.saved_size - ras);
    f.save_mask &= ~(1u << 29);
    f.calls_seen = 0;
    // Removes at most one record between the call and the return: the first that is an IO_Label or
    // lacks the emit bit, passing over empty ones.
    for (TargetInsn* x = insn_next(p, r); x && x != next; x = insn_next(p, x)) {
      if (x->opcode == IO_Empty || ((x->flags & kEmitBit) && x->opcode != IO_Label)) continue;
      insn_kill(x);
      break;
    }
    insn_kill(next);
    return;
  }
}

}  // namespace yorva
