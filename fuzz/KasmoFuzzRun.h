// Kasmo run in-process on a fuzz input: in a private folder of the process's own (the test
// chips as the device folder), the input written to a file there, the console discarded.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Asm.h"

namespace kasmofuzz {

// Enters the folder, made on the first call; true on that first call only.
inline bool enterWorkFolder() {
  static bool made = false;
  if (made) return false;
  char pattern[] = "/tmp/kasmo_fuzz_XXXXXX";
  if (!::mkdtemp(pattern) || ::chdir(pattern) != 0) std::abort();
  ::setenv("DCL", (std::string(J5_SOURCE_DIR) + "/tests/chips").c_str(), 1);
  made = true;
  return true;
}

// Writes the input to `file` and runs Kasmo with `args`.
inline void runOn(const char* file, const std::uint8_t* bytes, std::size_t size, const std::vector<std::string>& args) {
  std::FILE* input = std::fopen(file, "wb");
  if (!input) return;
  std::fwrite(bytes, 1, size, input);
  std::fclose(input);
  std::FILE* console = std::fopen("/dev/null", "w");
  kasmo::runKasmo(args, console);
  std::fclose(console);
}

}  // namespace kasmofuzz
