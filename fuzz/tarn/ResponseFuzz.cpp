// Arbitrary bytes as the driver's response file: only its words are gathered (no source
// is compiled). Reading ends with the words or with a fatal message, never otherwise.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "../FuzzWorkFolder.h"
#include "Arguments.h"
#include "Messages.h"
#include "Run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzwork::enterWorkFolder("tarn-fuzz-");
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
