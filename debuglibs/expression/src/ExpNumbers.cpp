/*
 * Turns the text of number and character constants into 64-bit values. The two number readers
 * first collect the characters that belong to the constant, then give the bare digits to one
 * converter that checks them against the radix; only the dotted C form goes through strtod.
 * Character constants are tried in their well-formed shape first, and only a failure there starts
 * the search for a closing quote. A number's characters are consumed before they are checked, so
 * pos has moved past them even when the conversion fails.
 */
#include "ExpNumbers.h"

#include <bit>
#include <cctype>
#include <cstdlib>

#include "lumevo/CJ5AnlyExp.h"

namespace lumevo {
namespace {

std::uint32_t radixError(int radix) {
  switch (radix) {
    case 2: return EXP_ERR_BINARY;
    case 8: return EXP_ERR_OCTAL;
    case 10: return EXP_ERR_DECIMAL;
    case 16: return EXP_ERR_HEX;
    default: return EXP_ERR_OTHER_RADIX;
  }
}

int digitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  // 99 is above the largest radix convert accepts, so its single test d >= radix also rejects
  // characters that are no digits.
  return 99;
}

// Digits that 0xFFFFFFFF has in the radix.
std::size_t wordDigits(int radix) {
  std::size_t n = 0;
  // Gives 32 for radix 2, 10 for radix 10 and 8 for radix 16. A radix of 0 would divide by zero
  // and 1 would never end, so convert checks the range first.
  for (std::uint64_t v = 0xFFFFFFFFu; v; v /= static_cast<unsigned>(radix)) ++n;
  return n;
}

// Every character a digit of the radix, at most twice the digits of a 32-bit word; the
// value wraps modulo 2^64.
bool convert(const std::string& digits, int radix, std::uint64_t& value) {
  // The limit is 16 hexadecimal or 20 decimal digits. No digits at all pass and give 0.
  if (radix < 2 || radix > 36 || digits.size() > 2 * wordDigits(radix)) return false;
  value = 0;
  for (char c : digits) {
    int d = digitValue(c);
    if (d >= radix) return false;
    value = value * static_cast<unsigned>(radix) + static_cast<unsigned>(d);
  }
  return true;
}

bool isWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The radix a suffix selects under the radix setting, or 0 for no suffix.
int suffixRadix(char last, int setting) {
  // A letter that can be a digit under the setting is no suffix: "1B" is binary 1 under radix 10,
  // but 27 under radix 16.
  switch (last) {
    case 'B': case 'b': return setting <= 10 ? 2 : 0;
    case 'O': case 'o': return setting < 24 ? 8 : 0;
    case 'Q': case 'q': return setting < 26 ? 8 : 0;
    case 'H': case 'h': return setting <= 16 ? 16 : 0;
    default: return 0;
  }
}

bool isOctal(char c) { return c >= '0' && c <= '7'; }

// The character value of the plain and escaped forms: a signed byte widened to 32 bits.
std::uint64_t charValue(char c) { return static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(c))); }

// Reads the well-formed constant after the opening quote; pos ends after the closing one.
bool wellFormedChar(const std::string& t, std::size_t& pos, std::uint64_t& value) {
  // Reading past the end gives a zero character, so the look-ahead below needs no bounds test of
  // its own.
  auto at = [&](std::size_t i) { return i < t.size() ? t[i] : '\0'; };
  std::size_t p = pos;
  if (at(p) != '\\') {
    if (p >= t.size() || at(p) == '\'' || at(p + 1) != '\'') return false;
    value = charValue(at(p));
    pos = p + 2;
    return true;
  }
  char e = at(p + 1);
  std::size_t length = 0;
  if (e == 'x' || e == 'X') {
    if (!std::isxdigit(static_cast<unsigned char>(at(p + 2))) || !std::isxdigit(static_cast<unsigned char>(at(p + 3))))
      return false;
    // Numeric escapes are not sign-extended: '\xE9' gives 0xE9, while the byte 0xE9 typed directly
    // gives 0xFFFFFFE9.
    value = static_cast<std::uint64_t>(digitValue(at(p + 2)) * 16 + digitValue(at(p + 3)));
    length = 4;
  } else if (std::isdigit(static_cast<unsigned char>(e))) {
    // Exactly three octal digits are required; the largest, '\777', gives 511.
    if (!isOctal(e) || !isOctal(at(p + 2)) || !isOctal(at(p + 3))) return false;
    value = static_cast<std::uint64_t>((e - '0') * 64 + (at(p + 2) - '0') * 8 + (at(p + 3) - '0'));
    length = 4;
  } else {
    if (p + 1 >= t.size()) return false;
    value = charValue(e);
    length = 2;
  }
  // On failure pos is unchanged, but value may already be overwritten.
  if (at(p + length) != '\'') return false;
  pos = p + length + 1;
  return true;
}

}  // namespace

