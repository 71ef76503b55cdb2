// Arbitrary bytes as a response file: only its words are read into the argument list
// (nothing is compiled, so no word can name a file to write).
#include <cstdint>
#include <cstdlib>

#include "Arguments.h"
#include "FuzzFolder.h"
#include "Pass1.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  yelta_fuzz::write_input("r.rsp", data, size);
  yelta::Pass1 p;
  p.diag.console = yelta_fuzz::quiet_console();
  try {
    yelta::build_argument_list(p, {"TARN", "@r.rsp", "@r.rsp"});
  } catch (const yelta::PassStop& stop) {
    if (stop.status != 3) std::abort();
  }
  for (const std::string& word : p.options.args)
    if (word == "/tarn") std::abort();
  return 0;
}
