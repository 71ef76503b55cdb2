// Any text as a HEX or S-record file: the reader must end with a status, and every byte
// it hands on must lie inside the address limit of the file's kind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "objtools/HexFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(bytes), size);
  std::uint32_t highest = 0;
  objtools::HexReadResult result =
      objtools::readHexFile(text, [&](std::uint32_t address, std::span<const std::uint8_t> data) {
        if (data.empty()) std::abort();
        std::uint32_t last = address + static_cast<std::uint32_t>(data.size()) - 1;
        if (last < address) std::abort();
        if (last > highest) highest = last;
      });
  std::uint32_t limit = result.kind == objtools::HexKind::IntelHex ? 0xFFFFF : 0xFFFFFF;
  if (highest > limit) std::abort();
  return 0;
}
