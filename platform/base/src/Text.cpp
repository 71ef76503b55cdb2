/*
 * Formats printf-style text into a string of exactly the needed length, and upper-cases text byte
 * by byte.
 */
#include "platform/Text.h"

#include <cctype>
#include <cstdio>

namespace platform {

std::string vformat(const char* fmt, va_list args) {
  va_list copy;
  // A vsnprintf call uses up the va_list it is given, so the measuring pass works on a copy.
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, fmt, copy);
  va_end(copy);
  if (n <= 0) return std::string();
  std::string out(static_cast<std::size_t>(n), '\0');
  std::vsnprintf(out.data(), out.size() + 1, fmt, args);
  return out;
}

std::string format(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::string out = vformat(fmt, args);
  va_end(args);
  return out;
}

std::string toUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace platform
