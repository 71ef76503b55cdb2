// Any text as an S-record program file, compared with a target: 1 or 0.
#include "../ProgramFileFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  FuzzProgramFile("fuzz.s", bytes, size, true, true);
  return 0;
}
