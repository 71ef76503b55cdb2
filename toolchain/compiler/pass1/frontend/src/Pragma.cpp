#include "Pragma.h"

#include "Pass1.h"

namespace yelta {

// The pragmas are not parsed yet; their lines are passed over.
void process_pragma(Pass1&) {}

void reset_pragma_settings(Pass1& p) { p.pragma = PragmaState{}; }

bool rom_window_off(const Pass1& p) { return option_given(p, O_NOWIN) || p.pragma.romwin == 2; }

}  // namespace yelta
