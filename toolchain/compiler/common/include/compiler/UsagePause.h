// The pause between the halves of a pass's usage text.
#pragma once

namespace compiler {

// Waits for Enter (carriage return or line feed), but only when standard input is a
// terminal: a pipe or CI never waits, and the end of input ends the wait too.
void wait_for_enter();

}  // namespace compiler
