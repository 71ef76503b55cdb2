// The lexer of one script line. Which table a word is looked up in, and whether a word is
// read as a file name, a symbol name or the rest of the line, follows the context that the
// parser's actions set as soon as a command keyword has been seen.
#pragma once

#include "macro/MacroParseState.h"

// The semantic value of a token: where its text lies in the line, or an option's value or
// a register's kind.
struct MacroToken {
  int position = 0;
  int length = 0;
  int value = 0;
};

// The next token of the line (0 at its end or at ";"); moves the lexer position past it.
int MacroLex(MacroParseState& state, MacroToken& token);
