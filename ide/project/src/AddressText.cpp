// A part of an address text is hexadecimal when it ends in "H" (read up to its first "H"),
// decimal otherwise; an empty part is 0, and any character left unread makes it invalid.
#include "ostra/AddressText.h"

#include <optional>

#include "platform/Text.h"

namespace ostra {

namespace {

std::string withLeadingDigit(std::string hex) {
  if (!hex.empty() && hex[0] >= 'A' && hex[0] <= 'F') hex.insert(0, "0");
  return hex;
}

int digitValue(char c, int base) {
  int v = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : 99;
  return v < base ? v : -1;
}

// The value of the digits of one upper-cased part, or nothing; values stop growing past
// 2^32 so that a long text cannot wrap into range.
std::optional<std::uint64_t> readNumberPart(std::string_view part) {
  int base = 10;
  if (!part.empty() && part.back() == 'H') {
    base = 16;
    part = part.substr(0, part.find('H'));
  }
  std::uint64_t value = 0;
  for (char c : part) {
    int d = digitValue(c, base);
    if (d < 0) return std::nullopt;
    value = value * static_cast<unsigned>(base) + static_cast<unsigned>(d);
    if (value > 0xFFFFFFFFull) value = 0x100000000ull;
  }
  return value;
}

// A part must be read whole: "1H2H" reads up to its first "H" and leaves "2H" unread.
std::optional<std::uint64_t> readWholePart(std::string_view part) {
  if (!part.empty() && part.back() == 'H' && part.find('H') != part.size() - 1) return std::nullopt;
  return readNumberPart(part);
}

}  // namespace

std::string FormatSegmentAddress(std::uint32_t address) {
  return withLeadingDigit(platform::format("%02X", (address >> 16) & 0xFF)) + "H:" +
         withLeadingDigit(platform::format("%04X", address & 0xFFFF)) + "H";
}

std::string FormatHexNumber(std::uint32_t value) {
  return withLeadingDigit(platform::format("%X", value)) + "H";
}

ParsedAddress ParseSegmentAddress(std::string_view typed) {
  std::string text = platform::toUpper(typed);
  std::string_view rest = text;
  std::uint64_t sum = 0;
  if (std::size_t colon = rest.find(':'); colon != std::string_view::npos) {
    std::optional<std::uint64_t> segment = readWholePart(rest.substr(0, colon));
    if (!segment || *segment > 0xFF) return {};
    sum = *segment * 0x10000;
    rest = rest.substr(colon + 1);
  }
  std::optional<std::uint64_t> offset = readWholePart(rest);
  if (!offset) return {};
  sum += *offset;
  if (sum > 0xFFFFFF) return {};
  auto value = static_cast<std::uint32_t>(sum);
  return {true, value, FormatSegmentAddress(value)};
}

ParsedAddress ParseOffset16(std::string_view typed) {
  std::string text = platform::toUpper(typed);
  std::optional<std::uint64_t> value = readWholePart(text);
  if (!value || *value >= 0x10000) return {};
  auto v = static_cast<std::uint32_t>(*value);
  return {true, v, FormatHexNumber(v)};
}

}  // namespace ostra
