// The block-level optimiser that runs on each function's target list right after code
// selection: operand forms made regular, then block by block the registers live at each
// instruction, the per-instruction rules, the compaction of dead records and the pairing
// of pushes and pops. Its rules and move folding serve the later passes too.
#pragma once

#include <string>
#include <vector>

namespace yorva {

struct Pass2;
struct TargetInsn;

void optimise_blocks(Pass2& p);

// The rules of one instruction; `passed_labels` holds the "_$M" labels met so far in the
// walk (the spill-store rule asks whether a branch goes back to one).
void apply_instruction_rules(Pass2& p, TargetInsn* r, std::vector<std::string>& passed_labels);
// or R, #0, xor R, #0, add R, #0 and and r, #0ffh go when no later instruction reads
// their flags.
void drop_identity_operation(Pass2& p, TargetInsn* r);
// cmp R, #0 between a load or move into R and beq or bne goes.
void drop_compare_after_load(Pass2& p, TargetInsn* r);

void normalise_operand_forms(Pass2& p);
void fold_register_moves(Pass2& p);
void merge_common_tails(Pass2& p);
// Unlinks the empty and disabled records strictly between two markers.
void insn_unlink_dead(Pass2& p, TargetInsn* start, TargetInsn* end);
void pair_pushes_and_pops(Pass2& p, TargetInsn* start, TargetInsn* end);

}  // namespace yorva
