#include "FunctionPipeline.h"

namespace yorva {

void finish_function_code(Pass2& p) {
  optimise_intermediate_code(p);
  compile_function(p);
}

void optimise_intermediate_code(Pass2&) {}
void compile_function(Pass2&) {}

}  // namespace yorva
