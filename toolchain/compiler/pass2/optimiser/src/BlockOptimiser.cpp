#include "BlockOptimiser.h"

#include "FlowGraph.h"
#include "FlowPasses.h"
#include "Pass2.h"
#include "RegisterUse.h"

namespace yorva {

namespace {

// Steps that the register allocation of variables and the copy tracking provide; until
// they do, no copies are known.
void allocateVariableRegisters(Pass2&) {}
void trackCopiesInBlock(Pass2&, TargetInsn*, TargetInsn*) {}

// The block alone: the list ends at its end marker while its steps run, so no rule looks
// past it.
class CutAfter {
 public:
  CutAfter(Pass2& p, TargetInsn* end) : p_(p), end_(end), next_(end->next), tail_(p.target_list.tail) {
    end->next = 0;
    p.target_list.tail = end->self;
  }
  ~CutAfter() {
    end_->next = next_;
    p_.target_list.tail = next_ ? tail_ : end_->self;
  }
  CutAfter(const CutAfter&) = delete;
  CutAfter& operator=(const CutAfter&) = delete;

 private:
  Pass2& p_;
  TargetInsn* end_;
  std::uint16_t next_, tail_;
};

void runBlockSteps(Pass2& p, TargetInsn* start, TargetInsn* end, RegisterMask live_out, std::vector<std::string>& labels) {
  const CutAfter cut(p, end);
  block_live_walk(p, start, end, live_out);
  trackCopiesInBlock(p, start, end);
  labels.clear();
  block_live_walk(p, start, end, live_out);
  for (TargetInsn* r = start; r; r = insn_next(p, r)) {
    if (!insn_is_real(r)) continue;
    if (is_self_move(p, r)) {
      if (!flags_needed_later(p, r, kFlagZ | kFlagS)) r->flags &= ~kEmitBit;
      continue;
    }
    apply_instruction_rules(p, r, labels);
  }
  insn_unlink_dead(p, start, end);
  pair_pushes_and_pops(p, start, end);
}

unsigned pushedRegister(Pass2& p, const TargetInsn* r) {
  return kind_of(r->op1) == OK_Register ? bound_register(p, r->op1) : 0;
}

// The XR whose low word is the register, when the other register is its high word.
unsigned joinedRegister(unsigned low, unsigned high) {
  if ((low != PR_Er8 && low != PR_Er4 && low != PR_Er0) || high != low - 1) return 0;
  return xr_of(low);
}

}  // namespace

void insn_unlink_dead(Pass2& p, TargetInsn* start, TargetInsn* end) {
  for (TargetInsn* r = insn_next(p, start); r && r != end;) {
    TargetInsn* next = insn_next(p, r);
    if (r->opcode == IO_Empty || !(r->flags & kEmitBit)) {
      TargetInsn* before = insn_prev(p, r);
      before->next = r->next;
      if (next) next->prev = before->self;
      else p.target_list.tail = before->self;
    }
    r = next;
  }
}

// push er2; push er0 is push xr0; pops pair the other way round, pop er0; pop er2.
void pair_pushes_and_pops(Pass2& p, TargetInsn* start, TargetInsn* end) {
  TargetInsn* pending = nullptr;
  for (TargetInsn* r = insn_next(p, start); r && r != end; r = insn_next(p, r)) {
    if (!insn_is_real(r)) continue;
    const unsigned reg = pushedRegister(p, r);
    if (pending && (r->opcode != pending->opcode || !reg || is_byte_register(reg))) pending = nullptr;
    if (pending) {
      const unsigned before = pushedRegister(p, pending);
      const unsigned joined = r->opcode == IO_Push ? joinedRegister(reg, before) : joinedRegister(before, reg);
      if (joined) {
        r->op1.reg = (r->op1.reg & ~kRegMask) | joined;
        r->op1.vreg = fixed_register(p, joined);
        pending->flags &= ~kEmitBit;
        pending = nullptr;
        continue;
      }
      if (overlap_mask(before) & single_mask(reg)) pending = nullptr;
    }
    if ((r->opcode == IO_Push || r->opcode == IO_Pop) && reg && !is_byte_register(reg)) pending = r;
  }
}

void optimise_blocks(Pass2& p) {
  for (TargetInsn* r = insn_first(p); r; r = insn_next(p, r))
    if (insn_is_real(r)) r->op1.cand = r->op2.cand = 0;
  allocateVariableRegisters(p);
  normalise_operand_forms(p);
  p.target_passes.opt_phase = 1;
  // The registers live at each block's end, solved over the blocks (the registers of the
  // variables live there are among them).
  const std::vector<RegisterMask> liveOut = solve_block_live_out(p);
  std::vector<std::string> labels;
  for (std::uint16_t b : blocks_in_layout(p)) {
    const BlockRecord* record = block_record(p, b);
    if (!record->first_marker || !record->last_marker) continue;
    runBlockSteps(p, insn_at(p, record->first_marker), insn_at(p, record->last_marker), liveOut[b], labels);
  }
}

}  // namespace yorva
