/*
 * Reads and writes single settings of the INI file at m_path, with defaults, quote removal and
 * integer parsing on top of IniFile. Nothing is cached: each get parses the file anew, and each
 * change reads it, edits it in memory and writes it whole. Callers that need many values can load
 * one IniFile and pass it to stringIn and intIn, which the getters use too.
 */
#include "platform/IniProfile.h"

#include <optional>

#include "platform/IniFile.h"
#include "ProfileInt.h"

namespace platform {

namespace {

// Strips one pair of matching quotes; a lone quote or a mixed pair stays.
std::string_view unquote(std::string_view text) {
  if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front())
    return text.substr(1, text.size() - 2);
  return text;
}

// The length cut back to a character boundary of UTF-8 text.
std::size_t cutLength(std::string_view text, std::size_t maxLength) {
  // Also keeps text[n] below in range. "a" followed by the bytes C3 A9, cut to 2, starts at A9, a
  // continuation byte, steps back to C3 and keeps 1 byte.
  if (text.size() <= maxLength) return text.size();
  std::size_t n = maxLength;
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return n;
}

int digitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // Above both bases, so any other character ends the number; in base 10 the letters, from 10 up,
  // end it too.
  return 99;
}

}  // namespace

uint32_t parseProfileInt(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  uint32_t base = 10;
  if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  uint32_t value = 0;
  for (char c : text) {
    int digit = digitValue(c);
    if (digit >= static_cast<int>(base)) break;
    value = value * base + static_cast<uint32_t>(digit);
  }
  // Unsigned arithmetic wraps: "-5" gives 4294967291, and "4294967297" gives 1.
  return negative ? 0u - value : value;
}

std::string IniProfile::getString(std::string_view section, std::string_view key, std::string_view defaultValue,
                                  std::size_t maxLength) const {
  return stringIn(IniFile::read(m_path), section, key, defaultValue, maxLength);
}

uint32_t IniProfile::getInt(std::string_view section, std::string_view key, int32_t defaultValue) const {
  return intIn(IniFile::read(m_path), section, key, defaultValue);
}

std::string IniProfile::stringIn(const IniFile& file, std::string_view section, std::string_view key,
                                 std::string_view defaultValue, std::size_t maxLength) {
  std::optional<std::string> value = file.value(section, key);
  // Only a value from the file loses its quotes; the default is used as given, though the length
  // limit applies to both.
  std::string_view text = value ? unquote(*value) : defaultValue;
  return std::string(text.substr(0, cutLength(text, maxLength)));
}

uint32_t IniProfile::intIn(const IniFile& file, std::string_view section, std::string_view key,
                           int32_t defaultValue) {
  std::optional<std::string> value = file.value(section, key);
  // The default stands for a missing or empty value only. Text without leading digits gives 0, and
  // so does a quoted number, since quotes are not stripped here.
  if (!value || value->empty()) return static_cast<uint32_t>(defaultValue);
  return parseProfileInt(*value);
}

bool IniProfile::writeString(std::string_view section, std::string_view key, std::string_view value) const {
  IniFile file = IniFile::read(m_path);
  // A refused name or value ends here, before the file is touched.
  return file.setValue(section, key, value) && file.write(m_path);
}

bool IniProfile::writeInt(std::string_view section, std::string_view key, int32_t value) const {
  return writeString(section, key, std::to_string(value));
}

bool IniProfile::removeKey(std::string_view section, std::string_view key) const {
  IniFile file = IniFile::read(m_path);
  // An absent key returns false and leaves the file unwritten.
  return file.removeKey(section, key) && file.write(m_path);
}

bool IniProfile::removeSection(std::string_view section) const {
  IniFile file = IniFile::read(m_path);
  return file.removeSection(section) && file.write(m_path);
}

}  // namespace platform
