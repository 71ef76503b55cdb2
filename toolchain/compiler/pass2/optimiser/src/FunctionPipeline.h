// What ENDFN sets going for a function: the intermediate-level optimiser, the code
// selection, the target passes and the function's text. Tests see the function after the
// optimiser and after the selection through hooks.
#pragma once

#include <functional>

namespace yorva {

struct Pass2;

using FunctionHook = std::function<void(Pass2&)>;

void finish_function_code(Pass2& p);
void compile_function(Pass2& p);
// The target passes over the selected list and the function's assembly text.
void write_function_text(Pass2& p);
// Called for every function after its optimisation (none: nothing is called).
void set_function_hook(Pass2& p, FunctionHook hook);
// Called for every function once its code is selected and its frame settled.
void set_selection_hook(Pass2& p, FunctionHook hook);

}  // namespace yorva
