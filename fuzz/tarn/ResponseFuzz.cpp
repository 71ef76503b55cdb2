// Arbitrary bytes as the driver's response file: only its words are gathered (no source
// is compiled). Reading ends with the words or with a fatal message, never otherwise.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "Arguments.h"
#include "Messages.h"
#include "Run.h"

namespace {

std::string g_folder;

void removePrivateFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(g_folder, ignored);
}

// The runs write their file in a private folder, made once per process and removed at its end.
void enterPrivateFolder() {
  static const bool entered = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "tarn-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data()) || ::chdir(pattern.c_str()) != 0) return false;
    g_folder = pattern;
    std::atexit(removePrivateFolder);
    return true;
  }();
  if (!entered) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  enterPrivateFolder();
  std::FILE* f = std::fopen("r.rsp", "wb");
  if (!f) std::abort();
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
  static std::FILE* quiet = std::fopen("/dev/null", "w");
  tarn::Run run;
  run.console = quiet;
  try {
    tarn::collect_arguments(run, {"Tarn", "@r.rsp"});
  } catch (const tarn::DriverStop& stop) {
    if (stop.status != 3) std::abort();
  }
  return 0;
}
