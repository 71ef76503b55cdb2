// The rules of the C grammar as the driver runs them: each rule's action (none for a rule
// that only passes its phrase on), its text for the tests, whether it is an error
// production, and the operands its phrase takes from the semantic stack and leaves there.
#pragma once

#include <cstdint>

namespace yelta {

struct Pass1;

struct GrammarRule {
  void (*action)(Pass1&);
  const char* text;
  bool error_production;
  std::uint8_t operands;   // taken: one per expression of the right side
  bool yields_operand;     // left: one when the left side is an expression
};

// Indexed by the rules of the generated tables.
const GrammarRule& grammar_rule(int rule);
int grammar_rule_count();
// The rule being reduced.
const GrammarRule& current_rule(const Pass1& p);
// The operands the rule being reduced takes are popped; one stands for its phrase when it
// is an expression (marked erroneous when asked).
void balance_rule_operands(Pass1& p, bool erroneous = false);

}  // namespace yelta
