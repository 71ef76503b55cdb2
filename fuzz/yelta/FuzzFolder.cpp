/*
 * Puts each input in a private working folder and runs the pass there in-process, its console
 * going to /dev/null. run_pass does not enter the folder itself, so write_input has to come first.
 */
#include "FuzzFolder.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

#include "../FuzzWorkFolder.h"
#include "PassDriver.h"

namespace yelta_fuzz {

namespace {

void enterFolder() {
  if (fuzzwork::enterWorkFolder("yelta-fuzz-"))
    for (const char* v : {"TMP", "TMPDIR", "INCLJ5"}) ::unsetenv(v);
}

}  // namespace

void write_input(const std::string& name, const std::uint8_t* data, std::size_t size) {
  enterFolder();
  std::FILE* f = std::fopen(name.c_str(), "wb");
  if (!f) std::abort();
  // Opening with "wb" has already truncated the file, so an empty input leaves an empty file.
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
}

std::FILE* quiet_console() {
  static std::FILE* console = std::fopen("/dev/null", "w");
  return console;
}

int run_pass(std::vector<std::string> args) {
  args.insert(args.begin(), "TARN");
  return yelta::run_yelta(args, quiet_console());
}

}  // namespace yelta_fuzz
