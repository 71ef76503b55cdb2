// What ENDFN sets going for a function: the intermediate-level optimiser, then the code
// selection and the passes after it. Not built yet: a function is read and dropped.
#pragma once

namespace yorva {

struct Pass2;

void finish_function_code(Pass2& p);
void optimise_intermediate_code(Pass2& p);
void compile_function(Pass2& p);

}  // namespace yorva
