// Reads the one module of an absolute file and checks that it is absolute: content goes
// to the caller piece by piece, and with symbols wanted, each public symbol too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "Messages.h"

namespace wyst {

struct ContentPiece {
  std::uint8_t segment = 0;
  std::uint32_t offset = 0;
  bool nonVolatile = false;  // NVDATA of segment 0: the non-volatile file
  std::span<const std::uint8_t> data;
};

struct SymbolEntry {
  std::string_view name;
  std::uint32_t value = 0;
  unsigned segment = 0;  // 0 for a symbol that is no address
  std::uint8_t usage = 0;
};

struct AbsEvents {
  bool wantSymbols = false;
  std::function<void(std::uint8_t translator)> header;
  // Msg::None, or the record error that ends the run.
  std::function<Msg(const ContentPiece&)> content;
  std::function<void(const SymbolEntry&)> symbol;
};

struct AbsResult {
  Msg msg = Msg::None;
  std::size_t offset = 0;  // of the record at fault
  bool empty = false;      // the file holds no record at all
};

AbsResult readAbsolute(std::span<const std::uint8_t> file, const AbsEvents& events);

}  // namespace wyst
