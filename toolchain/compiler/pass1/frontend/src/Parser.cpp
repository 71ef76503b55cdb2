/*
 * Drives the LR parse of one source: the loop takes the top state and the lexer's current token,
 * then shifts, reduces, accepts or gives up. The two stacks of ParserState, states and values,
 * grow and shrink together, so an action can read the records of its right side while it is still
 * on the stack. Actions and the lexer end the loop through stop flags, which are tested before the
 * next step. Syntax errors go through one reporter that stays quiet until its flag is cleared, as
 * the shift of a semicolon does.
 */
#include "Parser.h"

#include <array>
#include <string>

#include "Declarations.h"
#include "Diag.h"
#include "Directives.h"
#include "Functions.h"
#include "GrammarRules.h"
#include "Lex.h"
#include "Listout.h"
#include "Pass1.h"
#include "Semantics.h"
#include "compiler/LalrTables.h"

const compiler::LalrTables& c_grammar_tables();

namespace yelta {

#include "CGrammarRules.inc"

namespace {

const compiler::LalrTables& tables() { return c_grammar_tables(); }

constexpr std::size_t kStackLimit = 500;  // the last index a shift may start from

// The states after a declarator that may begin a function definition: those entered by a
// declarator from which "{" can be shifted.
const std::vector<bool>& definitionStates() {
  // Built on the first call and kept, since the tables do not change; a shift then costs one
  // lookup by state number.
  static const std::vector<bool> states = [] {
    const compiler::LalrTables& t = tables();
    std::vector<bool> v(static_cast<std::size_t>(t.states()));
    const int brace = t.symbol_of(T_LeftBrace);
    for (int s = 0; s < t.states(); ++s)
      v[static_cast<std::size_t>(s)] = t.accessing_symbol(s) == kDeclaratorSymbol && t.shift_state(s, brace) != 0;
    return v;
  }();
  return states;
}

// The spelling of a token in a syntax error; null for the tokens named by their text.
const char* spelling(std::uint16_t code) {
  // Indexed by token code, so the order must follow the token numbering. A null entry or a code
  // past the end makes the caller choose its own text.
  static const std::array<const char*, 71> kSpelling = {
      nullptr, ";", nullptr, nullptr, nullptr, "{", "}", "struct", "union", "enum", "...", "case", "default",
      "if", "else", "switch", "while", "do", "for", "goto", "continue", "break", "return", nullptr, nullptr,
      "/*", nullptr, "*", "(", "[", "]", ".", "->", "sizeof", "++", "--", "!", "~", ")", "/", "%", "+", "-",
      "<<", ">>", "<", ">", "<=", ">=", "==", "!=", "&", "^", "|", "&&", "||", ":", "?", "=", nullptr, ",",
      "*/", "\\", "0x", "\"", nullptr, "__asm", nullptr, "__segsize", "__segbase_n", "__segbase_f"};
  return code < kSpelling.size() ? kSpelling[code] : nullptr;
}

// Turns a token's subvalue back into its keyword, for example T_TypeSpecifier with 4 into "int". A
// typedef name has subvalue 12, and report_syntax_error deals with it before it calls this.
const char* keywordOf(std::uint16_t code, std::uint16_t subvalue) {
  static const char* const kStorage[] = {"", "auto", "extern", "static", "register", "typedef"};
  static const char* const kType[] = {"long", "short", "float", "void", "int", "signed", "unsigned", "double", "char"};
  switch (code) {
    case T_StorageClass: return subvalue <= 5 ? kStorage[subvalue] : "";
    case T_TypeSpecifier: return subvalue <= 8 ? kType[subvalue] : nullptr;
    case T_TypeQualifier: return subvalue == 0x100 ? "volatile" : "const";
    case T_MemoryAttribute:
      return subvalue == 4 ? "__near" : subvalue == 8 ? "__far" : subvalue == 16 ? "__huge" : "__noreg";
    case T_InterruptControl: return subvalue == 0 ? "__EI" : "__DI";
    default: return nullptr;
  }
}

// A terminator under the cursor ends the source only when no include file is open above it.
bool atEndOfSource(const Pass1& p) { return *p.lex.cursor == '\0' && p.reader.files.size() <= 1; }

ShiftedToken shiftedToken(Pass1& p) {
  const LexState& x = p.lex;
  ShiftedToken t;
  t.code = x.code;
  t.subvalue = x.subvalue;
  // shifted[0] still holds the token before this one here; shift updates that history only after
  // the record is made.
  t.previous = x.shifted[0];
  t.string_length = x.string_length;
  if (x.code == T_Identifier || x.code == T_TypeSpecifier || x.code == T_String) t.text = x.identifier;
  t.line = current_line(p);
  t.int_value = x.int_value;
  t.double_value = x.double_value;
  t.float_value = x.float_value;
  t.constant_type = x.constant_type;
  t.file = static_cast<std::uint16_t>(p.reader.files.size());
  t.line_start = p.reader.line_start_offset;
  t.symbol = x.code == T_TypeSpecifier && x.subvalue == 12 ? x.typedef_symbol : nullptr;
  return t;
}

void shift(Pass1& p, int target) {
  ParserState& s = p.parser;
  // The start state has index 0, so size minus 1 is the top index: a shift from index 500 still
  // goes through, and one from 501 is fatal.
  if (s.states.size() - 1 > kStackLimit) report_fatal(p, F4001);
  const std::uint16_t t = p.lex.code;
  // Must run before the push, while the declarator's state is still on top. A "=" there begins an
  // initialiser, not a function body.
  if (definitionStates()[static_cast<std::size_t>(s.states.back())] && t != T_Assign) start_function_definition(p);
  // The hook may have stopped the parse; the token is then left unshifted and the main loop sees
  // the flag.
  if (s.stop) return;
  s.values.push_back(shiftedToken(p));
  s.states.push_back(target);
  p.lex.shifted[1] = p.lex.shifted[0];
  p.lex.shifted[0] = t;
  // A syntax error is reported once in each statement or declaration.
  if (t == T_Semicolon) p.diag.syntax_reported = false;
  if (t == T_For) start_for_header(p);  // while the lexer is still on the keyword's line
  flush_pending_asm_statements(p);
  next_token(p);
}

void reduce(Pass1& p, int rule) {
  ParserState& s = p.parser;
  const std::size_t length = static_cast<std::size_t>(tables().rule_length(rule));
  s.rule = rule;
  // With 8 entries and a rule of length 3 the base is 5, and rule_token finds symbols 1 to 3 at 5,
  // 6 and 7.
  s.rule_base = s.states.size() - length;
  // The action comes before the stacks are cut, because it reads the right side through rule_base.
  if (void (*action)(Pass1&) = grammar_rule(rule).action) action(p);
  // The top record passes to the new nonterminal, so last_shifted still gives the last token after
  // a reduction.
  ShiftedToken value = std::move(s.values.back());
  s.states.resize(s.rule_base);
  s.values.resize(s.rule_base);
  // The goto is looked up from the state uncovered by the cut, not from the one the rule ended in.
  s.states.push_back(tables().goto_state(s.states.back(), rule));
  s.values.push_back(std::move(value));
}

// The end of the parse after an error without recovery, or at a stop.
void abandon(Pass1& p) {
  list_rest_of_source(p);
  p.pp.state = 0;
}

}  // namespace

const GrammarRule& grammar_rule(int rule) { return kGrammarRules[rule]; }
int grammar_rule_count() { return static_cast<int>(std::size(kGrammarRules)); }
const GrammarRule& current_rule(const Pass1& p) { return kGrammarRules[p.parser.rule]; }

// Meaningful only inside a rule's action: rule_base is set by reduce, and k is not checked against
// the rule's length.
const ShiftedToken& rule_token(const Pass1& p, std::size_t k) { return p.parser.values[p.parser.rule_base + k - 1]; }

const ShiftedToken& last_shifted(const Pass1& p) { return p.parser.values.back(); }

void stop_parse(Pass1& p) { p.parser.stop = true; }

void parse_translation_unit(Pass1& p) {
  ParserState& s = p.parser;
  s = ParserState{};
  s.started = true;
  s.states.push_back(0);
  // An empty record beside state 0 keeps both stacks equally long from the start.
  s.values.emplace_back();
  const compiler::LalrTables& t = tables();
  next_token(p);
  for (;;) {
    if (s.stop || p.lex.parser_stop) {
      s.stop = p.lex.parser_stop = false;
      return abandon(p);
    }
    const int state = s.states.back();
    const std::uint16_t token = p.lex.code;
    // A result of 0 means that the state cannot shift the token, so no shift can lead to state 0.
    const int target = t.shift_state(state, t.symbol_of(token));
    // The end token is not pushed; being able to shift it is the accept condition.
    if (target && token == T_End) return;  // the translation unit is complete
    if (target) {
      shift(p, target);
      continue;
    }
    if (int rule = t.default_reduction(state)) {
      reduce(p, rule);
      continue;
    }
    // Nothing but the end was read. Without /Za an empty unit passes silently, and in both cases
    // the rest of the source is not listed through abandon.
    if (state == 0 && token == T_End) {
      if (option_given(p, O_Za)) {
        report_error(p, E4009, {"Translation unit is empty"});
        p.diag.syntax_reported = p.diag.syntax_error_seen = true;
      }
      return;
    }
    report_syntax_error(p);
    return abandon(p);
  }
}

void report_missing_paren(Pass1& p) {
  // The flag makes the reporter name "(" whatever the current token is, and keeps the end of the
  // source from becoming the fatal stop.
  p.decl.missing_paren = true;
  report_syntax_error(p);
}

void report_syntax_error(Pass1& p) {
  if (p.diag.syntax_reported) return;
  const LexState& x = p.lex;
  // The end of the input inside a construct is the fatal stop, with its own message.
  if (x.code == T_End && atEndOfSource(p) && !p.decl.missing_paren) report_fatal(p, F2002);
  p.diag.syntax_reported = p.diag.syntax_error_seen = true;
  if (p.decl.missing_paren) {
    p.decl.missing_paren = false;
    return report_error(p, E4009, {"("});
  }
  switch (x.code) {
    case T_End: return report_error(p, E4009, {std::string(1, *x.cursor)});
    case T_Identifier: return report_error(p, E4010, {x.identifier});
    case T_Constant: return report_error(p, E4020);
    case T_String: return report_error(p, E4009, {x.string_buffer});
    case T_CompoundAssign: return report_error(p, E4009, {std::string(x.token_start, x.token_length)});
    case T_TypeSpecifier:
      if (x.subvalue == 12) return report_error(p, E4010, {x.identifier});
      [[fallthrough]];
    case T_StorageClass:
    case T_TypeQualifier:
    case T_MemoryAttribute:
    case T_InterruptControl: return report_error(p, E4010, {keywordOf(x.code, x.subvalue)});
    case T_Asm:
    case T_Segsize:
    case T_SegbaseNear:
    case T_SegbaseFar: return report_error(p, E4010, {spelling(x.code)});
    default: {
      const char* text = spelling(x.code);
      return report_error(p, E4009, {text ? text : ""});
    }
  }
}

}  // namespace yelta
