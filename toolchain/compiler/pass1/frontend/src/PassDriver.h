// The outer shell of Yelta: the argument list and the caller check, the banner, the
// options, then the loop over the source files, each compiled or preprocessed by the mode
// routine of the run, with its totals and the reset before the next one.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace yelta {

struct Pass1;

// Runs the pass on the process arguments (argument 0 first); returns the exit status:
// 0 no diagnostics, 1 warnings only, 2 errors, 3 a fatal or command-line error.
int run_yelta(const std::vector<std::string>& process_args, std::FILE* console = stdout);
int run_yelta(Pass1& p, const std::vector<std::string>& process_args);

void open_source_file(Pass1& p);
void print_file_totals(Pass1& p);
void reset_for_next_file(Pass1& p);

}  // namespace yelta
