// Any bytes as the intermediate file of a run in marker mode: the run must end with its
// totals or a fatal error, whatever the file holds. The file lies in a private folder.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "PassDriver.h"

namespace {

void enterWorkFolder() {
  static const bool ready = [] {
    char pattern[] = "/tmp/yorva_reader_fuzz_XXXXXX";
    if (!::mkdtemp(pattern) || ::chdir(pattern) != 0) std::abort();
    return true;
  }();
  (void)ready;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  enterWorkFolder();
  std::FILE* file = std::fopen("x.int", "wb");
  if (!file) return 0;
  std::fwrite(bytes, 1, size, file);
  std::fclose(file);
  std::FILE* console = std::fopen("/dev/null", "w");
  yorva::run_yorva({"Yorva", "/TARN", "/W3", "x.int"}, console);
  std::fclose(console);
  return 0;
}
