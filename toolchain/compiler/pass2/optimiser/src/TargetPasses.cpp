#include "TargetPasses.h"

#include "BlockOptimiser.h"
#include "Diag.h"
#include "FunctionText.h"
#include "Pass2.h"
#include "RegisterContents.h"
#include "RegisterPlacement.h"
#include "RegisterUse.h"

namespace yorva {

namespace {

// Copy tracking inside each block, then the merge of common tails (when /Og was given or
// /Om or /Ot is on). Neither under /Od: there a value the debugger changed in its slot at
// a line must be the one the next line reads.
void copiesPerBlock(Pass2& p) {
  if (option_given(p, O_Od)) return;
  track_copies_per_block(p);
  const bool og = (p.options.table[O_Og].flags & OF_Given) && option_given(p, O_Og);
  if (og || option_given(p, O_Om) || option_given(p, O_Ot)) merge_common_tails(p);
}

constexpr std::uint32_t kUsageScratch = 0x00C00800;

struct Step {
  const char* name;
  void (*run)(Pass2&);
  bool unless_od;
};

void phaseTwo(Pass2& p) {
  p.target_passes.opt_phase = 2;
  copiesPerBlock(p);
}
void secondRun(Pass2& p) {
  p.target_passes.opt_phase = 3;
  propagate_copies(p);
  copiesPerBlock(p);
  remove_dead_instructions(p);
  drop_repeated_divisions(p);
  test_bits_in_place(p);
  retarget_moves(p);
  shorten_word_compares(p);
  branch_on_count_carry(p);
  test_sums_in_place(p);
  count_indexes_to_zero(p);
  test_conditions_in_place(p);
  address_frame_elements(p);
  drop_entry_sums(p);
  // A retargeted chain leaves copies of the register it now works on, and their moves, also
  // of a register copied in the block before.
  propagate_copies(p);
  track_copies_per_block(p);
  remove_dead_instructions(p);
}
void foldAgain(Pass2& p) {
  fold_register_moves(p);
  remove_dead_instructions(p);
}
void usageAndExit(Pass2& p) {
  fit_frame_to_slots(p);
  compute_register_usage(p);
  branch_to_exit_as_return(p);
}
void usageRegisters(Pass2& p) {
  if ((p.writer.function.scratch_mask & kUsageScratch) && !option_given(p, O_Od)) rename_argument_copies_if_leaf(p);
}
void placeLocals(Pass2& p) {
  if (!option_given(p, O_Zs)) promote_slots(p);
}
bool usesEa(Pass2& p) {
  for (TargetInsn* r = insn_first(p); r; r = insn_next(p, r))
    if (insn_is_real(r) && ((insn_uses(p, r) | insn_defs(p, r)) & single_mask(PR_Ea))) return true;
  return false;
}
void usageMovesPeephole(Pass2& p) {
  fit_frame_to_slots(p);
  compute_register_usage(p);
  drop_null_moves(p);
  const bool eaUsed = p.writer.function.used_regs & single_mask(PR_Ea);
  const std::uint16_t frame = p.writer.function.frame_size;
  late_peephole(p);
  // The sweep drops stores to slots nothing reads: the frame may shrink again, and with no
  // frame left fp may be needed no more.
  fit_frame_to_slots(p);
  // The sweep may take ea for an address: an interrupt function saves it then, and the
  // function's callers learn that it changes it.
  if ((!eaUsed && usesEa(p)) || p.writer.function.frame_size != frame) compute_register_usage(p);
}
void stackedCopies(Pass2& p) {
  if (keep_copies_on_stack(p)) compute_register_usage(p);
}
void sizes(Pass2& p) {
  estimate_sizes(p);
  record_function_size(p, p.writer.function.code_offset, false);
}
void safea2(Pass2& p) {
  if (option_given(p, O_ZA2)) insert_safea2(p);
}
void relax(Pass2& p) {
  p.target_passes.label_offsets.clear();
  do compute_label_offsets(p);
  while (relax_branches(p));
}

constexpr Step kSteps[] = {
    {"track_register_contents", track_register_contents, false},
    {"invert_branch_over_jump", invert_branch_over_jump, false},
    {"redirect_to_shared_exit", redirect_to_shared_exit, false},
    {"move_jumped_chains", move_jumped_chains, true},
    {"remove_branch_to_next", remove_branch_to_next, false},
    {"compute_register_usage", compute_register_usage, false},
    {"branch_to_exit_as_return", branch_to_exit_as_return, false},
    {"rebuild_flow_graph", rebuild_flow_graph, false},
    {"remove_unreachable_code", remove_unreachable_code, false},
    {"remove_dead_instructions", remove_dead_instructions, false},
    {"track_copies_per_block", phaseTwo, false},
    {"propagate_copies", propagate_copies, true},
    {"track_copies_per_block", copiesPerBlock, false},
    {"exchange_register_homes", exchange_register_homes, true},
    {"fold_register_moves", fold_register_moves, false},
    {"track_register_contents", track_register_contents, false},
    {"second_copy_run", secondRun, true},
    {"fold_register_moves_again", foldAgain, true},
    {"track_register_contents", track_register_contents, false},
    {"lower_stack_moves", lower_stack_moves, false},
    {"remove_redundant_markers", remove_redundant_markers, false},
    {"track_register_contents", track_register_contents, false},
    {"usage_and_exit_return", usageAndExit, false},
    {"combine_per_block", combine_per_block, false},
    {"register_usage_pass", usageRegisters, false},
    {"local_variable_placement", placeLocals, true},
    {"usage_moves_peephole", usageMovesPeephole, false},
    {"keep_copies_on_stack", stackedCopies, true},
    {"hold_repeated_words", hold_repeated_words, true},
    {"estimate_sizes", sizes, false},
    {"insert_safea2", safea2, false},
    {"relax_branches", relax, false},
    {"remove_branch_to_next", remove_branch_to_next, false},
    {"tail_call", tail_call, false},
};

}  // namespace

void run_target_passes(Pass2& p) {
  const bool od = option_given(p, O_Od);
  fit_frame_to_slots(p);
  for (const Step& s : kSteps) {
    if (s.unless_od && od) continue;
    if (p.target_passes.trace) p.target_passes.trace(s.name);
    check_interrupt(p);
    s.run(p);
  }
}

}  // namespace yorva
