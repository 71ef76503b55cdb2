// Sorvi's run: the command, the library read, the operations in their order, the new
// library written beside the old one and renamed over it, the listing, the summary.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace sorvi {

// The exit status: 0, 1 warnings only, 2 errors, 3 a fatal error.
int runSorvi(const std::vector<std::string>& args, std::FILE* in, std::FILE* out);

}  // namespace sorvi
