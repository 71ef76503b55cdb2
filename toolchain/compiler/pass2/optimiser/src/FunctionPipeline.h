// What ENDFN sets going for a function: the intermediate-level optimiser, then the code
// selection and the passes after it (the target-level passes and the writer are not built
// yet). Tests see the function after each of the two through a hook.
#pragma once

#include <functional>

namespace yorva {

struct Pass2;

using FunctionHook = std::function<void(Pass2&)>;

void finish_function_code(Pass2& p);
void compile_function(Pass2& p);
// Called for every function after its optimisation (none: nothing is called).
void set_function_hook(Pass2& p, FunctionHook hook);
// Called for every function once its code is selected and its frame settled.
void set_selection_hook(Pass2& p, FunctionHook hook);

}  // namespace yorva
