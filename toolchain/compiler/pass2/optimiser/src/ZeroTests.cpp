// A register tested against zero, by cmp R, #0 or by a move into itself (mov R, R sets Z
// from R's whole value), holds 0 on the way a following bne falls through, and on the way
// a following beq takes.
#include "FlowGraph.h"
#include "FlowPasses.h"
#include "Pass2.h"
#include "RegisterContents.h"
#include "TargetInsns.h"

namespace yorva {

namespace {

// The real record before `r` inside the block that starts at the marker `first`.
TargetInsn* realBefore(Pass2& p, const TargetInsn* r, std::uint16_t first) {
  for (TargetInsn* q = insn_prev(p, r); q && q->self != first; q = insn_prev(p, q))
    if (insn_is_real(q)) return q;
  return nullptr;
}

bool plainRegister(const TargetOperand& o) { return kind_of(o) == OK_Register && !(o.kind & kQualMask); }

// The register that `test` compares with zero; PR_None for any other record.
unsigned zeroTested(Pass2& p, const TargetInsn* test) {
  if (!test || !plainRegister(test->op1)) return PR_None;
  const unsigned reg = bound_register(p, test->op1);
  if (reg == PR_Dsr || !(is_byte_register(reg) || is_word_register(reg))) return PR_None;
  const TargetOperand& with = test->op2;
  if (test->opcode == IO_Mov && plainRegister(with) && bound_register(p, with) == reg) return reg;
  const bool zero = kind_of(with) == OK_Immediate && !is_symbolic(with) && !sub_of(with) && !(with.kind & kQualMask) && !with.value;
  return test->opcode == IO_Cmp && zero ? reg : unsigned{PR_None};
}

}  // namespace

unsigned register_zero_on_edge(Pass2& p, std::uint16_t from, std::uint16_t to) {
  const BlockRecord* record = block_record(p, from);
  if (!record->first_marker || !record->last_marker) return PR_None;
  const TargetInsn* branch = realBefore(p, insn_at(p, record->last_marker), record->first_marker);
  if (!branch || (branch->opcode != IO_Bne && branch->opcode != IO_Beq) || kind_of(branch->op1) != OK_Named) return PR_None;
  const char* name = insn_name_of(branch);
  const auto target = name ? p.target_passes.flow.labels.find(name) : p.target_passes.flow.labels.end();
  if (target == p.target_passes.flow.labels.end()) return PR_None;
  const bool taken = target->second.block == to;
  if (taken != (branch->opcode == IO_Beq)) return PR_None;
  return zeroTested(p, realBefore(p, branch, record->first_marker));
}

}  // namespace yorva
