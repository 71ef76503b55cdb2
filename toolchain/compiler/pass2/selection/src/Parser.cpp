#include "Parser.h"

#include <array>
#include <memory>

#include "AssemblyFile.h"
#include "Diag.h"
#include "LineInput.h"
#include "Operations.h"
#include "Pass2.h"

namespace yorva {

namespace {

// The generated lists as dense tables: per state and token the action (0 none, a shift
// to state n as n + 1, a reduction by rule r as -(r + 1)), per state and nonterminal the
// next state plus one.
struct DenseTables {
  std::vector<std::int16_t> action;
  std::vector<std::uint16_t> next;
  std::array<bool, kGrammarStates> reduces_at_once{};

  DenseTables() : action(kGrammarStates * kGrammarTokens, 0), next(kGrammarStates * kGrammarNonterminals, 0) {
    std::array<bool, kGrammarStates> reads{};
    for (int i = 0; i < kShiftEntryCount; ++i) {
      const ShiftEntry& e = kShiftEntries[i];
      action[e.state * kGrammarTokens + e.token] = static_cast<std::int16_t>(e.target + 1);
      reads[e.state] = true;
    }
    for (int i = 0; i < kReduceEntryCount; ++i) {
      const ReduceEntry& e = kReduceEntries[i];
      action[e.state * kGrammarTokens + e.token] = static_cast<std::int16_t>(-(e.rule + 1));
      reads[e.state] = true;
    }
    for (int i = 0; i < kGotoEntryCount; ++i) {
      const GotoEntry& e = kGotoEntries[i];
      next[e.state * kGrammarNonterminals + e.nonterminal] = static_cast<std::uint16_t>(e.target + 1);
    }
    for (int s = 0; s < kGrammarStates; ++s) reduces_at_once[s] = !reads[s] && kDefaultReductions[s] != kNoRule;
  }
};

const DenseTables& tables() {
  static const DenseTables t;
  return t;
}

void push(Pass2& p, std::uint16_t state, const Token& value) {
  if (p.parser.states.size() >= kParserStackLimit) report_fatal(p, F4001);
  p.parser.states.push_back(state);
  p.parser.values.push_back(value);
}

void shift(Pass2& p, std::uint16_t state) {
  ParserState& ps = p.parser;
  Token& t = p.scanner.token;
  t.line = p.diag.line;
  t.line_offset = p.input.line_offset;
  ps.shifted = t;
  p.diag.token_line = t.line;
  note_shift(p);
  ps.have_token = false;
  push(p, state, t);
}

void reduce(Pass2& p, std::uint16_t rule) {
  ParserState& ps = p.parser;
  const GrammarRule& r = kGrammarRules_[rule];
  const std::size_t base = ps.values.size() - r.length;
  if (r.action != RA_None) {
    if (ps.hook) ps.hook({static_cast<ReductionAction>(r.action), r.argument, rule, p.diag.line,
                          std::vector<Token>(ps.values.begin() + static_cast<std::ptrdiff_t>(base), ps.values.end())});
    ps.rule_base = base;
    ps.rule_length = r.length;
    kReductionRoutines[r.action](p, r.argument);
  }
  Token value = r.length ? ps.values[base] : Token{};
  ps.states.resize(base);
  ps.values.resize(base);
  const std::uint16_t next = tables().next[ps.states.back() * kGrammarNonterminals + r.lhs];
  push(p, static_cast<std::uint16_t>(next - 1), value);
}

}  // namespace

void parse(Pass2& p) {
  ParserState& ps = p.parser;
  const DenseTables& t = tables();
  ps.states.clear();
  ps.values.clear();
  ps.have_token = false;
  push(p, 0, Token{});
  for (;;) {
    const std::uint16_t state = ps.states.back();
    if (!t.reduces_at_once[state] && !ps.have_token) {
      next_reader_token(p);
      ps.have_token = true;
    }
    if (ps.have_token) {
      const std::uint16_t code = p.scanner.token.code;
      // The end of the file after a whole unit, or before any of it.
      if (code == TC_End && (state == kFinalState || state == 0)) return;
      const std::int16_t a = code < kGrammarTokens ? t.action[state * kGrammarTokens + code] : 0;
      if (a > 0) {
        shift(p, static_cast<std::uint16_t>(a - 1));
        continue;
      }
      if (a < 0) {
        reduce(p, static_cast<std::uint16_t>(-a - 1));
        continue;
      }
    }
    if (kDefaultReductions[state] != kNoRule) {
      reduce(p, kDefaultReductions[state]);
      continue;
    }
    report_syntax_error(p);
    return;
  }
}

void report_syntax_error(Pass2& p) {
  if (p.diag.end_of_file_flag) return;
  const Token& t = p.scanner.token;
  if (t.code == TC_End) {
    if (current_line(p)[0] == '\0') report_fatal(p, F2002);
    p.diag.end_of_file_flag = true;
    report_error(p, E4009, {*p.scanner.position ? std::string(1, *p.scanner.position) : std::string()});
    return;
  }
  p.diag.end_of_file_flag = true;
  switch (t.code) {
    case TC_Identifier:
    case TC_OperandName:
    case TC_ClassPrefix:
    case TC_AccessPrefix: return report_error(p, E4010, {t.text});
    case TC_Decimal:
    case TC_Hexadecimal:
    case TC_Octal:
    case TC_Binary:
    case TC_Float: return report_error(p, E4020);
    case TC_Mnemonic: return report_error(p, E4010, {mnemonic_name(t.sub_code)});
    case TC_AsmKeyword: return report_error(p, E4010, {"stasm"});
    default: {
      const char* name = t.code < kGrammarTokens ? kTokenTexts[t.code] : nullptr;
      return report_error(p, E4009, {name ? std::string(name) : std::string(p.scanner.raw)});
    }
  }
}

const Token& production_value(const Pass2& p, int i) { return p.parser.values[p.parser.rule_base + i - 1]; }

void set_reduction_hook(Pass2& p, ReductionHook hook) { p.parser.hook = std::move(hook); }

}  // namespace yorva
