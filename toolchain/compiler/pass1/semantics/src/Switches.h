// The switch statement: its value, its case and default labels, and at its end the
// dispatch: a compare chain in ascending case order, bracketed as a jump table when the
// cases are many and dense, else narrowed to the smallest width the case values allow.
#pragma once

namespace yelta {

struct Pass1;

void switch_expression(Pass1& p);
void case_label(Pass1& p);
void default_label(Pass1& p);
void end_switch(Pass1& p);

}  // namespace yelta
