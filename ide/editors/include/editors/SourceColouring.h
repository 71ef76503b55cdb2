// The colouring of the source editors: keywords blue, line comments green from their lead
// to the line's end, everything else black. A token starts at an ASCII letter or one of
// the kind's identifier characters (a digit never starts one) and runs over letters,
// digits and those characters; the comment lead is looked for wherever a token could
// start, so a C string holding "//" is a comment from there (the double quote is an
// identifier character of C). Bytes of 0x80 and above are never part of a token.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "editors/Keywords.h"

namespace ostra::editors {

enum class TextStyle : unsigned char { Plain = 0, Keyword = 1, Comment = 2 };

struct ColourRules {
  std::string_view commentLead;       // "//" or ";"; empty for plain text
  std::string_view identifierChars;   // besides letters and digits
};
inline constexpr ColourRules kCRules{"//", "#_\"'\\@"};
inline constexpr ColourRules kAsmRules{";", "_\\@$"};

struct StyleRun {
  std::size_t start = 0;
  std::size_t length = 0;
  TextStyle style = TextStyle::Plain;
  friend bool operator==(const StyleRun&, const StyleRun&) = default;
};

// The runs of the text (from offset 0 of the text given), neighbours of one style joined.
std::vector<StyleRun> ColourText(std::string_view text, const ColourRules& rules, const KeywordList& keywords);

// The start of the line that holds the offset, and the end of the line that holds the
// other one (its line end not included): the range a change recolours.
std::size_t LineStartOf(std::string_view text, std::size_t offset);
std::size_t LineEndOf(std::string_view text, std::size_t offset);

}  // namespace ostra::editors
