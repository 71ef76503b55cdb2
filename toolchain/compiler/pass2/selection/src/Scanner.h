// The scanner of the intermediate file: a byte automaton (compiler/ByteAutomaton.h) run
// from its start state while it has a transition, one step per byte; the token is the
// rule of the state reached (longest match, never backing up). Words are first taken as
// identifiers and then looked up: the mnemonics and the other exact-case words, then the
// keywords without regard to case. "##" hides the rest of a line, ";;" is a comment line.
#pragma once

#include <cstdint>
#include <string_view>

namespace yorva {

struct Pass2;

// Token codes that the reader itself tests; the grammar text lists them all.
enum TokenCode : std::uint16_t {
  TC_End = 0,
  TC_Identifier = 1,
  TC_String = 2,
  TC_ClassPrefix = 3,
  TC_AccessPrefix = 4,
  TC_OperandName = 5,
  TC_Comment = 9,
  TC_Mnemonic = 18,
  TC_AsmKeyword = 19,
  TC_Decimal = 42,
  TC_Hexadecimal = 43,
  TC_Octal = 44,
  TC_Binary = 45,
  TC_Float = 46,
  TC_QuotedSegmentName = 74,
  TC_QuotedPosition = 75,
  TC_QuotedNumber = 77,
  kTokenCodes = 97
};

// The token just scanned, as the parser shifts it and the reductions read it.
struct Token {
  std::uint16_t code = 0;
  std::uint16_t sub_code = 0;
  const char* text = "";        // names and strings: their text (zero-terminated)
  std::uint16_t length = 0;     // of the text
  std::uint32_t low = 0;        // numeric value, low and high words
  std::uint32_t high = 0;
  std::uint16_t constant_class = 0;
  std::uint32_t line = 0;        // set when it is shifted
  std::uint32_t line_offset = 0;
};

struct ScannerState {
  char* position = nullptr;     // in the current line
  const char* start = nullptr;  // of the token being scanned
  std::string_view raw;         // the token's characters, valid until the next line
  Token token;
};

// The next token for the parser: comment lines are handed to the writer and passed over.
void next_reader_token(Pass2& p);
// One token, comments included.
void scan_token(Pass2& p);

}  // namespace yorva
