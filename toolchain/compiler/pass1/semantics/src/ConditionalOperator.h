// The conditional operator "?:" with a condition that is not a constant: the condition
// jumps to the false branch, each branch stores its value into one compiler variable, and
// the join block reads it. A constant condition picks its branch without any code.
#pragma once

namespace yelta {

struct Pass1;

// After "?": the condition stays on the stack.
void conditional_condition(Pass1& p);
// After ":": the true value stays on the stack.
void conditional_true_done(Pass1& p);
// After the false value: the three entries become the result.
void conditional_result(Pass1& p);
// A "?:" cut short by a syntax error: its open record is dropped.
void conditional_abandoned(Pass1& p);

}  // namespace yelta
