// The warning for a local variable read before any assignment to it, in source order and
// once per variable: the assignment actions mark the variable, and so does the report.
#pragma once

#include <cstddef>

namespace yelta {

struct Pass1;
struct SemanticEntry;

// Tests the n top entries of the semantic stack, the deepest first.
void check_use_before_assignment(Pass1& p, std::size_t n);
// An assignment to a local variable marks it.
void mark_assigned(Pass1& p, const SemanticEntry& target);

}  // namespace yelta
