/*
 * Reads an option's decimal number into 32 bits, clamping a larger one to 4294967295; a byte that
 * is no digit gives nullopt.
 */
#include "compiler/OptionNumber.h"

namespace compiler {

std::optional<std::uint32_t> decimal_option_value(std::string_view text) {
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<unsigned>(c - '0');
    // Clamping inside the loop keeps the 64-bit value from overflowing, however many digits
    // follow.
    if (value > 0xFFFFFFFFu) value = 0xFFFFFFFFu;
  }
  return static_cast<std::uint32_t>(value);
}

}  // namespace compiler
