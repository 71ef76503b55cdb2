// Any bytes as an assembly source: both passes must end with the assembly summary or a
// fatal error, whatever the text holds. The source is assembled in-process in a private
// folder, against the chips of tests/chips, with no output file written.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Asm.h"

namespace {

void enterWorkFolder() {
  static const bool ready = [] {
    char pattern[] = "/tmp/kasmo_source_fuzz_XXXXXX";
    const char* made = ::mkdtemp(pattern);
    if (!made || ::chdir(made) != 0) std::abort();
    ::setenv("DCL", (std::string(J5_SOURCE_DIR) + "/tests/chips").c_str(), 1);
    return true;
  }();
  (void)ready;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  enterWorkFolder();
  std::FILE* source = std::fopen("fuzz.asm", "wb");
  if (!source) return 0;
  std::fwrite(bytes, 1, size, source);
  std::fclose(source);
  std::FILE* console = std::fopen("/dev/null", "w");
  kasmo::runKasmo({"fuzz.asm", "/NPR", "/NO", "/G"}, console);
  std::fclose(console);
  return 0;
}
