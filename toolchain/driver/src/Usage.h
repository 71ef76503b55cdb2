// The banner every run starts with, and the usage screen of a run without arguments.
#pragma once

#include <cstdio>

namespace tarn {

void print_banner(std::FILE* out);
// Two pages; between them it waits for Enter, but only when standard input is a terminal.
void print_usage(std::FILE* out);

}  // namespace tarn
