// The parser of a translation unit: an LR driver over the tables generated from the C
// grammar (CGrammar.y). It shifts the token whenever the state can shift it; otherwise it
// reduces by the state's one rule without looking at the token, and runs that rule's
// action. So an error production (a phrase cut short) is reduced exactly when its phrase
// cannot go on, and its action reports the syntax error and recovers. A state that can
// neither shift nor reduce ends the parse after the report.
//
// Beside each state the stack keeps the record of the token shifted into it (empty for a
// nonterminal), which the actions read. Two hooks run before a shift: the start of a
// function definition (in the state after a declarator that may begin one, unless the
// token is "="), and the assembler statements that #asm blocks collected.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace yelta {

struct Pass1;
struct SymbolRecord;

// What the lexer said of a token when it was shifted.
struct ShiftedToken {
  std::uint16_t code = 0;
  std::uint16_t subvalue = 0;
  std::uint16_t previous = 0;        // the token shifted before this one
  std::int16_t string_length = 0;
  std::string text;                  // an identifier, a typedef name, a string literal's bytes
  std::uint16_t line = 0;
  std::uint32_t int_value = 0;
  double double_value = 0;
  float float_value = 0;
  std::uint16_t constant_type = 0;
  std::uint16_t file = 0;            // the number of the file it came from
  std::uint32_t line_start = 0;      // where its line begins in that file
  SymbolRecord* symbol = nullptr;    // the record of a typedef name
};

struct ParserState {
  std::vector<int> states;
  std::vector<ShiftedToken> values;  // beside the states
  std::size_t rule_base = 0;         // where the right side being reduced begins
  int rule = 0;                      // the rule being reduced
  bool stop = false;                 // an action ended the parse of the source
  bool started = false;              // the parser ran for this source
};

// Runs the parser over the rest of the source (after its leading directive lines).
void parse_translation_unit(Pass1& p);
// The record of the k-th symbol (from 1) of the right side being reduced.
const ShiftedToken& rule_token(const Pass1& p, std::size_t k);
// The record of the token shifted last.
const ShiftedToken& last_shifted(const Pass1& p);
// Reports the syntax error at the current token, once until the reported flag is cleared.
void report_syntax_error(Pass1& p);
// The same, naming a missing "(".
void report_missing_paren(Pass1& p);
// Ends the parse of the source after the current action.
void stop_parse(Pass1& p);

}  // namespace yelta
