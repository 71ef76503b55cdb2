// The pragma line: a scanner over the directive line (identifiers offered to the macro
// expander first, keywords found without regard to case) and a shift-reduce driver over
// the tables generated from PragmaGrammar.y. The driver places the separators itself: a
// blank stands for one between arguments, or, under /PF, only a comma does; every warning
// of a malformed line is chosen from what the state would have accepted.
#include "PragmaParser.h"

#include <cctype>
#include <cstring>

#include "Diag.h"
#include "Directives.h"
#include "Expand.h"
#include "IfExpr.h"
#include "Lex.h"
#include "LexAutomaton.h"
#include "LexConstants.h"
#include "LexStrings.h"
#include "Options.h"
#include "Pass1.h"
#include "compiler/LalrTables.h"

const compiler::LalrTables& pragma_grammar_tables();
int pragma_grammar_token(int code);

namespace yelta {

namespace {

struct KeywordRow {
  const char* word;
  std::uint8_t code;
};

// By pragma index, from 1.
constexpr KeywordRow kKeywords[] = {
    {"", PT_Other},
    {"Interrupt", PT_KwVector},        {"Absolute", PT_KwAbsolute},       {"Stacksize", PT_KwNumber},
    {"Opt_on", PT_KwNone},             {"Opt_off", PT_KwNone},            {"Checkstack_on", PT_KwNone},
    {"Checkstack_off", PT_KwNone},     {"Inline", PT_KwNames},            {"Asm", PT_KwNone},
    {"Endasm", PT_KwNone},             {"Inlinedepth", PT_KwNumber},      {"Inlinerecursionon", PT_KwNone},
    {"Inlinerecursionoff", PT_KwNone}, {"Romwin", PT_KwRange},            {"Nvdata", PT_KwNames},
    {"Swi", PT_KwVector},              {"Near", PT_KwNone},               {"Far", PT_KwNone},
    {"Noromwin", PT_KwNone},           {"Fastfloat", PT_KwNone},          {"Segcode", PT_KwSegment},
    {"Segintr", PT_KwSegment},         {"Segnoinit", PT_KwDataseg},       {"Seginit", PT_KwDataseg},
    {"Segconst", PT_KwDataseg},        {"Segnvdata", PT_KwDataseg},       {"Optimization", PT_KwOptim},
    {"Segdef", PT_KwSegdef},
};

constexpr std::size_t kStateLimit = 64;

}  // namespace

bool same_word_ignoring_case(const std::string& a, const char* b) {
  std::size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

namespace {

PragmaToken wordToken(const std::string& name) {
  PragmaToken t{PT_Ident, 0, 0, name};
  if (name == "__near" || name == "__far") {
    t.code = PT_MemAttr;
    t.index = name == "__near" ? 1 : 0;
    return t;
  }
  for (std::size_t i = 1; i < std::size(kKeywords); ++i)
    if (same_word_ignoring_case(name, kKeywords[i].word)) {
      t.code = kKeywords[i].code;
      t.index = static_cast<std::uint8_t>(i);
    }
  return t;
}

PragmaToken numberToken(Pass1& p, LexRoutine routine, const char* start) {
  const char*& cur = p.lex.cursor;
  ConstantValue c;
  switch (routine) {
    case LR_Decimal: c = lex_decimal_or_octal(p, start, cur, false); break;
    case LR_Octal: c = lex_decimal_or_octal(p, start, cur, true); break;
    case LR_BadOctal: c = lex_bad_octal(p, start, cur); break;
    default: c = lex_hex(p, start, cur); break;
  }
  return {PT_Number, 0, c.value, std::string(start, cur)};
}

// A string literal: up to the closing quote on this line, cut to the identifier length.
PragmaToken stringToken(Pass1& p) {
  const char*& cur = p.lex.cursor;
  const char* start = ++cur;
  while (*cur && *cur != '"' && *cur != '\n') ++cur;
  if (*cur != '"') return {PT_Other, 0, 0, std::string(start - 1, cur)};
  std::string text(start, cur);
  ++cur;
  const auto limit = static_cast<std::size_t>(p.options.identifier_length);
  if (text.size() > limit) {
    text.resize(limit);
    report_warning(p, W3000, {text});
  }
  return {PT_String, 0, 0, text};
}

// Bytes that start no pragma token at all.
bool startsNoToken(unsigned char c) { return c == '(' || c == ')' || c < 0x20 || c >= 0x7F; }

}  // namespace

const char* pragma_keyword(int index) {
  return index > 0 && index < static_cast<int>(std::size(kKeywords)) ? kKeywords[index].word : "";
}

PragmaToken scan_pragma_token(Pass1& p) {
  LexState& x = p.lex;
  for (;;) {
    skip_expression_blanks(p);
    if (*x.cursor == '\n' || *x.cursor == '\0') return {};
    const bool fromExpansion = expansion_active(p);
    const char* start = x.cursor;
    const unsigned char c = static_cast<unsigned char>(*start);
    if (c == '"') return stringToken(p);
    if (c == ':' || c == ',') {
      ++x.cursor;
      return {static_cast<std::uint8_t>(c == ':' ? PT_Colon : PT_Comma), 0, 0, std::string(1, static_cast<char>(c))};
    }
    const compiler::ByteAutomaton& a = lex_automaton(false);
    compiler::ByteAutomaton::State s = compiler::ByteAutomaton::kStart;
    while (auto next = a.step(s, static_cast<unsigned char>(*x.cursor))) {
      s = next;
      ++x.cursor;
    }
    const LexAction& action = lex_action(a.accept(s));
    switch (action.routine) {
      case LR_Identifier:
      case LR_Keyword: {
        std::string name = truncated_name(p, std::string(start, x.cursor));
        if (!fromExpansion && expand_macro_at_identifier(p, name)) continue;
        return wordToken(name);
      }
      case LR_Decimal:
      case LR_Octal:
      case LR_BadOctal:
      case LR_Hex: return numberToken(p, action.routine, start);
      case LR_CommentOpen: skip_block_comment(p); continue;
      case LR_LineComment: skip_line_comment(p); continue;
      default: break;
    }
    if (x.cursor == start) ++x.cursor;
    if (x.cursor == start + 1 && startsNoToken(c)) {
      report_error(p, E3007, {std::string(1, static_cast<char>(c))});
      continue;
    }
    return {PT_Other, 0, 0, std::string(start, x.cursor)};
  }
}

namespace {

class PragmaParser {
 public:
  PragmaParser(Pass1& p, PragmaLine& line) : p_(p), t_(pragma_grammar_tables()), line_(line) {}
  bool run();

 private:
  int symbol(std::uint8_t code) const { return t_.symbol_of(pragma_grammar_token(code)); }
  bool canShift(int state, std::uint8_t code) const { return t_.shift_state(state, symbol(code)) != 0; }
  // Whether the token would be shifted (after any reductions) from this stack.
  bool wouldTake(std::vector<int> states, std::uint8_t code) const;
  bool reject(WarningMessage row, MessageArgs args = {});
  bool commaWarning(int state);
  bool unexpected(int state, const PragmaToken& token);
  void push(int state);

  Pass1& p_;
  const compiler::LalrTables& t_;
  PragmaLine& line_;
  std::vector<int> states_{0};
};

bool PragmaParser::wouldTake(std::vector<int> states, std::uint8_t code) const {
  const int sym = symbol(code);
  for (int guard = 0; guard < 256; ++guard) {
    const int state = states.back();
    if (state == t_.final_state) return code == PT_End;
    const int act = t_.needs_lookahead(state) ? t_.action(state, sym) : -t_.default_reduction(state);
    if (act > 0) return true;
    if (act == 0) return false;
    states.resize(states.size() - static_cast<std::size_t>(t_.rule_length(-act)));
    states.push_back(t_.goto_state(states.back(), -act));
  }
  return false;
}

bool PragmaParser::reject(WarningMessage row, MessageArgs args) {
  report_warning(p_, row, args);
  return false;
}

// A comma where the state wanted something else: the warning names what it wanted.
bool PragmaParser::commaWarning(int state) {
  if (canShift(state, PT_Sep)) state = t_.shift_state(state, symbol(PT_Sep));
  const bool name = canShift(state, PT_Ident), number = canShift(state, PT_Number), text = canShift(state, PT_String);
  if (text && !number && t_.accessing_symbol(states_.size() >= 2 ? states_[states_.size() - 2] : 0) == symbol(PT_String))
    return reject(W8077);
  if (text || canShift(state, PT_MemAttr)) return reject(W8058);
  if (number && t_.accessing_symbol(states_.back()) == symbol(PT_Colon)) return reject(W8059);
  if (name && number) return reject(W8030);
  if (name) return reject(W8033);
  if (number) return reject(W8034);
  return reject(W8025);
}

bool PragmaParser::unexpected(int state, const PragmaToken& token) {
  if (token.code == PT_Comma) return commaWarning(state);
  if (token.code != PT_End && wouldTake(states_, PT_End))
    return reject(W8017, {std::string(pragma_keyword(line_.keyword.index))});
  const bool name = canShift(state, PT_Ident), number = canShift(state, PT_Number);
  if (number && !name && !canShift(state, PT_String))
    return token.code == PT_End ? reject(W8023) : reject(W8024, {token.text});
  if (name && !number) return token.code == PT_End ? reject(W8027) : reject(W8028, {token.text});
  return reject(W8025);
}

void PragmaParser::push(int state) {
  // The grammar nests nothing: no line can fill the stack.
  if (states_.size() >= kStateLimit) internal_error(p_);
  states_.push_back(state);
}

bool PragmaParser::run() {
  const bool pf = option_given(p_, O_PF);
  PragmaToken token = line_.keyword;
  bool haveToken = true;
  for (;;) {
    const int state = states_.back();
    if (state == t_.final_state) return true;
    if (!t_.needs_lookahead(state)) {
      const int rule = t_.default_reduction(state);
      states_.resize(states_.size() - static_cast<std::size_t>(t_.rule_length(rule)));
      push(t_.goto_state(states_.back(), rule));
      continue;
    }
    if (!haveToken) {
      token = scan_pragma_token(p_);
      haveToken = true;
    }
    // The keyword and its first argument are parted by blanks in either style.
    const bool commas = pf && states_.size() > 2;
    if (const int afterSep = t_.shift_state(state, symbol(PT_Sep)); afterSep && token.code != PT_End) {
      if (commas && token.code != PT_Comma) {
        if (!wouldTake({afterSep}, token.code) && wouldTake(states_, PT_End))
          return reject(W8017, {std::string(pragma_keyword(line_.keyword.index))});
        return reject(W8006);
      }
      if (!commas && token.code != PT_Comma && (wouldTake({afterSep}, token.code) || !wouldTake(states_, PT_End))) {
        push(afterSep);
        continue;
      }
      if (commas) {
        push(afterSep);
        haveToken = false;
        continue;
      }
    }
    const int act = t_.action(state, symbol(token.code));
    if (act > 0) {
      if (token.code != PT_Comma && token.code != PT_End && !(token.code >= PT_KwVector && states_.size() == 1))
        line_.args.push_back(token);
      push(act);
      haveToken = false;
    } else if (act < 0) {
      states_.resize(states_.size() - static_cast<std::size_t>(t_.rule_length(-act)));
      push(t_.goto_state(states_.back(), -act));
    } else {
      return unexpected(state, token);
    }
  }
}

}  // namespace

bool parse_pragma_line(Pass1& p, PragmaLine& line) {
  PragmaParser parser(p, line);
  const bool accepted = parser.run();
  leave_expansions(p);
  return accepted;
}

}  // namespace yelta
