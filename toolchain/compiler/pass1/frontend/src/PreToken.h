// The preprocessor's own coarse scanner: directive lines, macro bodies and arguments, and
// the preprocess-only output are read as pre-tokens, classified by one byte table.
#pragma once

#include <cstdint>
#include <string_view>

namespace yelta {

enum PreTokenCode : std::uint8_t {
  PT_End = 0,         // the zero byte that ends the buffer
  PT_Identifier = 1,
  PT_Text = 2,        // digits and punctuation; a number with its letters; a backslash
  PT_Invalid = 3,     // control bytes, bytes 0x80-0xFF
  PT_Blank = 4,       // blanks; a comment
  PT_Comma = 6,
  PT_RightParen = 7,
  PT_Hash = 8,
  PT_LineEnd = 10,
  PT_Literal = 11,    // a string or character literal
  PT_LeftParen = 12,
  PT_Paste = 14,      // "##"
};

// The class of each byte (the codes above; letters and "_" are identifiers).
PreTokenCode pre_token_class(unsigned char c);

struct PreToken {
  PreTokenCode code;
  const char* start;
  const char* end;
  bool comment_open = false;  // a "/*" whose end is not on this line
  bool cut = false;           // a literal that the line end cut
  std::string_view text() const { return {start, static_cast<std::size_t>(end - start)}; }
};

// Scans one pre-token at `at`. A literal runs to its matching quote (a backslash escapes
// the byte after it) or is cut at the line end; a block comment that does not end on the
// line leaves `comment_open`.
PreToken scan_pre_token(const char* at);

}  // namespace yelta
