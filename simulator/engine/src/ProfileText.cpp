#include "ProfileText.h"

#include <cctype>

#include "platform/Text.h"

namespace {

std::string_view trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

std::string_view unquote(std::string_view text) {
  if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front())
    return text.substr(1, text.size() - 2);
  return text;
}

bool allDigits(std::string_view text, int base) {
  if (text.empty()) return false;
  for (char c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    if (base == 16 ? !std::isxdigit(u) : !std::isdigit(u)) return false;
  }
  return true;
}

}  // namespace

CProfileText::CProfileText(std::string_view text) {
  // An editor's UTF-8 mark would otherwise hide the first section header.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::string section;
  int number = 0;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    readLine(line, ++number, section);
  }
}

void CProfileText::readLine(std::string_view line, int number, std::string& section) {
  line = trim(line);
  if (line.empty() || line.front() == ';') return;
  if (line.front() == '[') {
    std::size_t close = line.find(']');
    if (close == std::string_view::npos) {
      m_badLines.push_back(number);
      return;
    }
    section = platform::toUpper(trim(line.substr(1, close - 1)));
    return;
  }
  std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) {
    m_badLines.push_back(number);
    return;
  }
  std::string key = platform::toUpper(trim(line.substr(0, equals)));
  std::string value(unquote(trim(line.substr(equals + 1))));
  m_values.try_emplace({section, key}, Value{std::move(value), number});
}

const CProfileText::Value* CProfileText::find(std::string_view section, std::string_view key) const {
  auto it = m_values.find({platform::toUpper(section), platform::toUpper(key)});
  return it == m_values.end() ? nullptr : &it->second;
}

std::optional<int64_t> parseProfileInteger(std::string_view text) {
  int base = 10;
  bool negative = false;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  } else if (!text.empty() && text[0] == '-') {
    negative = true;
    text.remove_prefix(1);
  }
  if (!allDigits(text, base)) return std::nullopt;
  constexpr int64_t kBeyond = 0x100000000;
  int64_t value = 0;
  for (char c : text) {
    int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::toupper(static_cast<unsigned char>(c)) - 'A' + 10;
    value = value * base + digit;
    if (value >= kBeyond) {
      value = kBeyond;
      break;
    }
  }
  return negative ? -value : value;
}
