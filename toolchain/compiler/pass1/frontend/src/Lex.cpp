#include "Lex.h"

#include <cstring>

#include "Diag.h"
#include "Directives.h"
#include "Expand.h"
#include "Include.h"
#include "LexAutomaton.h"
#include "LexConstants.h"
#include "LexStrings.h"
#include "Listout.h"
#include "Pass1.h"
#include "Preprocess.h"

namespace yelta {

bool expansion_active(const Pass1& p) { return !p.lex.expansions.empty(); }

void push_expansion(Pass1& p, std::string text) {
  auto e = std::make_unique<FinishedExpansion>();
  e->text = std::move(text);
  e->resume = p.lex.cursor;
  p.lex.cursor = e->text.c_str();
  p.lex.expansions.push_back(std::move(e));
}

void pop_expansion(Pass1& p) {
  LexState& x = p.lex;
  x.cursor = x.expansions.back()->resume;
  // A token that began in the text just left still points into it.
  x.retired.push_back(std::move(x.expansions.back()));
  x.expansions.pop_back();
  if (x.expansions.empty()) flush_pending_line_ends(p);
}

void leave_expansions(Pass1& p) {
  while (expansion_active(p)) pop_expansion(p);
}

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == MM_NoExpand; }

}  // namespace

void run_directive_lines(Pass1& p) {
  LexState& x = p.lex;
  for (;;) {
    const char* at = x.cursor;
    while (isBlank(*at)) ++at;
    if (at[0] == '/' && at[1] == '*') {
      x.cursor = at + 2;
      skip_block_comment(p);
      continue;
    }
    if (*at != '#') return;
    x.cursor = at + 1;
    dispatch_directive(p);
    write_line_end(p);
    read_line_for_state(p);
  }
}

void next_line_with_directives(Pass1& p) {
  read_line_for_state(p);
  run_directive_lines(p);
}

void skip_blanks_and_comments(Pass1& p) {
  LexState& x = p.lex;
  for (;;) {
    while (isBlank(*x.cursor)) ++x.cursor;
    if (x.cursor[0] != '/') return;
    if (x.cursor[1] == '*') {
      x.cursor += 2;
      skip_block_comment(p);
    } else if (x.cursor[1] == '/') {
      x.cursor += 2;
      skip_line_comment(p);
    } else {
      return;
    }
  }
}

namespace {

// Runs the automaton from the token start. At the end of an expansion a token goes on in
// the text behind it only while nothing is consumed or a punctuator is being read.
std::uint16_t runAutomaton(Pass1& p, std::size_t& consumed) {
  LexState& x = p.lex;
  const compiler::ByteAutomaton& a = lex_automaton(option_given(p, O_KJ));
  compiler::ByteAutomaton::State s = compiler::ByteAutomaton::kStart;
  consumed = 0;
  // A token read across the end of an expansion is gathered here, so its text is whole.
  const char* piece = x.cursor;
  x.spanning.clear();
  for (;;) {
    unsigned char c = static_cast<unsigned char>(*x.cursor);
    if (c == 0 && expansion_active(p)) {
      std::uint16_t accepted = a.accept(s);
      if (consumed == 0 || (accepted && may_continue_across_expansion(lex_action(accepted).code))) {
        x.spanning.append(piece, x.cursor);
        pop_expansion(p);
        piece = x.cursor;
        if (consumed == 0) x.token_start = x.cursor;
        continue;
      }
    }
    compiler::ByteAutomaton::State next = a.step(s, c);
    if (!next) {
      if (!x.spanning.empty()) {
        x.spanning.append(piece, x.cursor);
        x.token_start = x.spanning.c_str();
      }
      return a.accept(s);
    }
    s = next;
    ++x.cursor;
    ++consumed;
  }
}

// The identifier routine: the name cut to the identifier length (W3000).
void identifierRoutine(Pass1& p) {
  LexState& x = p.lex;
  std::size_t length = x.token_length;
  std::size_t limit = static_cast<std::size_t>(p.options.identifier_length);
  x.identifier.assign(x.token_start, length);
  if (length > limit) {
    x.identifier.resize(limit);
    x.token_length = static_cast<std::uint16_t>(limit);
    report_warning(p, W3000, {x.identifier});
  }
}

void storeConstant(Pass1& p, const ConstantValue& c) {
  LexState& x = p.lex;
  x.int_value = x.value_copy = c.value;
  x.constant_type = c.type;
  x.double_value = c.floating;
  x.float_value = static_cast<float>(c.floating);
}

void runRoutine(Pass1& p, LexRoutine routine) {
  LexState& x = p.lex;
  const char*& cur = x.cursor;
  switch (routine) {
    case LR_None:
    case LR_Keyword: return;
    case LR_Identifier: return identifierRoutine(p);
    case LR_Brace:
      x.brace_depth += x.code == T_LeftBrace ? 1 : -1;
      x.subvalue = 1;
      return;
    case LR_Decimal: return storeConstant(p, lex_decimal_or_octal(p, x.token_start, cur, false));
    case LR_Octal: return storeConstant(p, lex_decimal_or_octal(p, x.token_start, cur, true));
    case LR_BadOctal: return storeConstant(p, lex_bad_octal(p, x.token_start, cur));
    case LR_Hex: return storeConstant(p, lex_hex(p, x.token_start, cur));
    case LR_HexNoDigit:
      x.code = T_Constant;
      return storeConstant(p, lex_hex_without_digit(p, cur));
    case LR_Float: return storeConstant(p, lex_float(p, x.token_start, cur));
    case LR_ExponentMissing:
      report_error(p, E3008);
      return storeConstant(p, {0, 0, CT_Float});
    case LR_Char: return storeConstant(p, lex_char_constant(p, x.token_start, cur));
    case LR_CharCut: return lex_cut_char_constant(p);
    case LR_String: return lex_string_literal(p);
    case LR_StringCut: return lex_cut_string_literal(p);
    case LR_CommentOpen:
      x.code = T_ScanAgain;
      return skip_block_comment(p);
    case LR_LineComment:
      x.code = T_ScanAgain;
      return skip_line_comment(p);
    case LR_CommentClose:
      if (*cur == '*' || *cur == '/') {
        // "a*/*c*/" is "a", "*" and a comment.
        --cur;
        x.token_length = 1;
        x.code = T_Star;
        x.subvalue = 1;
      } else {
        report_error(p, E3004);
        x.code = T_ScanAgain;
      }
      return;
    case LR_Backslash:
      report_error(p, E3005);
      x.code = T_ScanAgain;
      return;
  }
}

// Nothing starts at the token start: a line end, the end of a file, or an invalid byte.
// Gives true at the end of input.
bool noToken(Pass1& p) {
  LexState& x = p.lex;
  unsigned char c = static_cast<unsigned char>(*x.token_start);
  if (x.cursor == x.token_start && c == '\n') {
    next_line_with_directives(p);
    return false;
  }
  if (x.cursor == x.token_start && c == '\0') {
    if (p.reader.files.size() <= 1) return true;
    end_of_include(p);
    run_directive_lines(p);
    return false;
  }
  report_error(p, E3007, {static_cast<char>(c)});
  // Past the byte where the automaton stopped, but never past the end of the line.
  if (*x.cursor != '\n' && *x.cursor != '\0') ++x.cursor;
  return false;
}

}  // namespace

