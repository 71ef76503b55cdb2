#include "FunctionSelection.h"

#include "BlockAllocation.h"
#include "DebugDirectives.h"
#include "Diag.h"
#include "EvaluationOrder.h"
#include "FlowGraph.h"
#include "Matcher.h"
#include "Pass2.h"
#include "SelectionActions.h"
#include "SwitchSelection.h"

namespace yorva {

namespace {

const MatcherDriver& matcherDriver() {
  static const MatcherDriver driver{[](Pass2& p, MatcherState& m) { next_selection_token(p, m); },
                                    [](Pass2& p, unsigned rule) { run_rule_action(p, rule); }};
  return driver;
}

void selectInstruction(Pass2& p, const StatementItem& item) {
  emit_line_marker(p, item);
  // An inline assembly text is copied in its place; the matcher has no pattern for it.
  if (item.tree->kind == NK_InlineAssembly) {
    append_stasm_line(p, item.tree->op, item.tree->value->name);
    return;
  }
  start_selection(p, item);
  p.descriptors.stack.depth = 0;
  try {
    run_matcher(p, p.selection.matcher, matcherDriver());
  } catch (const NotSelected&) {
    // A statement without code would lose what the program asked for: stop at its line.
    if (p.unselected_passed_over) return;
    p.diag.line = item.line;
    report_fatal(p, F1002);
  }
}

void selectBlock(Pass2& p, std::uint16_t block) {
  reset_frame_top(p, FrameReset::ToVariables);
  // A block can be entered from anywhere: what DSR holds is not known.
  p.emission.dsr_cache = 0;
  BlockRecord* record = block_record(p, block);
  record->first_marker = new_block_marker(p);
  for (StatementItem* s = block_statements(p, block); s; s = s->next) {
    // A function of one long block would hold a stop back until the block is done.
    check_interrupt(p);
    if (s->tree) selectInstruction(p, *s);
  }
  record = block_record(p, block);
  record->last_marker = new_block_marker(p);
  allocate_registers_of_block(p, block);
}

bool isBelowFrame(const Pass2& p, const TargetOperand& o) {
  const unsigned k = kind_of(o);
  if ((k != OK_RegisterBased && k != OK_Based) || is_symbolic(o)) return false;
  return static_cast<std::int32_t>(static_cast<std::int16_t>(o.sym)) + o.value + p.frame.frame_size < 0;
}

}  // namespace

void select_blocks(Pass2& p) {
  SelectionState& s = p.selection;
  s.last_line = 0;
  s.unselected = 0;
  s.label_texts.clear();
  s.label_names.clear();
  // Arguments that no call took (a file cut short) stay with their function.
  s.pushed_bytes = 0;
  s.argument_bytes = 0;
  s.register_arguments.clear();
  insn_list_start(p);
  start_emission(p);
  label_evaluation_order(p);
  for (std::uint16_t i = 0; i < block_count(p); ++i) {
    // A switch's dispatch stands for the blocks of its compare chain.
    if (const std::uint16_t chain = select_switch_if_any(p, i)) {
      i = static_cast<std::uint16_t>(i + chain - 1);
      continue;
    }
    selectBlock(p, p.tables.block_order.blocks[i]);
  }
}

std::uint16_t new_block_marker(Pass2& p) {
  const std::uint16_t m = insn_new_empty(p);
  insn_append(p, m);
  return m;
}

void emit_line_marker(Pass2& p, const StatementItem& item) {
  if (!item.mark || item.mark == p.selection.last_line) return;
  p.selection.last_line = item.mark;
  OperandDescriptor d = make_operand(p, OK_Direct2);
  d.value = static_cast<std::int32_t>(item.mark);
  const std::uint16_t n = append_target_instruction(p, IO_Label, d, p.descriptors.none);
  insn_at(p, n)->op1.aux32 = item.line;
}

void settle_frame_size(Pass2& p) {
  FrameState& f = p.frame;
  std::uint16_t top = f.frame_top;
  if (f.temporary_mark > top) top = f.temporary_mark;
  if (f.variable_mark > top) top = f.variable_mark;
  p.selection.temp_frame_record = (p.registers.used & (RegisterMask{1} << PR_Fp)) ? top : 0;
  if (top > f.frame_size) f.frame_size = top;
  f.frame_top = 0;
}

void scan_negative_displacements(Pass2& p) {
  bool found = false;
  for (TargetInsn* r = insn_first(p); r; r = insn_next(p, r)) {
    if (r->opcode == IO_St || r->opcode == IO_Mov || r->opcode == IO_L)
      found = found || isBelowFrame(p, r->op1) || isBelowFrame(p, r->op2);
  }
  p.selection.negative_displacement = found;
}

bool negative_displacement_found(const Pass2& p) { return p.selection.negative_displacement; }

}  // namespace yorva
