// The lexer of the first pass: the translation unit of a compiled source begins here.
#pragma once

namespace yelta {

struct Pass1;

// Starts a compiled source: opens the list file under /LE, starts the text stores, then
// reads the source to its end.
void translation_unit(Pass1& p);
// Zeroes the nesting counters between sources.
void reset_nesting(Pass1& p);

}  // namespace yelta
