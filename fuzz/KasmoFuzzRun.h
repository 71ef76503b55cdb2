// Kasmo run in-process on a fuzz input: in a private folder of the process's own under
// $TMPDIR (else /tmp), removed with everything in it when the process ends, with the test
// chips as the device folder; the input written to a file there, the console discarded.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Asm.h"
#include "FuzzWorkFolder.h"

namespace kasmofuzz {

// Enters the folder, made on the first call with the test chips as the device folder;
// true on that first call only.
inline bool enterWorkFolder() {
  if (!fuzzwork::enterWorkFolder("kasmo_fuzz_")) return false;
  ::setenv("DCL", (std::string(J5_SOURCE_DIR) + "/tests/chips").c_str(), 1);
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
