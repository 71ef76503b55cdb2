// Any bytes as an absolute file: the module walk must end with a result, and every
// content piece and symbol it hands on must lie inside the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "Absread.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  std::span<const std::uint8_t> file(bytes, size);
  auto inside = [&](const void* p, std::size_t n) {
    auto* b = static_cast<const std::uint8_t*>(p);
    if (n > 0 && (b < bytes || b + n > bytes + size)) std::abort();
  };
  wyst::AbsEvents events;
  events.wantSymbols = true;
  events.header = [](std::uint8_t) {};
  events.content = [&](const wyst::ContentPiece& piece) {
    inside(piece.data.data(), piece.data.size());
    return wyst::Msg::None;
  };
  events.symbol = [&](const wyst::SymbolEntry& entry) {
    inside(entry.name.data(), entry.name.size());
    if (entry.usage > 8) std::abort();
  };
  wyst::readAbsolute(file, events);
  return 0;
}
