// Arbitrary text as the arguments of a pragma line, read by the pragma scanner and the
// driver over the generated tables, once with blanks and once with commas (/PF) between
// the arguments; a declaration and a function follow, so accepted pragmas take effect.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string line(reinterpret_cast<const char*>(data), size);
  for (char& c : line)
    if (c == '\n') c = ' ';
  std::string source = "#define SEG \"s\"\n#pragma " + line + "\nint v;\nvoid f(void) { }\n#pragma " + line + "\n";
  yelta_fuzz::write_input("p.c", reinterpret_cast<const std::uint8_t*>(source.data()), source.size());
  for (const char* style : {"/W3", "/PF"}) {
    int status = yelta_fuzz::run_pass({"/T", "M610", style, "/Fip.int", "p.c"});
    if (status < 0 || status > 3) std::abort();
  }
  return 0;
}
