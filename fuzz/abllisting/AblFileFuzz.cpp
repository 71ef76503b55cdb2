// Any bytes as the ABL file of an absolute listing: the run must end with a listing or a
// fatal error, whatever the records hold. A small linked module (tests/data/abl/main.asm
// of the assembler) is listed in a private folder, in-process, against the input.
#include <filesystem>

#include "../KasmoFuzzRun.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  if (kasmofuzz::enterWorkFolder())
    std::filesystem::copy_file(std::string(J5_SOURCE_DIR) + "/toolchain/assembler/tests/data/abl/main.asm", "main.asm");
  kasmofuzz::runOn("main.abl", bytes, size, {"main.asm", "/A"});
  return 0;
}
