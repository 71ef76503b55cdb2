#include "PidArchive.h"

#include <cstdlib>

namespace ostra::pid {

long PidWriter::decimalValue(const CString& text) {
  // atoi's reading: leading blanks, a sign, digits, and 0 for anything else.
  return static_cast<long>(std::strtoll(text.GetString(), nullptr, 10));
}

// Text bytes shown as they are, but control characters, quotes and backslashes escaped,
// so that a dump line is one line whatever the file holds.
std::string PidReader::quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\')
      out += std::string("\\") + c;
    else if (u < 0x20 || u == 0x7F)
      out += platform::format("\\x%02X", u);
    else
      out += c;
  }
  return out + "\"";
}

}  // namespace ostra::pid
