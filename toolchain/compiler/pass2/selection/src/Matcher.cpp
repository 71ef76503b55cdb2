#include "Matcher.h"

#include "Diag.h"
#include "MatcherGrammar.h"
#include "Pass2.h"

namespace yorva {

namespace {

constexpr std::size_t kGrowth = 512;
constexpr std::uint32_t kStackLimit = 65535;

bool ends_instruction(std::uint16_t token) { return token == 0 || token == 11 || token == 12 || token == 21; }

void read_token(Pass2& p, MatcherState& m, const MatcherDriver& driver) {
  m.lookahead = OperandDescriptor{};
  m.token = 0;
  driver.next_token(p, m);
  if (m.token >= kMatcherTokens) internal_error_exit(p);
}

void shift(Pass2& p, MatcherState& m, const MatcherDriver& driver, std::uint8_t target) {
  m.shifted = m.lookahead;
  m.shifts[push_slot(p, m.shifts, m.shift_count)] = m.shifted;
  m.states[push_slot(p, m.states, m.state_count)] = target;
  read_token(p, m, driver);
}

void reduce(Pass2& p, MatcherState& m, const MatcherDriver& driver, unsigned rule) {
  driver.reduce(p, rule);
  const MatcherRule& r = kMatcherRules_[rule];
  const unsigned pops = r.length - 1u;
  // The start state stays below every reduction.
  if (pops + 2 > m.state_count) internal_error_exit(p);
  m.state_count = static_cast<std::uint16_t>(m.state_count - pops);
  const std::uint8_t target = kMatcherGotos[m.states[m.state_count - 2]][r.lhs];
  if (!target) internal_error_exit(p);
  m.states[m.state_count - 1] = target;
}

}  // namespace

template <typename T>
std::uint16_t push_slot(Pass2& p, std::vector<T>& stack, std::uint16_t& count) {
  if (count >= kStackLimit) internal_error_exit(p);
  if (count >= stack.size()) stack.resize(stack.size() + kGrowth);
  return count++;
}

template std::uint16_t push_slot(Pass2&, std::vector<OperandDescriptor>&, std::uint16_t&);
template std::uint16_t push_slot(Pass2&, std::vector<std::uint8_t>&, std::uint16_t&);

void run_matcher(Pass2& p, MatcherState& m, const MatcherDriver& driver) {
  m.state_count = 0;
  m.states[push_slot(p, m.states, m.state_count)] = 0;
  m.shift_count = 0;
  read_token(p, m, driver);
  for (;;) {
    const std::uint8_t s = m.states[m.state_count - 1];
    const MatcherStateRow& row = kMatcherStateRows[s];
    const std::uint8_t target = m.token ? kMatcherShifts[s][m.token] : 0;
    if (target) {
      shift(p, m, driver, target);
      continue;
    }
    switch (row.mode) {
      case MM_Accept:
        if (m.token) internal_error_exit(p);
        return;
      case MM_Reduce:
      case MM_ShiftFirst:
        reduce(p, m, driver, row.rule);
        break;
      case MM_Fallback:
        if (!ends_instruction(m.token)) internal_error_exit(p);
        reduce(p, m, driver, row.rule);
        break;
      default:
        internal_error_exit(p);
    }
  }
}

}  // namespace yorva
