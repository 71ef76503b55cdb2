// Any bytes as an assembly source: both passes must end with the assembly summary or a
// fatal error, whatever the text holds. No output file is written.
#include "../KasmoFuzzRun.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  kasmofuzz::enterWorkFolder();
  kasmofuzz::runOn("fuzz.asm", bytes, size, {"fuzz.asm", "/NPR", "/NO", "/G"});
  return 0;
}
