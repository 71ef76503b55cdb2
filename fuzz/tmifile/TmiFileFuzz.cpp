// Any text as a .tmi file: the reader must end with a status and leave the ranges sorted,
// apart and within the 24-bit address space.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "Tmi.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(bytes), size);
  std::vector<pelx::AddressRange> ranges;
  pelx::readTmi(text, ranges);
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    if (ranges[i].start >= ranges[i].end || ranges[i].end > 0xFFFFFF) std::abort();
    if (i > 0 && ranges[i - 1].end >= ranges[i].start) std::abort();
  }
  return 0;
}
