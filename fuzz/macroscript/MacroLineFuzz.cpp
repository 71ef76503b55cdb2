// Any bytes as one script line: the parser accepts the line or fails it with one of its
// errors, and keeps what it completed only in the items.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "TableMacro.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  std::string line(reinterpret_cast<const char*>(bytes), size);
  // The engine hands the parser one line at a time, without its line end.
  if (line.find('\n') != std::string::npos) return 0;
  CTableMacro macro;
  std::string out = macro.ParseLine("fuzz.mcr", line);
  // The dump ends with its error line, if any; the item lines before it may hold any text.
  std::size_t last = out.rfind('\n', out.size() - 2);
  std::string_view tail = std::string_view(out).substr(last == std::string::npos ? 0 : last + 1);
  if (tail.starts_with("error ") && !tail.starts_with("error 3 ") && !tail.starts_with("error 6 ")) std::abort();
  return 0;
}
