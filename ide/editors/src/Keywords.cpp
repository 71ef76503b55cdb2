/*
 * Loads one section of a keyword file as a single string and answers lookups by substring search,
 * with the case rule fixed when the list is built.
 */
#include "editors/Keywords.h"

#include <cctype>
#include <sstream>

#include "platform/InputFile.h"

namespace ostra::editors {

namespace {

std::string lowered(std::string_view text) {
  std::string out(text);
  // The cast matters because tolower is undefined for negative char values, which bytes above 0x7F
  // can be.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

std::optional<std::string> ReadKeywordSection(const std::string& path, std::string_view section) {
  std::string bytes;
  if (platform::readInputFile(path, bytes) != platform::ReadStatus::Ok) return std::nullopt;
  std::istringstream in(bytes);
  std::string line, text;
  bool inside = false;
  while (std::getline(in, line)) {
    // With a '\r' left on, CRLF files would match no heading and have no empty line to end the
    // section.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!inside) {
      inside = line == section;
      continue;
    }
    if (line.empty()) break;
    text += line;
  }
  return text;
}

KeywordList::KeywordList(std::string text, bool matchCase)
    : m_search(matchCase ? std::move(text) : lowered(text)), m_matchCase(matchCase) {}

bool KeywordList::Contains(std::string_view word) const {
  // In " int char " the probe " int " is found, but " in " is not.
  std::string probe = " " + std::string(word) + " ";
  if (!m_matchCase) probe = lowered(probe);
  return m_search.find(probe) != std::string::npos;
}

}  // namespace ostra::editors
