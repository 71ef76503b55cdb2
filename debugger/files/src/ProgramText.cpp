#include "ProgramText.h"

#include "ProgramMessages.h"
#include "platform/InputFile.h"
#include "platform/Path.h"
#include "resources/VexoStrings.h"

#include <algorithm>

namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

DWORD HexPrefixValue(std::string_view text) {
  DWORD value = 0;
  for (char c : text) {
    int digit = hexValue(c);
    if (digit < 0) break;
    value = value << 4 | static_cast<DWORD>(digit);
  }
  return value;
}

CProgramText::CProgramText(std::string_view text) {
  m_text.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    m_text += text[i];
  }
}

bool CProgramText::Get(char* c) {
  if (AtEnd()) return false;
  *c = m_text[m_pos++];
  return true;
}

bool CProgramText::ReadHex(std::size_t digits, DWORD* value) {
  std::size_t available = std::min(digits, m_text.size() - m_pos);
  std::string_view field(m_text.data() + m_pos, available);
  m_pos += available;
  *value = HexPrefixValue(field);
  return available == digits;
}

void CProgramText::SkipLine(std::size_t limit) {
  std::size_t stop = std::min(m_text.size(), m_pos + limit);
  std::size_t feed = m_text.find('\n', m_pos);
  m_pos = feed < stop ? feed + 1 : stop;
}

std::string_view CProgramText::RestOfLine(std::size_t limit) {
  std::string_view line = ReadUntil('\n', limit);
  if (!AtEnd() && m_text[m_pos] == '\n') ++m_pos;
  return line;
}

std::string_view CProgramText::ReadUntil(char stop, std::size_t limit) {
  std::size_t end = std::min(m_text.size(), m_pos + limit);
  std::size_t from = m_pos;
  while (m_pos < end && m_text[m_pos] != stop && m_text[m_pos] != '\n') ++m_pos;
  return std::string_view(m_text.data() + from, m_pos - from);
}

std::unique_ptr<CProgramText> OpenTextOfExtension(std::string_view name, std::string_view extension) {
  std::size_t dot = platform::extensionDot(name);
  if (dot == std::string_view::npos || !platform::equalsNoCase(name.substr(dot), extension)) {
    ShowProgramFileError(IDS_FILE_EXTENSION_NOT_SUPPORTED);
    return nullptr;
  }
  std::string bytes;
  if (platform::readInputFile(name, bytes) != platform::ReadStatus::Ok) {
    ShowProgramFileError(IDS_FILE_OPEN_ERROR);
    return nullptr;
  }
  return std::make_unique<CProgramText>(bytes);
}
