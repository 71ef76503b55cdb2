#include "DclSource.h"

#include "platform/InputFile.h"
#include "platform/Path.h"

namespace {

bool isLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// The text as a text-mode read gives it: each CR LF becomes one line feed.
std::string textLines(const std::string& bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i)
    if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) text += bytes[i];
  return text;
}

// Reads a directive word at `at`: blanks and tabs skipped, then a run of digits, a letter
// followed by letters and digits, or one other character (a line feed too).
std::string directiveWord(const std::string& text, std::size_t& at) {
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  if (at >= text.size()) return {};
  std::size_t start = at;
  auto c = static_cast<unsigned char>(text[at]);
  if (isDigit(c)) {
    while (at < text.size() && isDigit(static_cast<unsigned char>(text[at]))) ++at;
  } else if (isLetter(c)) {
    ++at;
    while (at < text.size() && (isLetter(static_cast<unsigned char>(text[at])) || isDigit(static_cast<unsigned char>(text[at]))))
      ++at;
  } else {
    ++at;
  }
  return text.substr(start, at - start);
}

}  // namespace

CDclSource::CDclSource(const std::string& path) : m_name(platform::fileNameOf(path)) {
  std::string bytes;
  if (platform::readInputFile(path, bytes) != platform::ReadStatus::Ok) {
    m_status = kUnreadable;
    return;
  }
  copyDebuggerPart(textLines(bytes));
}

CDclSource CDclSource::FromText(const std::string& text, const std::string& name) {
  CDclSource source;
  source.m_name = name;
  source.copyDebuggerPart(textLines(text));
  return source;
}

void CDclSource::copyDebuggerPart(const std::string& text) {
  bool skip = false;
  std::size_t at = 0;
  while (at < text.size()) {
    char c = text[at++];
    if (c == '\n') {
      m_copy += c;
    } else if (c == ';') {
      while (at < text.size() && text[at] != '\n') ++at;
    } else if (c == '#') {
      std::string word = directiveWord(text, at);
      if (word == "ENDDCL" && !skip) break;
      if (word == "CASE") {
        skip = directiveWord(text, at) != "DEBUGGER";
      } else if (word == "ENDCASE") {
        skip = false;
      } else if (!skip) {
        m_copy += '#';
        m_copy += word;
      }
    } else if (!skip) {
      m_copy += c;
    }
  }
}

int CDclSource::GetChar() {
  if (m_status != kReady) return 0;
  if (m_at >= m_copy.size()) {
    m_status = kEnd;
    return 0;
  }
  auto c = static_cast<unsigned char>(m_copy[m_at++]);
  if (c == '\n') ++m_line;
  return c;
}

void CDclSource::UngetChar(int c) {
  if (c == '\n') --m_line;
  if (m_status == kReady && m_at > 0) --m_at;
}
