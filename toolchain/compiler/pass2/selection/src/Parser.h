// The LR parser of the intermediate file, driven by the tables generated from the
// grammar text (ReaderGrammar.txt). A token is shifted when the top state has a shift for
// it; otherwise the state's reduction runs, so a reduction never waits for a token it does
// not need (a state with nothing but a reduction reduces before the next token is read).
// Every shifted token is kept on a value stack beside its state, and a reduction leaves its
// first symbol's value for its left-hand side, so the reduction routines read the tokens of
// their production and the last token shifted. A test hook sees every reduction that runs a
// routine, with the values of its production.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "ReaderGrammar.h"
#include "Scanner.h"

namespace yorva {

struct Pass2;

constexpr std::size_t kParserStackLimit = 500;

struct Reduction {
  ReductionAction action;
  int argument;
  std::uint16_t rule;
  std::uint32_t line;          // the current line when it ran
  std::vector<Token> values;   // one per symbol of the production
};

using ReductionHook = std::function<void(const Reduction&)>;

struct ParserState {
  std::vector<std::uint16_t> states;
  std::vector<Token> values;
  bool have_token = false;     // the scanner's token is the lookahead
  Token shifted;               // the token last shifted
  std::size_t rule_base = 0;   // where the values of the reduction being run begin
  std::uint16_t rule_length = 0;
  ReductionHook hook;
};

// Parses from the scanner's position to the end of the file, or to the first syntax error.
void parse(Pass2& p);
// The message for the token at which the parser found no action.
void report_syntax_error(Pass2& p);
// While a reduction runs: the value of its i-th symbol (from 1).
const Token& production_value(const Pass2& p, int i);
// The test hook (none: nothing is recorded).
void set_reduction_hook(Pass2& p, ReductionHook hook);

}  // namespace yorva
