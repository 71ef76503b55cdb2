// Number and character constants of the expression lexer. Each reads at pos, moves pos
// past what it took, and on failure leaves the error number in error.
#pragma once

#include <cstdint>
#include <string>

namespace lumevo {

// Assembler rules: letters, digits and underscores, with a radix suffix B, O, Q or H.
bool asmNumber(const std::string& text, std::size_t& pos, int radix, std::uint64_t& value, std::uint32_t& error);
// C rules: "0x" hexadecimal, else decimal; with a "." a floating constant (isFloat set,
// value = the bits of the double).
bool cNumber(const std::string& text, std::size_t& pos, std::uint64_t& value, bool& isFloat, std::uint32_t& error);
// A character constant starting at the opening quote.
bool charConstant(const std::string& text, std::size_t& pos, std::uint64_t& value, std::uint32_t& error);

}  // namespace lumevo
