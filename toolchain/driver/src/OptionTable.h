// The option scan: every option of the collected list is checked against one table and
// copied to the first pass's list, the second pass's, or both, in the order given; every
// other word is a C source, queued with the lists as they stand when it is met. The whole
// line is checked before any pass runs, so a contradictory or repeated option anywhere
// ends the run with nothing compiled.
#pragma once

#include <cstddef>

namespace tarn {

struct Run;

// Rows that other modules look at.
enum OptionRow : std::size_t {
  O_T = 0, O_Od = 4, O_Om = 2, O_Ot = 3, O_LE = 12, O_I = 14, O_CT = 15, O_Zg = 26,
  O_near = 27, O_far = 28, O_nofar = 39, O_Orp = 42, O_Orpn = 43,
};

// Walks run.args from entry 1 to the end, queueing each source with the options given
// before it. Ends with F0000 when the command line names no source.
void scan_options(Run& run);

}  // namespace tarn
