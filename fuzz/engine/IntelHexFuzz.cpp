// Runs both passes of the HEX loader over arbitrary text. Whatever the bytes, the passes
// end with a result, and the second writes only addresses between the lowest and the
// highest that the first found.
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string_view>

#include "engine/IntelHex.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  int64_t highest = 0, lowest = std::numeric_limits<int64_t>::max();
  int32_t first = classifyIntelHex(text, highest, lowest);
  if (first != 0 || highest > kHexHighestAddress) return 0;
  int32_t result = loadIntelHex(text, [&](uint32_t address, uint8_t) -> int32_t {
    if (address < lowest || address > highest) std::abort();
    return kHexLoaded;
  });
  if (result == kHexTooLarge || result == kHexRefused) std::abort();  // the first pass saw the same text
  return 0;
}
