// Any bytes as the ABL file of an absolute listing: the run must end with a listing or a
// fatal error, whatever the records hold. A small linked module (tests/data/abl/main.asm
// of the assembler) is listed in a private folder, in-process, against the input.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Asm.h"

namespace {

// The private folder under $TMPDIR (else /tmp), removed with everything in it when the
// process ends, so that no run leaves it behind.
class WorkFolder {
 public:
  WorkFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/kasmo_abl_fuzz_XXXXXX";
    const char* made = ::mkdtemp(pattern.data());
    std::string source = std::string(J5_SOURCE_DIR) + "/toolchain/assembler/tests/data/abl/main.asm";
    if (!made || ::chdir(made) != 0) std::abort();
    m_path = made;
    std::filesystem::copy_file(source, "main.asm");
    ::setenv("DCL", (std::string(J5_SOURCE_DIR) + "/tests/chips").c_str(), 1);
  }
  ~WorkFolder() {
    std::error_code ec;
    std::filesystem::current_path("/", ec);
    std::filesystem::remove_all(m_path, ec);
  }

 private:
  std::string m_path;
};

void enterWorkFolder() { static const WorkFolder folder; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  enterWorkFolder();
  std::FILE* abl = std::fopen("main.abl", "wb");
  if (!abl) return 0;
  std::fwrite(bytes, 1, size, abl);
  std::fclose(abl);
  std::FILE* console = std::fopen("/dev/null", "w");
  kasmo::runKasmo({"main.asm", "/A"}, console);
  std::fclose(console);
  return 0;
}
