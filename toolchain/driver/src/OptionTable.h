// The option scan: every option of the collected list is checked against one table and
// copied to the first pass's list, the second pass's, or both, in the order given; every
// other word is a C source, handed to the per-source work as it is met. Contradictory or
// repeated options end the run before any pass of the source after them runs.
#pragma once

#include <cstddef>

namespace tarn {

struct Run;

// Rows that other modules look at.
enum OptionRow : std::size_t {
  O_T = 0, O_Od = 4, O_Om = 2, O_Ot = 3, O_LE = 12, O_I = 14, O_CT = 15, O_Zg = 26,
  O_near = 27, O_far = 28, O_nofar = 39, O_Orp = 42, O_Orpn = 43,
};

// Walks run.args from entry 1 to the end. Ends with F0000 when no source is left
// pending at the end (the pending one is compiled by the caller).
void scan_options(Run& run);

}  // namespace tarn
