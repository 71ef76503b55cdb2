// The fuzz targets of the first pass run in a private folder of their own, made once per
// process, so that the files a run writes never meet anything else.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace yelta_fuzz {

// Enters the private folder (the first call makes it) and writes the file there.
void write_input(const std::string& name, const std::uint8_t* data, std::size_t size);
// The console of the runs: nowhere.
std::FILE* quiet_console();
// Runs the pass with argument 0 "TARN".
int run_pass(std::vector<std::string> args);

}  // namespace yelta_fuzz
