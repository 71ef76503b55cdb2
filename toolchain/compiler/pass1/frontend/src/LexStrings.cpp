/*
 * Turns the quoted text of a string literal into bytes, recovers when a literal is cut by its line
 * end, and skips comments. A complete literal goes through decode, or is copied raw after an asm
 * parenthesis, and storeLiteral then fills the string fields of the lexer state. Cut literals
 * report their error, skip ahead to some later quote and deliver a placeholder. All entry points
 * work on the shared cursor in p.lex and leave it where scanning resumes.
 */
#include "LexStrings.h"

#include <cctype>
#include <cstring>
#include <string>

#include "Diag.h"
#include "Directives.h"
#include "Lex.h"
#include "LexConstants.h"
#include "Pass1.h"
#include "Preprocess.h"

namespace yelta {

namespace {

constexpr std::size_t kStringLimit = 1023;

bool isOctal(char c) { return c >= '0' && c <= '7'; }

// The letters stand in the order of their codes, so the index plus 7 is the byte: 'n' at index 3
// gives 10. The test of c is needed because strchr also finds the terminating zero.
int escapeCode(char c) {
  const char* letters = "abtnvfr";
  const char* at = std::strchr(letters, c);
  return c && at ? 7 + static_cast<int>(at - letters) : -1;
}

// One escape after its backslash; gives the byte and moves `at` past the escape.
unsigned char decodeEscape(Pass1& p, const char*& at, const char* end) {
  if (*at == 'x' && at + 1 < end && std::isxdigit(static_cast<unsigned char>(at[1]))) {
    ++at;
    std::uint64_t v = 0;
    while (at < end && std::isxdigit(static_cast<unsigned char>(*at))) {
      v = v * 16 + static_cast<unsigned>(std::isdigit(static_cast<unsigned char>(*at)) ? *at - '0' : (std::tolower(*at) - 'a' + 10));
      // Clamping keeps v from overflowing however many digits follow, and the low byte is then 0.
      // Shorter values keep their own low byte: \x141 reports E3002 and gives 0x41.
      if (v > 0xFFFFFFFFu) v = 0x100000000ull;  // beyond every limit; only its low byte is kept
      ++at;
    }
    if (v > 255) report_error(p, E3002);
    return static_cast<unsigned char>(v);
  }
  if (isOctal(*at)) {
    unsigned v = 0;
    // At most three digits are taken, so \1234 is byte 83 followed by the character 4.
    for (int i = 0; i < 3 && at < end && isOctal(*at); ++i) v = v * 8 + static_cast<unsigned>(*at++ - '0');
    if (v > 255) report_error(p, E3002);
    return static_cast<unsigned char>(v);
  }
  // Any other byte stands for itself ("\x" without a hex digit is an "x").
  return static_cast<unsigned char>(*at++);
}

void decode(Pass1& p, const char* from, const char* end, std::string& out) {
  const bool kanji = option_given(p, O_KJ);
  while (from < end) {
    const unsigned char* u = reinterpret_cast<const unsigned char*>(from);
    // Pairs are tested before the backslash because a trail byte may be 0x5C, which would
    // otherwise start an escape.
    if (kanji && from + 1 < end && is_double_byte_pair(p, u)) {
      out.append(from, 2);
      from += 2;
    } else if (*from != '\\' || from + 1 >= end) {
      // A backslash that is the last byte has nothing to escape and is stored itself.
      out.push_back(*from++);
    } else if (kanji && from + 2 < end && is_double_byte_pair(p, u + 1)) {
      // A backslash before a pair is dropped and both bytes are kept.
      out.append(from + 1, 2);
      from += 3;
    } else {
      ++from;
      if (escapeCode(*from) >= 0) {
        out.push_back(static_cast<char>(escapeCode(*from++)));
      } else {
        out.push_back(static_cast<char>(decodeEscape(p, from, end)));
      }
    }
  }
}

void storeLiteral(Pass1& p, std::string bytes) {
  LexState& x = p.lex;
  if (bytes.size() > kStringLimit) {
    report_warning(p, W3001);
    bytes.resize(kStringLimit);
  }
  // Copied, and the length taken, before the move below empties bytes. The cut above keeps the
  // length within 16 bits.
  x.string_buffer = bytes;
  x.string_length = static_cast<std::int16_t>(bytes.size());
  x.identifier = std::move(bytes);
}

// Reads lines and skips blanks and whole tokens until a quote is next, then resumes after
// it. False when the input ends first.
bool resynchronise(Pass1& p) {
  LexState& x = p.lex;
  leave_expansions(p);
  next_line_with_directives(p);
  for (;;) {
    while (*x.cursor == ' ' || *x.cursor == '\t' || *x.cursor == '\r' || *x.cursor == '\f' || *x.cursor == '\v') ++x.cursor;
    char c = *x.cursor;
    // Either kind of quote ends the skip, whichever kind the cut literal began with.
    if (c == '"' || c == '\'') {
      ++x.cursor;
      return true;
    }
    if (c == '\n') {
      next_line_with_directives(p);
    } else if (c == '\0') {
      return false;
    } else {
      // The first character is consumed unconditionally, so the loop advances on punctuation too;
      // a name or number goes in one step.
      ++x.cursor;
      while (std::isalnum(static_cast<unsigned char>(*x.cursor)) || *x.cursor == '_') ++x.cursor;
    }
  }
}

void resynchroniseOrStop(Pass1& p) {
  if (!resynchronise(p)) p.lex.parser_stop = true;
}

}  // namespace

void lex_string_literal(Pass1& p) {
  LexState& x = p.lex;
  const char* from = x.token_start + 1;
  const char* end = x.cursor - 1;
  std::string bytes;
  // The latest token is in shifted[0], so this matches a literal right after "asm (". The flag
  // stays set here, so later literals are also raw until it is cleared.
  if (x.raw_string || (x.shifted[0] == T_LeftParen && x.shifted[1] == T_Asm)) {
    x.raw_string = true;
    bytes.assign(from, end);
  } else {
    decode(p, from, end, bytes);
  }
  storeLiteral(p, std::move(bytes));
}

void lex_cut_string_literal(Pass1& p) {
  LexState& x = p.lex;
  report_error(p, E3009);
  x.raw_string = false;
  x.code = T_String;
  // If the input ends during the skip, parser_stop is set and the placeholder is still delivered.
  resynchroniseOrStop(p);
  x.string_buffer = "$";
  x.identifier = "$";
  x.string_length = 2;
}

void lex_cut_char_constant(Pass1& p) {
  LexState& x = p.lex;
  report_error(p, E3010);
  x.code = T_Constant;
  resynchroniseOrStop(p);
  x.int_value = x.value_copy = 0;
  x.constant_type = CT_Int;
}

namespace {

bool keepComments(const Pass1& p) { return p.options.mode == RM_Preprocess && p.options.keep_comments; }

}  // namespace

void skip_block_comment(Pass1& p, bool quiet) {
  LexState& x = p.lex;
  const bool keep = keepComments(p) && !quiet;
  if (keep) write_preprocessed(p, "/*");
  for (;;) {
    const char* at = x.cursor;
    while (*at && *at != '\n' && !(at[0] == '*' && at[1] == '/')) {
      if (at[0] == '/' && at[1] == '*') report_warning(p, W3002);
      ++at;
    }
    if (keep) write_preprocessed(p, std::string_view(x.cursor, static_cast<std::size_t>(at - x.cursor)));
    if (*at == '*') {
      if (keep) write_preprocessed(p, "*/");
      x.cursor = at + 2;
      return;
    }
    // A comment that reaches the end of the source ends the run; it never ends a file.
    if (*at == '\0') {
      x.cursor = at;
      report_fatal(p, F2002);
    }
    if (!quiet) write_line_end(p);
    else if (p.options.mode == RM_Preprocess) ++x.pending_line_ends;
    // The text of the finished line is written out before this call, and the scan restarts from
    // the new cursor.
    x.cursor = next_source_line(p);
  }
}

void skip_line_comment(Pass1& p) {
  LexState& x = p.lex;
  const char* at = x.cursor;
  while (*at && *at != '\n') ++at;
  if (keepComments(p)) {
    write_preprocessed(p, "//");
    write_preprocessed(p, std::string_view(x.cursor, static_cast<std::size_t>(at - x.cursor)));
  }
  // The newline is left unread for the caller.
  x.cursor = at;
}

}  // namespace yelta
