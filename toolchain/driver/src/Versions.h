// The version report (/V): the versions recorded in the driver's own program file and in
// the pass files it would run, and the check that their product versions agree.
#pragma once

namespace tarn {

struct Run;

// F0046 naming the first pass whose product version differs from the driver's; a file
// that cannot be found or holds no record counts as version 0.
void check_versions(Run& run);

// Prints the version lines, checks them, and ends the run with status 0.
[[noreturn]] void report_versions(Run& run);

}  // namespace tarn