std::uint16_t next_token(Pass1& p) {
  LexState& x = p.lex;
  for (;;) {
    x.retired.clear();
    x.code = T_End;
    x.subvalue = 0;
    if (x.at_line_start) {
      x.at_line_start = false;
      run_directive_lines(p);
    }
    skip_blanks_and_comments(p);
    while (*x.cursor == '\0' && expansion_active(p)) {
      pop_expansion(p);
      skip_blanks_and_comments(p);
    }
    const bool fromExpansion = expansion_active(p);
    x.token_start = x.cursor;
    std::size_t consumed;
    std::uint16_t accepted = runAutomaton(p, consumed);
    if (!accepted) {
      if (noToken(p)) return x.code = T_End;
      continue;
    }
    const LexAction& action = lex_action(accepted);
    x.code = action.code;
    x.subvalue = action.subvalue;
    x.token_length = static_cast<std::uint16_t>(consumed);
    LexRoutine routine = action.routine;
    if (option_given(p, O_Za) && (x.code == T_MemoryAttribute || x.code == T_Asm || x.code == T_InterruptControl)) {
      x.code = T_Identifier;
      x.subvalue = 0;
      routine = LR_Identifier;
    }
    if (x.code == T_InterruptControl) identifierRoutine(p);
    if (x.subvalue == 0) runRoutine(p, routine);
    if (may_be_macro_name(x.code) && !fromExpansion) {
      std::string name = x.code == T_Identifier ? x.identifier : std::string(x.token_start, x.token_length);
      if (expand_macro_at_identifier(p, name)) continue;
      // The expander may have read on to the next line, over this token's text.
      x.spanning = std::move(name);
      x.token_start = x.spanning.c_str();
    }
    if (x.code != T_ScanAgain) return x.code;
  }
}

void translation_unit(Pass1& p) {
  if (option_given(p, O_LE)) open_list_file(p);
  start_chunk_stores(p);
  p.lex = LexState{};
  p.lex.cursor = next_source_line(p);
  run_directive_lines(p);
  // Until the parser takes them, the tokens are pulled to the end of the source, so that
  // every lexical and preprocessor diagnostic shows.
  while (next_token(p) != T_End) {
    p.lex.shifted[1] = p.lex.shifted[0];
    p.lex.shifted[0] = p.lex.code;
  }
  finish_input(p);
}

void reset_nesting(Pass1& p) { reset_preprocessor(p); }

}  // namespace yelta
