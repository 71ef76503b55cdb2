// Any text as an S-record program file and as its symbol file, loaded: 1 or 0.
#include "../ProgramFileFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  FuzzProgramFile("fuzz.s", bytes, size, true, false);
  return 0;
}
