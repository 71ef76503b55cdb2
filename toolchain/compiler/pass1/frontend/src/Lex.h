// The lexer of the first pass: it turns the current logical line (or the macro expansion
// that the preprocessor stacked over it) into tokens, pulled one at a time by next_token.
// One byte automaton recognises every token shape by longest match without backing up
// (LexAutomaton.h); the action of the state it stops in converts the matched text. Every
// line that begins with "#" goes to the directive dispatcher, and every identifier and
// keyword is offered to the macro expander first.
//
// The input: `cursor` walks the current line, or the innermost finished expansion text;
// each expansion remembers where the text around it resumes. A finished expansion is
// never offered to the expander again, and only a punctuator may continue across its end
// (so "#define P +" then "P+" gives "++", while an identifier ends with the expansion).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace yelta {

struct Pass1;

// The terminals of the grammar tables.
enum TokenCode : std::uint16_t {
  T_End = 0, T_Semicolon = 1, T_StorageClass = 2, T_TypeSpecifier = 3, T_TypeQualifier = 4,
  T_LeftBrace = 5, T_RightBrace = 6, T_Struct = 7, T_Union = 8, T_Enum = 9, T_Ellipsis = 10,
  T_Case = 11, T_Default = 12, T_If = 13, T_Else = 14, T_Switch = 15, T_While = 16, T_Do = 17,
  T_For = 18, T_Goto = 19, T_Continue = 20, T_Break = 21, T_Return = 22, T_Identifier = 23,
  T_Constant = 24, T_CommentOpen = 25, T_String = 26, T_Star = 27, T_LeftParen = 28,
  T_LeftBracket = 29, T_RightBracket = 30, T_Dot = 31, T_Arrow = 32, T_Sizeof = 33,
  T_Increment = 34, T_Decrement = 35, T_Not = 36, T_Complement = 37, T_RightParen = 38,
  T_Slash = 39, T_Percent = 40, T_Plus = 41, T_Minus = 42, T_ShiftLeft = 43, T_ShiftRight = 44,
  T_Less = 45, T_Greater = 46, T_LessEqual = 47, T_GreaterEqual = 48, T_Equal = 49,
  T_NotEqual = 50, T_Ampersand = 51, T_Caret = 52, T_Bar = 53, T_AndAnd = 54, T_OrOr = 55,
  T_Colon = 56, T_Question = 57, T_Assign = 58, T_CompoundAssign = 59, T_Comma = 60,
  T_CommentClose = 61, T_Backslash = 62, T_HexNoDigit = 63, T_StringCut = 64,
  T_MemoryAttribute = 65, T_Asm = 66, T_InterruptControl = 67, T_Segsize = 68,
  T_SegbaseNear = 69, T_SegbaseFar = 70, T_LineComment = 71,
  T_ScanAgain = 100,
};

// The basic arithmetic types of constants, as the rest of the pass numbers them.
enum ConstantType : std::uint16_t { CT_Int = 3, CT_UnsignedInt = 4, CT_Long = 6, CT_UnsignedLong = 7, CT_Float = 9, CT_Double = 10 };

struct FinishedExpansion {
  std::string text;
  const char* resume;  // where the text around it goes on
};

struct LexState {
  const char* cursor = "";
  const char* token_start = "";
  std::uint16_t token_length = 0;
  std::uint16_t code = 0;
  std::uint16_t subvalue = 0;
  std::uint32_t int_value = 0;   // integer constants: zero- or sign-extended
  float float_value = 0;
  double double_value = 0;
  std::uint32_t value_copy = 0;  // the integer value again, for the directive and pragma code
  std::uint16_t constant_type = CT_Int;
  std::string identifier;        // the last identifier, or the last string literal's text
  std::string string_buffer;     // decoded bytes of the last string literal (at most 1023)
  std::int16_t string_length = 0;
  bool raw_string = false;       // the string literals of an __asm statement
  std::int32_t brace_depth = 0;
  std::uint16_t shifted[2] = {T_End, T_End};  // the last two tokens handed over, latest first
  bool parser_stop = false;      // the input ended while the lexer resynchronised
  // The input.
  std::vector<std::unique_ptr<FinishedExpansion>> expansions;
  std::vector<std::unique_ptr<FinishedExpansion>> retired;  // left, kept until the token ends
  std::string spanning;          // a token's text read across the end of an expansion
  bool in_directive = false;
  bool at_line_start = false;    // the expander read on to a new line that may be a directive
  int pending_line_ends = 0;     // preprocess-only: line ends the expander read past
};

// The next token, with code, subvalue, value and text in the lexer state; code 0 is the
// end of input.
std::uint16_t next_token(Pass1& p);
// Starts a compiled source: the list file under /LE, the text stores, the leading
// directive lines; then the tokens are pulled to the end of the source.
void translation_unit(Pass1& p);

// Skips blanks, marker bytes and comments at the cursor, reading further lines inside a
// block comment.
void skip_blanks_and_comments(Pass1& p);
// Reads the next line through the line reader the conditional state selects, then every
// directive line that follows; leaves the cursor at the first line of program text.
void next_line_with_directives(Pass1& p);
// Runs the directive lines from the current line on (the cursor at a line's start).
void run_directive_lines(Pass1& p);

// The input of expansions.
bool expansion_active(const Pass1& p);
void push_expansion(Pass1& p, std::string text);
void pop_expansion(Pass1& p);
void leave_expansions(Pass1& p);

// Zeroes the nesting counters between sources.
void reset_nesting(Pass1& p);

}  // namespace yelta
