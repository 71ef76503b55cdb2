// The table of cases of each routine: the edge values of its operand type (all pairs
// for two operands), the rounding cases that matter for it, and seeded random operands.
#pragma once

#include "Harness.h"

namespace runtime_test {

std::vector<Case> casesFor(const Routine& routine);

}  // namespace runtime_test
