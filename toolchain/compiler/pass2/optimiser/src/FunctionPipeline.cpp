#include "FunctionPipeline.h"

#include "IntermediateOptimiser.h"
#include "Pass2.h"

namespace yorva {

void finish_function_code(Pass2& p) {
  ir_optimize_function(p);
  if (p.function_hook) p.function_hook(p);
  compile_function(p);
}

void compile_function(Pass2&) {}

void set_function_hook(Pass2& p, FunctionHook hook) { p.function_hook = std::move(hook); }

}  // namespace yorva
