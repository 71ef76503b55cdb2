// Any text as an Intel HEX program file, compared with a target: 1 or 0, the listing stops
// at the mismatch limit.
#include "../ProgramFileFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  FuzzProgramFile("fuzz.hex", bytes, size, false, true);
  return 0;
}
