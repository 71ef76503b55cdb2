/*
 * Parses settings text into lines, answers lookups over them, and edits single lines so that
 * everything else is written back as it stood. Nothing is indexed: each lookup walks m_lines again
 * and recognises headers and keys with sectionOf and keyOf, so comments, blank lines and malformed
 * lines survive an edit. A change lives in memory until write puts text() through a ReplacingFile,
 * which swaps the whole file in at its commit.
 */
#include "platform/IniFile.h"

#include <filesystem>

#include "platform/InputFile.h"
#include "platform/Path.h"
#include "platform/ReplacingFile.h"

namespace platform {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

std::string_view trim(std::string_view text) {
  // "\r" counts as a blank, so the carriage return that a stored line keeps never becomes part of
  // a name or a value.
  const char* blanks = " \t\r";
  std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of(blanks);
  return text.substr(first, last - first + 1);
}

// The section name of a "[...]" line, or nothing for any other line.
std::optional<std::string_view> sectionOf(std::string_view line) {
  line = trim(line);
  if (line.empty() || line.front() != '[') return std::nullopt;
  // The first "]" ends the name and what follows it is ignored: "[ a ] x" names section "a".
  std::size_t close = line.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return trim(line.substr(1, close - 1));
}

// The key name of a "name=value" line, or nothing for a comment or any other line.
std::optional<std::string_view> keyOf(std::string_view line) {
  std::string_view text = trim(line);
  if (text.empty() || text.front() == ';' || text.front() == '[') return std::nullopt;
  std::size_t eq = text.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  return trim(text.substr(0, eq));
}

bool holdsLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

}  // namespace

IniFile::IniFile(std::string_view text) {
  if (text.substr(0, kUtf8Mark.size()) == kUtf8Mark) {
    m_utf8Mark = true;
    text.remove_prefix(kUtf8Mark.size());
  }
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // A line keeps its "\r", so that a file of mixed line ends is written back as it was;
    // new lines take the ending of the first.
    if (m_lines.empty()) m_crlf = !line.empty() && line.back() == '\r';
    m_lines.emplace_back(line);
  }
}

IniFile IniFile::read(const std::string& path) {
  std::string text;
  if (readInputFile(path, text) != ReadStatus::Ok) return IniFile();
  return IniFile(text);
}

// The first match wins, and sections that share a name are searched as one. Keys above the first
// header belong to no section and are not found, not even with an empty section name.
std::optional<std::size_t> IniFile::findKey(std::string_view section, std::string_view key) const {
  bool inSection = false;
  for (std::size_t i = 0; i < m_lines.size(); ++i) {
    if (auto name = sectionOf(m_lines[i])) {
      inSection = equalsNoCase(*name, section);
    } else if (auto name = keyOf(m_lines[i]); inSection && name && equalsNoCase(*name, key)) {
      return i;
    }
  }
  return std::nullopt;
}

// The index just past the last key line of the first section with this name, or past its header if
// it has no keys. For "[a]", "x=1", "", "[b]" it is 2, so a new key of "a" lands before the blank
// line.
std::optional<std::size_t> IniFile::sectionEnd(std::string_view section) const {
  std::optional<std::size_t> end;
  for (std::size_t i = 0; i < m_lines.size(); ++i) {
    if (auto name = sectionOf(m_lines[i])) {
      if (end) break;
      if (equalsNoCase(*name, section)) end = i + 1;
    } else if (end && keyOf(m_lines[i])) {
      end = i + 1;
    }
  }
  return end;
}

std::optional<std::string> IniFile::value(std::string_view section, std::string_view key) const {
  auto at = findKey(section, key);
  if (!at) return std::nullopt;
  std::string_view line = m_lines[*at];
  // Only the first "=" separates: "a=b=c" has the value "b=c".
  return std::string(trim(line.substr(line.find('=') + 1)));
}

bool IniFile::setValue(std::string_view section, std::string_view key, std::string_view value) {
  std::string_view name = trim(key);
  // Refuses whatever would not be found again under the same name: a key that is empty, has outer
  // blanks, holds "=" or would read as a comment or header, and a section name with "]" or outer
  // blanks. A line break in any of the three would split the line.
  if (name.empty() || name != key || name.front() == ';' || name.front() == '[' ||
      name.find('=') != std::string_view::npos || holdsLineBreak(name) || holdsLineBreak(value) ||
      trim(section) != section || section.find(']') != std::string_view::npos || holdsLineBreak(section))
    return false;
  const std::string ending = m_crlf ? "\r" : "";
  if (auto at = findKey(section, key)) {
    std::string& line = m_lines[*at];
    std::string kept = line.back() == '\r' ? "\r" : "";
    // The key keeps the file's spelling and the line its own ending, while blanks around the name
    // go: " Width = 5" set to 7 becomes "Width=7".
    line = std::string(trim(std::string_view(line).substr(0, line.find('=')))) + "=" + std::string(value) + kept;
  } else if (auto end = sectionEnd(section)) {
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(*end),
                   std::string(key) + "=" + std::string(value) + ending);
  } else {
    if (!m_lines.empty() && !trim(m_lines.back()).empty()) m_lines.push_back(ending);
    m_lines.push_back("[" + std::string(section) + "]" + ending);
    m_lines.push_back(std::string(key) + "=" + std::string(value) + ending);
  }
  return true;
}

bool IniFile::removeKey(std::string_view section, std::string_view key) {
  auto at = findKey(section, key);
  if (!at) return false;
  m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(*at));
  return true;
}

bool IniFile::removeSection(std::string_view section) {
  bool removed = false, inSection = false;
  std::vector<std::string> kept;
  for (std::string& line : m_lines) {
    if (auto name = sectionOf(line)) inSection = equalsNoCase(*name, section);
    removed = removed || inSection;
    if (!inSection) kept.push_back(std::move(line));
  }
  // Needed even when nothing was removed, because the loop has already moved the strings out of
  // m_lines.
  m_lines = std::move(kept);
  return removed;
}

std::string IniFile::text() const {
  std::string out(m_utf8Mark ? kUtf8Mark : std::string_view());
  for (const std::string& line : m_lines) out += line + "\n";
  return out;
}

bool IniFile::write(const std::string& path) const {
  std::error_code ignored;
  // A failure here needs no handling of its own: without the folder, the open below fails.
  std::filesystem::create_directories(nativePath(folderOf(path)), ignored);
  ReplacingFile out;
  if (!out.open(path)) return false;
  std::string body = text();
  // On a short write the destructor of out discards the temporary, and the target keeps its old
  // content.
  if (std::fwrite(body.data(), 1, body.size(), out.stream()) != body.size()) return false;
  return out.commit();
}

}  // namespace platform
