// Function calls. A call is not left inside its expression: its arguments become argument
// statements in the order the calling convention pushes them (stack arguments first, then
// the register arguments, each set last to first), the call a statement of its own, and
// a variable holding its result takes the call's place on the semantic stack. Operands
// already on the stack that the call could change are copied first. The arguments are
// matched against the prototype here too.
#pragma once

#include <cstddef>
#include <cstdint>

namespace yelta {

struct Pass1;

// After "(": the function operand is on top; the arguments follow it.
void open_argument_list(Pass1& p);
// After ")": with or without arguments.
void finish_call(Pass1& p);
// A call left unclosed by a syntax error: its entries are dropped.
void abandon_call(Pass1& p);
// Calls whose entries a recovering rule dropped are forgotten.
void forget_abandoned_calls(Pass1& p);

// The left operand of ",", "&&" or "||" on top is done: the increments still pending are
// carried out before the right operand, the operands below that read what they change
// copied first, and the left operand too when its value is kept.
void run_increments_before_right_operand(Pass1& p, bool leftValueKept);

// The arguments from stack index `first` matched against the parameter list (0 none):
// false after an error that discards the call.
bool check_call_arguments(Pass1& p, std::size_t first, std::uint16_t list);
// 1 when a function of the derivation string (its leading pointers and arrays skipped)
// with that base type returns its value through a hidden result address.
bool returns_in_memory(Pass1& p, std::uint8_t base, const std::uint8_t* d, std::size_t length);

}  // namespace yelta
