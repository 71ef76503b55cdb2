// A loop whose word register only indexes symbols and counts up to a limit it reaches
// exactly:
//   mov R, #s; L: ... _a[R] ...; add R, #c; cmp Rl, #lo; cmpc Rh, #hi; blts L
// counts from s - limit up to 0 instead, each _a[R] taking _a+limit[R] (the same address,
// and a symbol's full address costs the same with any offset), so that the step's own zero
// flag closes the loop (bne L) and the compare goes, four bytes less. Only where R is dead
// on the way out, no variable's register, read in the loop by nothing but those indexes,
// changed by nothing but the step, and the new start still fits the short move. A register
// that a named local or argument lives in keeps its values for the debugger; the moves of a
// compiler temporary placed there may carry the variable mark all the same.
#include "FlowGraph.h"
#include "FlowPasses.h"
#include "OperandTrees.h"
#include "Pass2.h"
#include "RegisterAssignment.h"
#include "RegisterUse.h"
#include "TargetInsns.h"
#include "TargetPasses.h"

namespace yorva {

namespace {

bool isImmediateOn(Pass2& p, const TargetInsn* r, unsigned opcode, unsigned reg, std::int32_t& value) {
  if (!r || r->opcode != opcode || kind_of(r->op1) != OK_Register || (r->op1.kind & kQualMask) ||
      bound_register(p, r->op1) != reg || !is_plain_number(r->op2))
    return false;
  value = r->op2.value;
  return true;
}

// A symbol indexed by `reg`, as a load or store addresses it.
bool isSymbolIndexedBy(Pass2& p, const TargetOperand& o, unsigned reg) {
  return kind_of(o) == OK_RegisterBased && is_symbolic(o) && !o.frame && !o.stack_argument && bound_register(p, o) == reg;
}

// Whether the body between the loop's label and its step reads `reg` only as the index of
// symbols, writes no part of it, and holds no branch, label or inline assembly.
bool onlyIndexes(Pass2& p, const TargetInsn* label, const TargetInsn* step, unsigned reg) {
  // Its bytes: a use or change of a register beside it in one XR is none of its own.
  const RegisterMask regMask = single_mask(low_byte_of(reg)) | single_mask(high_part_of(reg));
  for (const TargetInsn* r = insn_next(p, label); r && r != step; r = insn_next(p, r)) {
    if (r->opcode == IO_NamedLabel || is_inline_assembly(r)) return false;
    if (!insn_is_real(r)) continue;
    if (op_is_branch(r->opcode) || r->opcode == IO_Bal) return false;
    // A call keeps a register no call may change, and so reads no argument from it.
    if (opcode_info(r->opcode).cls == CL_Call) {
      if ((kCallClobbered | call_clobber_mask(p, r)) & regMask) return false;
      continue;
    }
    if (insn_defs(p, r) & regMask) return false;
    bool indexed = false;
    for (const TargetOperand* o : {&r->op1, &r->op2}) {
      const unsigned k = kind_of(*o);
      if (isSymbolIndexedBy(p, *o, reg)) indexed = true;
      else if ((k == OK_Register || k == OK_RegisterBased || k == OK_Based || k == OK_FarPointer) &&
               (overlap_mask(bound_register(p, *o)) & single_mask(reg)))
        return false;
    }
    if (!indexed && (insn_uses(p, r) & regMask)) return false;
  }
  return true;
}

// Whether a local or argument the debugger shows lives in `reg` or a part of it.
bool holdsNamedVariable(Pass2& p, unsigned reg) {
  const std::uint16_t count = table_count(p, TK_Variables);
  for (std::uint16_t v = 1; v < count; ++v) {
    const VariableEntry* e = variable_entry(p, v);
    if (!e->name || (e->name[0] != 'l' && e->name[0] != 'a') || e->kind == 255) continue;
    for (unsigned part : {e->home ? physical_register_of(p, e->home) : 0u, unsigned{e->argument_parts[0]},
                          unsigned{e->argument_parts[1]}})
      if (part && part < 32 && (overlap_mask(part) & single_mask(reg))) return true;
  }
  return false;
}

// Whether a record other than `branch` names the label.
bool namedElsewhere(Pass2& p, const char* name, const TargetInsn* branch) {
  for (const TargetInsn* r = insn_first(p); r; r = insn_next(p, r)) {
    if (r == branch || r->opcode == IO_NamedLabel) continue;
    for (const TargetOperand* o : {&r->op1, &r->op2})
      if (o->name && *o->name && names_equal(*o->name, name)) return true;
  }
  return false;
}

// The loop's label, the last named label before `step`, with the move before it.
const TargetInsn* loopLabel(Pass2& p, const TargetInsn* step, const char* name) {
  for (const TargetInsn* r = insn_prev(p, step); r; r = insn_prev(p, r))
    if (r->opcode == IO_NamedLabel) return names_equal(insn_name_of(r), name) ? r : nullptr;
  return nullptr;
}

struct CountedIndex {
  TargetInsn* start = nullptr;
  const TargetInsn* label = nullptr;
  TargetInsn* step = nullptr;
  TargetInsn* low = nullptr;
  TargetInsn* high = nullptr;
  unsigned reg = 0;
  std::int32_t from = 0, by = 0, limit = 0;
};

// The loop that `branch` closes, read backwards from it; false where it has another form.
bool readLoop(Pass2& p, TargetInsn* branch, CountedIndex& loop) {
  if (branch->opcode != IO_Blts || !insn_name_of(branch)) return false;
  loop.high = insn_prev_real(p, branch);
  loop.low = loop.high ? insn_prev_real(p, loop.high) : nullptr;
  loop.step = loop.low ? insn_prev_real(p, loop.low) : nullptr;
  if (!loop.step || loop.step->opcode != IO_Add || kind_of(loop.step->op1) != OK_Register) return false;
  loop.reg = bound_register(p, loop.step->op1);
  if (!is_word_register(loop.reg) || loop.reg == PR_Bp) return false;
  const unsigned lowByte = low_byte_of(loop.reg), highByte = high_part_of(loop.reg);
  std::int32_t lo = 0, hi = 0;
  if (!isImmediateOn(p, loop.step, IO_Add, loop.reg, loop.by) || !isImmediateOn(p, loop.low, IO_Cmp, lowByte, lo) ||
      !isImmediateOn(p, loop.high, IO_Cmpc, highByte, hi))
    return false;
  loop.by = static_cast<std::int16_t>(loop.by);
  loop.limit = static_cast<std::int16_t>((lo & 0xFF) | ((hi & 0xFF) << 8));
  loop.label = loopLabel(p, loop.step, insn_name_of(branch));
  loop.start = loop.label ? insn_prev_real(p, loop.label) : nullptr;
  if (!loop.start || !isImmediateOn(p, loop.start, IO_Mov, loop.reg, loop.from)) return false;
  loop.from = static_cast<std::int16_t>(loop.from);
  for (const TargetInsn* r = insn_next(p, loop.start); r != loop.label; r = insn_next(p, r))
    if (insn_is_significant(r) || r->opcode == IO_NamedLabel) return false;
  return true;
}

// Every turn's value lies from the start below the limit, the step reaches the limit
// exactly, and the new start keeps the short move.
bool countsExactly(const CountedIndex& loop) {
  if (loop.by <= 0 || loop.from >= loop.limit || (loop.limit - loop.from) % loop.by != 0) return false;
  const std::int32_t from = loop.from - loop.limit;
  return from >= -64 && from <= 63;
}

void rewrite(Pass2& p, CountedIndex& loop, TargetInsn* branch) {
  loop.start->op2.value = loop.from - loop.limit;
  for (TargetInsn* r = insn_next(p, loop.label); r != loop.step; r = insn_next(p, r))
    if (insn_is_real(r))
      for (TargetOperand* o : {&r->op1, &r->op2})
        if (isSymbolIndexedBy(p, *o, loop.reg)) o->value += loop.limit;
  insn_kill(loop.low);
  insn_kill(loop.high);
  branch->opcode = IO_Bne;
}

}  // namespace

void count_indexes_to_zero(Pass2& p) {
  if (table_count(p, TK_Blocks) == 0) return;
  const std::vector<RegisterMask> liveOut = solve_block_live_out(p);
  const std::vector<std::uint16_t> layout = blocks_in_layout(p);
  for (std::size_t i = 0; i + 1 < layout.size(); ++i) {
    const BlockRecord* record = block_record(p, layout[i]);
    const BlockRecord* exit = block_record(p, layout[i + 1]);
    if (!record->first_marker || !record->last_marker || !exit->first_marker || !exit->last_marker) continue;
    TargetInsn* branch = insn_prev_real(p, insn_at(p, record->last_marker));
    CountedIndex loop;
    if (!branch || !readLoop(p, branch, loop) || !countsExactly(loop)) continue;
    if (holdsNamedVariable(p, loop.reg)) continue;
    if (!onlyIndexes(p, loop.label, loop.step, loop.reg) || namedElsewhere(p, insn_name_of(branch), branch)) continue;
    // The flags the step leaves are not the compare's, on the way out nor back at the label.
    if (flags_needed_later(p, branch, 0xFF) || flags_needed_later(p, loop.label, 0xFF)) continue;
    TargetInsn* exitFirst = insn_at(p, exit->first_marker);
    TargetInsn* exitLast = insn_at(p, exit->last_marker);
    block_live_walk(p, exitFirst, exitLast, liveOut[layout[i + 1]]);
    if (register_live_after(p, exitFirst, exitLast, liveOut[layout[i + 1]]) & overlap_mask(loop.reg)) continue;
    rewrite(p, loop, branch);
  }
}

}  // namespace yorva
