// Arbitrary bytes as a C source, through the reader, the lexer and the preprocessor, in
// compile mode and in preprocess-only mode; the first byte picks options. Nothing may
// crash or hang, and every run ends with an exit status.
#include <cstdint>
#include <cstdlib>

#include "FuzzFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::uint8_t pick = size ? data[0] : 0;
  yelta_fuzz::write_input("f.c", data, size);
  std::vector<std::string> options;
  if (pick & 1) options.push_back("/KJ");
  if (pick & 2) options.push_back("/Za");
  if (pick & 4) options.push_back("/J");
  if (pick & 8) options.push_back("/W3");
  for (const char* mode : {"/LP", "/PC", "/LE"}) {
    std::vector<std::string> args{"/T", "M610", mode, "/DFUZZ=1", "/I."};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back("f.c");
    int status = yelta_fuzz::run_pass(args);
    if (status < 0 || status > 3) std::abort();
  }
  return 0;
}
