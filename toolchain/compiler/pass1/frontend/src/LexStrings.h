// The lexer's scanners of text that is more than a token: string literals, literals cut by
// the end of their line, and comments.
#pragma once

namespace yelta {

struct Pass1;

// Decodes the literal between the token start and the cursor into the string buffer.
void lex_string_literal(Pass1& p);
// E3009: resynchronises after the next quote and delivers the one-byte literal "$".
void lex_cut_string_literal(Pass1& p);
// E3010: resynchronises the same way and delivers the constant 0.
void lex_cut_char_constant(Pass1& p);

// The cursor just after "/*": skips to the matching "*/", reading further lines; the end
// of the source inside is F2002. In preprocess-only mode every line end inside is written,
// and with /PC the comment too; a `quiet` skip (inside a macro call) only counts the line
// ends for the output, which writes them after the call.
void skip_block_comment(Pass1& p, bool quiet = false);
// The cursor just after "//": skips to the end of the line (written with /PC).
void skip_line_comment(Pass1& p);

}  // namespace yelta
