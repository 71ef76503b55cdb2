// The Optimization, Opt_on and Opt_off pragmas over functions: a function definition takes
// the pragma's settings into the option rows the optimiser and the writer read
// (option_given), and its end puts the command line's back.
#pragma once

namespace yelta {

struct Pass1;
struct PragmaLine;

void optimization_pragma(Pass1& p, const PragmaLine& line);
// At each source file: the command line's settings, taken as they stand, and no pragma set.
void optimization_reset(Pass1& p);
void optimization_enter_function(Pass1& p);
void optimization_leave_function(Pass1& p);

}  // namespace yelta
