// Any bytes as one script line: the parser accepts the line or fails it with one of its
// errors, and keeps what it completed only in the items.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "TableMacro.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  std::string line(reinterpret_cast<const char*>(bytes), size);
  // The engine hands the parser one line at a time, without its line end.
  if (line.find('\n') != std::string::npos) return 0;
  CTableMacro macro;
  std::string out = macro.ParseLine("fuzz.mcr", line);
  if (out.find("error ") != std::string::npos && out.find("error 3 ") == std::string::npos &&
      out.find("error 5 ") == std::string::npos && out.find("error 6 ") == std::string::npos)
    std::abort();
  return 0;
}
