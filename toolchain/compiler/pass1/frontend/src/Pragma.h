// The pragma processor: a #pragma line of compile mode, other than the assembler-block
// pragmas that the preprocessor handles itself.
#pragma once

namespace yelta {

struct Pass1;

// The cursor after "pragma" and its blanks.
void process_pragma(Pass1& p);

}  // namespace yelta
