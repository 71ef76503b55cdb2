#include "FunctionPipeline.h"

#include "FunctionSelection.h"
#include "IntermediateOptimiser.h"
#include "Pass2.h"
#include "RegisterAssignment.h"

namespace yorva {

void finish_function_code(Pass2& p) {
  ir_optimize_function(p);
  if (p.function_hook) p.function_hook(p);
  compile_function(p);
}

void compile_function(Pass2& p) {
  // The fixed operands and the registers of the variables first: the selected code names them.
  start_descriptors(p);
  start_register_allocation(p);
  select_blocks(p);
  settle_frame_size(p);
  scan_negative_displacements(p);
  if (p.selection_hook) p.selection_hook(p);
}

void set_function_hook(Pass2& p, FunctionHook hook) { p.function_hook = std::move(hook); }
void set_selection_hook(Pass2& p, FunctionHook hook) { p.selection_hook = std::move(hook); }

}  // namespace yorva
