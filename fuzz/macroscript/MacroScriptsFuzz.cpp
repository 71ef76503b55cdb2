// Any bytes as three scripts a.mcr, b.mcr and c.mcr (split at the first two NUL bytes) that
// may include each other and themselves: loading either fails with its error record or
// succeeds, and stepping ends within the nesting bound or at the step limit.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "../FuzzWorkFolder.h"
#include "TableMacro.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  fuzzwork::enterWorkFolder("fuzz-macro-");
  std::string_view rest(reinterpret_cast<const char*>(bytes), size);
  for (const char* name : {"a.mcr", "b.mcr", "c.mcr"}) {
    std::size_t end = rest.find('\0');
    std::ofstream(name, std::ios::binary | std::ios::trunc) << rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  CTableMacro macro;
  std::string out = DumpRun(macro, "a.mcr", 300);
  if (out.find("\nerror ") == std::string::npos) std::abort();
  return 0;
}