bool asmNumber(const std::string& text, std::size_t& pos, int radix, std::uint64_t& value, std::uint32_t& error) {
  std::string digits;
  while (pos < text.size() && isWordChar(text[pos])) {
    if (text[pos] != '_') digits += text[pos];
    ++pos;
  }
  // Leading zeros must not count against the digit limit. "0FFH" becomes "FFH", and a text of
  // zeros becomes empty, which converts to 0.
  digits.erase(0, digits.find_first_not_of('0') == std::string::npos ? digits.size() : digits.find_first_not_of('0'));
  int used = radix;
  if (!digits.empty()) {
    if (int suffix = suffixRadix(digits.back(), radix)) {
      used = suffix;
      digits.pop_back();
    }
  }
  if (convert(digits, used, value)) return true;
  // The error follows the suffix, not the setting: "12B" under radix 10 reports a binary error.
  error = radixError(used);
  return false;
}

bool cNumber(const std::string& text, std::size_t& pos, std::uint64_t& value, bool& isFloat, std::uint32_t& error) {
  isFloat = false;
  if (text[pos] == '0' && pos + 1 < text.size() && (text[pos + 1] == 'x' || text[pos + 1] == 'X')) {
    pos += 2;
    std::string digits;
    while (pos < text.size() && std::isalnum(static_cast<unsigned char>(text[pos]))) digits += text[pos++];
    // convert accepts an empty string as 0, so a bare "0x" has to be refused here.
    if (!digits.empty() && convert(digits, 16, value)) return true;
    error = EXP_ERR_HEX;
    return false;
  }
  std::string digits;
  bool dot = false;
  while (pos < text.size() && (std::isalnum(static_cast<unsigned char>(text[pos])) || (text[pos] == '.' && !dot))) {
    dot = dot || text[pos] == '.';
    digits += text[pos++];
  }
  if (!dot) {
    if (convert(digits, 10, value)) return true;
    error = EXP_ERR_DECIMAL;
    return false;
  }
  char* end = nullptr;
  double d = std::strtod(digits.c_str(), &end);
  // strtod stops at the first character it cannot use, so "1.2abc" and a lone "." both end short
  // and fail.
  if (end != digits.c_str() + digits.size()) {
    error = EXP_ERR_OTHER_RADIX;
    return false;
  }
  value = std::bit_cast<std::uint64_t>(d);
  isFloat = true;
  return true;
}

bool charConstant(const std::string& text, std::size_t& pos, std::uint64_t& value, std::uint32_t& error) {
  std::size_t start = pos + 1;
  std::size_t p = start;
  if (wellFormedChar(text, p, value)) {
    pos = p;
    return true;
  }
  // Malformed: look for the closing quote among the next five characters.
  std::size_t limit = std::min(text.size(), start + 5);
  for (p = start; p < limit; ++p) {
    if (text[p] == '\'' && !(p > start && text[p - 1] == '\\')) {
      error = EXP_ERR_CHAR;
      pos = p + 1;
      return false;
    }
  }
  error = EXP_ERR_CHAR_OPEN;
  pos = limit;
  return false;
}

}  // namespace lumevo
