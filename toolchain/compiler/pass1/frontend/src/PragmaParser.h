// The pragma line's scanner and parser: tokens of the pragma grammar and the arguments of
// an accepted line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace yelta {

struct Pass1;

enum PragmaTokenCode : std::uint8_t {
  PT_End, PT_Ident, PT_Number, PT_String, PT_Colon, PT_Comma, PT_MemAttr, PT_Other, PT_Sep,
  PT_KwVector, PT_KwAbsolute, PT_KwNumber, PT_KwNone, PT_KwNames, PT_KwRange, PT_KwSegment, PT_KwDataseg,
  PT_KwOptim, PT_KwSegdef,
};

// The pragmas by their index in the keyword table.
enum PragmaIndex : std::uint8_t {
  PI_Interrupt = 1, PI_Absolute, PI_Stacksize, PI_OptOn, PI_OptOff, PI_CheckstackOn, PI_CheckstackOff, PI_Inline,
  PI_Asm, PI_Endasm, PI_Inlinedepth, PI_InlinerecursionOn, PI_InlinerecursionOff, PI_Romwin, PI_Nvdata, PI_Swi,
  PI_Near, PI_Far, PI_Noromwin, PI_Fastfloat, PI_Segcode, PI_Segintr, PI_Segnoinit, PI_Seginit, PI_Segconst,
  PI_Segnvdata, PI_Optimization, PI_Segdef,
};

struct PragmaToken {
  std::uint8_t code = PT_End;
  std::uint8_t index = 0;    // a keyword's pragma index; a memory attribute: 1 __near, 0 __far
  std::uint32_t value = 0;   // a number
  std::string text;          // as written (a string without its quotes)
};

// A line the grammar accepted: the keyword and its argument tokens (no separators).
struct PragmaLine {
  PragmaToken keyword;
  std::vector<PragmaToken> args;
};

bool same_word_ignoring_case(const std::string& a, const char* b);
// The keyword as the table spells it.
const char* pragma_keyword(int index);
// The next token of the line (the cursor moves past it).
PragmaToken scan_pragma_token(Pass1& p);
// Parses the rest of the line after its keyword; false when a warning rejected it.
bool parse_pragma_line(Pass1& p, PragmaLine& line);

}  // namespace yelta
