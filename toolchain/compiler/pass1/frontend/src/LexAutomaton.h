// The token automaton of the lexer, built once from the token shapes: the 42 keywords,
// identifiers, every punctuator, the number shapes, character and string literals with
// their shapes cut by a line end, and the comment openers. Each accepting state names an
// action; the action gives the token code and subvalue and says which routine converts
// the text. Under /KJ one transition differs (a quote after a backslash closes a string),
// so there are two automata.
#pragma once

#include <cstdint>

#include "compiler/ByteAutomaton.h"

namespace yelta {

enum LexRoutine : std::uint8_t {
  LR_None,           // punctuators: nothing to convert
  LR_Identifier,
  LR_Keyword,
  LR_Brace,
  LR_Decimal,
  LR_Octal,
  LR_BadOctal,
  LR_Hex,
  LR_HexNoDigit,
  LR_Float,
  LR_ExponentMissing,
  LR_Char,
  LR_CharCut,
  LR_String,
  LR_StringCut,
  LR_CommentOpen,
  LR_LineComment,
  LR_CommentClose,
  LR_Backslash,
};

struct LexAction {
  std::uint16_t code;
  std::uint16_t subvalue;
  LexRoutine routine;
};

// The action an accepting state names (index 0: the state accepts nothing).
const LexAction& lex_action(std::uint16_t accept);
const compiler::ByteAutomaton& lex_automaton(bool shift_jis);

// Flags of the token codes.
bool may_be_macro_name(std::uint16_t code);
bool may_continue_across_expansion(std::uint16_t code);

}  // namespace yelta
