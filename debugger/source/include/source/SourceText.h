// The characters of a source line as the window shows them. Source bytes are never
// changed; the window reads them as Shift-JIS under a Japanese locale (a double-byte
// character is two columns wide) and as UTF-8 otherwise (an East Asian wide character two
// columns, others one). A byte that does not decode stands alone as "?" in one column.
// Scrolling, tab stops and selections move by these characters, so none is ever split.
#pragma once

#include <string>
#include <vector>

enum class SourceEncoding { Utf8, ShiftJis };

// The encoding of the user's locale, as the application chose its language.
SourceEncoding CurrentSourceEncoding();

struct SourceChar {
  int offset = 0;  // first byte in the line
  int bytes = 1;
  int width = 1;   // columns
  bool valid = true;
};

std::vector<SourceChar> SplitSourceChars(const std::string& line, SourceEncoding encoding);

// Tabs become spaces up to the next multiple of tabWidth columns.
std::string ExpandSourceTabs(const std::string& line, int tabWidth, SourceEncoding encoding);

// The UTF-8 text to draw for the characters from index first on ("?" for a byte that does
// not decode).
std::string SourceDisplayText(const std::string& line, const std::vector<SourceChar>& chars, size_t first,
                              SourceEncoding encoding);
