// Pelx's run: the command, the ranges (from /R or the target's .tmi file), the inputs
// merged into one image, the image file with its copy, the log.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace pelx {

// The exit status: 0 when the output and the log were written (or after --help and
// --version), else 3.
int runPelx(const std::vector<std::string>& args, const char* dcl, std::FILE* out);

}  // namespace pelx
