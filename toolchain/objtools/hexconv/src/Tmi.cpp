// Reading .tmi files. Only the value after each "=" counts; the names before it are for
// the reader of the file.
#include "Tmi.h"

#include <cctype>
#include <cstdint>

#include "platform/Path.h"

namespace pelx {
namespace {

constexpr std::size_t kRangeCountLimit = 32;

struct Lines {
  std::string_view text;
  std::size_t pos = 0;

  bool next(std::string& line) {
    if (pos >= text.size()) return false;
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    line = std::string(text.substr(pos, end - pos));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    pos = end + 1;
    return true;
  }
};

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The digits up to the first white space, in the base; Msg::TmiFormat for anything else.
Msg field(const std::string& text, std::size_t from, int base, std::uint64_t& value) {
  std::size_t end = from;
  while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
  if (from >= end) return Msg::TmiFormat;
  value = 0;
  for (std::size_t i = from; i < end; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (base == 16 ? !std::isxdigit(c) : !std::isdigit(c)) return Msg::TmiFormat;
    value = value * static_cast<unsigned>(base) + static_cast<unsigned>(std::isdigit(c) ? c - '0' : std::toupper(c) - 'A' + 10);
    if (value > 0xFFFFFFFFull) value = 0x100000000ull;
  }
  return value > 0xFFFFFFFFull ? Msg::InvalidRange : Msg::None;
}

// A start or end line: the hexadecimal value from the third character after "=".
Msg addressLine(Lines& lines, std::uint64_t& value) {
  std::string line;
  if (!lines.next(line)) return Msg::TmiFormat;
  line = upper(line);
  std::size_t eq = line.find('=');
  if (eq == std::string::npos) return Msg::TmiFormat;
  return field(line, eq + 3, 16, value);
}

}  // namespace

std::string tmiFolder(bool passGiven, const std::string& pass, const std::string& dcl) {
  if (passGiven) {
    if (pass.empty() || platform::isFolderSeparator(pass.back())) return pass;
    return pass + "/";
  }
  if (dcl.empty()) return "";
  std::size_t last = platform::lastFolderSeparator(dcl);
  return (last == std::string::npos ? dcl : dcl.substr(0, last)) + "/Tmi/";
}

Msg readTmi(std::string_view text, std::vector<AddressRange>& ranges) {
  Lines lines{text};
  std::string line;
  do {
    if (!lines.next(line)) return Msg::TmiFormat;
  } while (line.size() < 10 || upper(line.substr(0, 10)) != "ADRSCOUNT=");
  std::uint64_t count = 0;
  if (Msg m = field(line, 10, 10, count); m != Msg::None) return m;
  if (count > kRangeCountLimit) return Msg::TmiFormat;
  for (std::uint64_t i = 0; i < count; ++i) {
    std::uint64_t start = 0, end = 0;
    if (Msg m = addressLine(lines, start); m != Msg::None) return m;
    if (Msg m = addressLine(lines, end); m != Msg::None) return m;
    if (start >= end || end >= 0x1000000) return Msg::InvalidRange;
    if (Msg m = addRange(ranges, {static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(end)}); m != Msg::None)
      return m;
  }
  return Msg::None;
}

}  // namespace pelx
