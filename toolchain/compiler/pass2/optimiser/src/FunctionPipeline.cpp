#include "FunctionPipeline.h"

#include "BlockOptimiser.h"
#include "Diag.h"
#include "FunctionSelection.h"
#include "FunctionText.h"
#include "IntermediateOptimiser.h"
#include "Pass2.h"
#include "RegisterAssignment.h"
#include "TargetPasses.h"
#include "TreeRewrites.h"

namespace yorva {

void finish_function_code(Pass2& p) {
  check_interrupt(p);
  ir_optimize_function(p);
  if (p.function_hook) p.function_hook(p);
  check_interrupt(p);
  rewrite_trees_for_selection(p);
  check_interrupt(p);
  compile_function(p);
  check_interrupt(p);
  write_function_text(p);
}

void write_function_text(Pass2& p) {
  if (table_count(p, TK_TargetInstructions) <= kListHead) return;  // no code was selected
  // /Od keeps every variable in its slot, where the debugger finds it.
  p.target_passes.variables = option_given(p, O_Od) ? VariableAllocation{} : allocate_variable_registers(p);
  if (p.allocation_hook) p.allocation_hook(p);
  optimise_blocks(p);
  run_target_passes(p);
  EmitFunction(p);
  // The prologue and epilogue the writer counted belong to the function's size too.
  record_function_size(p, p.writer.function.code_offset, true);
}

void compile_function(Pass2& p) {
  // The fixed operands and the registers of the variables first: the selected code names them.
  start_descriptors(p);
  start_register_allocation(p);
  select_blocks(p);
  settle_frame_size(p);
  scan_negative_displacements(p);
  // The writer's frame code reserves what the selection's slots settled on.
  p.writer.function.frame_size = p.frame.frame_size;
  if (p.selection_hook) p.selection_hook(p);
}

void set_function_hook(Pass2& p, FunctionHook hook) { p.function_hook = std::move(hook); }
void set_selection_hook(Pass2& p, FunctionHook hook) { p.selection_hook = std::move(hook); }

}  // namespace yorva
