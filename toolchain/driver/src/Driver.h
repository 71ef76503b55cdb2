// One run of the driver, from the process's arguments to its exit status.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace tarn {

int run_tarn(const std::vector<std::string>& process_args, std::FILE* console);

}  // namespace tarn
