// Small text helpers shared by the tools.
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

namespace platform {

// printf-style formatting into a std::string (the C library's rules, as the tools' texts expect).
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string vformat(const char* fmt, va_list args);

std::string toUpper(std::string_view text);

}  // namespace platform
