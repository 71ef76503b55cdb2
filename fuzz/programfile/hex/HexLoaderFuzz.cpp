// Any text as an Intel HEX program file, loaded: the load ends with 1 or 0 after a message.
#include "../ProgramFileFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  FuzzProgramFile("fuzz.hex", bytes, size, false, false);
  return 0;
}
