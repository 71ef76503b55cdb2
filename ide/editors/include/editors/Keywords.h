// The keywords of the source editors, read from "keyword.def" beside the program: a section
// starts after a line that is exactly "[C keyword]" or "[ASM keyword]" and runs to the first
// empty line or the end of the file; its lines are joined as they stand. A word is a keyword
// when one blank, the word and one blank stand in that text, so every keyword is written
// with a blank on each side (a line whose ends lack them joins its words with the next
// line's).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ostra::editors {

inline constexpr const char* kCKeywordSection = "[C keyword]";
inline constexpr const char* kAsmKeywordSection = "[ASM keyword]";

// The section's text, or nothing when the file cannot be read; a file without the section
// gives an empty text.
std::optional<std::string> ReadKeywordSection(const std::string& path, std::string_view section);

// The keyword text as the views search it: lower-cased when case is ignored.
class KeywordList {
 public:
  KeywordList() = default;
  KeywordList(std::string text, bool matchCase);
  bool Contains(std::string_view word) const;
  bool empty() const { return m_search.empty(); }

 private:
  std::string m_search;
  bool m_matchCase = true;
};

}  // namespace ostra::editors
