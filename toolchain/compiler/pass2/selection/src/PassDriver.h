// The outer shell of Yorva: the argument list and the caller check, the banner, the
// options, then the loop over the intermediate files, each read and compiled with its
// totals, and the exit status: 0, 1 warnings, 2 errors, 3 a fatal stop.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace yorva {

struct Pass2;

// Runs the pass on the process arguments (argument 0 first).
int run_yorva(const std::vector<std::string>& process_args, std::FILE* console = stdout);
int run_yorva(Pass2& p, const std::vector<std::string>& process_args);

void open_intermediate_file(Pass2& p);
void finish_file(Pass2& p);

}  // namespace yorva
