/*
 * Splits source text into plain, keyword and comment runs, and finds the bounds of a line.
 * ColourText makes one pass without carrying state from line to line, so strings and block
 * comments get no treatment of their own. The runs follow each other without gaps and together
 * cover the whole text.
 */
#include "editors/SourceColouring.h"

#include <cctype>

namespace ostra::editors {

namespace {

bool isLetter(unsigned char c) { return c < 0x80 && std::isalpha(c); }

bool startsWithNoCase(std::string_view text, std::size_t at, std::string_view lead) {
  // The subtraction is unsigned, so at must not exceed the text's size. An empty lead matches
  // nowhere.
  if (lead.empty() || text.size() - at < lead.size()) return false;
  for (std::size_t i = 0; i < lead.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[at + i])) != std::tolower(static_cast<unsigned char>(lead[i])))
      return false;
  return true;
}

void addRun(std::vector<StyleRun>& runs, std::size_t start, std::size_t end, TextStyle style) {
  if (end <= start) return;
  // Touching runs of one style become one: {0, 2} followed by a run starting at 2 and ending at 5
  // gives {0, 5}.
  if (!runs.empty() && runs.back().style == style && runs.back().start + runs.back().length == start) {
    runs.back().length += end - start;
    return;
  }
  runs.push_back({start, end - start, style});
}

}  // namespace

std::vector<StyleRun> ColourText(std::string_view text, const ColourRules& rules, const KeywordList& keywords) {
  std::vector<StyleRun> runs;
  const auto isIdentifier = [&](unsigned char c) {
    return isLetter(c) || (c < 0x80 && std::isdigit(c)) || (c && rules.identifierChars.find(static_cast<char>(c)) != std::string_view::npos);
  };
  // Start of the plain text not yet put out. For "x // if\nif" the runs are plain 0 to 2, comment
  // 2 to 7, plain 7 to 8 and keyword 8 to 10.
  std::size_t plainStart = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[at]);
    if (startsWithNoCase(text, at, rules.commentLead)) {
      std::size_t end = text.find_first_of("\r\n", at);
      if (end == std::string_view::npos) end = text.size();
      addRun(runs, plainStart, at, TextStyle::Plain);
      addRun(runs, at, end, TextStyle::Comment);
      plainStart = at = end;
      continue;
    }
    const bool starts = isLetter(c) || (c && rules.identifierChars.find(static_cast<char>(c)) != std::string_view::npos);
    // Rules without a comment lead switch keywords off too, and the whole text becomes one plain
    // run.
    if (!starts || rules.commentLead.empty()) {
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < text.size() && isIdentifier(static_cast<unsigned char>(text[end]))) ++end;
    if (keywords.Contains(text.substr(at, end - at))) {
      addRun(runs, plainStart, at, TextStyle::Plain);
      addRun(runs, at, end, TextStyle::Keyword);
      plainStart = end;
    }
    // The whole word is skipped even when it is no keyword, so "else" inside "x2else" is not
    // found; plainStart stays, and the word joins the plain text.
    at = end;
  }
  addRun(runs, plainStart, text.size(), TextStyle::Plain);
  return runs;
}

std::size_t LineStartOf(std::string_view text, std::size_t offset) {
  if (offset > text.size()) offset = text.size();
  // The search starts before offset, so a line feed belongs to the line it ends: in "ab\ncd"
  // offset 2 gives 0 and offset 3 gives 3. Offset 0 is set apart because the subtraction would
  // wrap.
  const std::size_t lineEnd = offset == 0 ? std::string_view::npos : text.find_last_of('\n', offset - 1);
  return lineEnd == std::string_view::npos ? 0 : lineEnd + 1;
}

std::size_t LineEndOf(std::string_view text, std::size_t offset) {
  const std::size_t end = text.find_first_of("\r\n", offset);
  return end == std::string_view::npos ? text.size() : end;
}

}  // namespace ostra::editors
