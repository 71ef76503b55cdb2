// The instruction matcher: the LR automaton of MatcherGrammar.txt run over the tokens of
// one instruction tree. A state that can shift the token shifts; a state that cannot
// reduces by its rule, and the rule's action selects code. The stacks grow by 512 entries
// and stay allocated from one instruction to the next; an index that would reach 65535,
// a token that no state takes and a reduction where none is due are faults of the pass.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "OperandDescriptors.h"

namespace yorva {

struct Pass2;

struct MatcherState {
  std::vector<std::uint8_t> states;
  std::uint16_t state_count = 0;             // the top state is states[state_count - 1]
  std::vector<OperandDescriptor> shifts;     // one descriptor per shifted token
  std::uint16_t shift_count = 0;
  OperandDescriptor shifted{};               // the descriptor last shifted
  OperandDescriptor lookahead{};
  std::uint16_t token = 0;                   // 0: the end of the instruction
};

// What the automaton calls: the producer sets the lookahead token and descriptor (the
// descriptor arrives reset); reduce runs rule n's action.
struct MatcherDriver {
  std::function<void(Pass2&, MatcherState&)> next_token;
  std::function<void(Pass2&, unsigned rule)> reduce;
};

// Parses one instruction from its first token to its end.
void run_matcher(Pass2& p, MatcherState& m, const MatcherDriver& driver);

// Makes room for one more entry on a stack of `count` entries, growing its storage by 512
// entries when full, and returns the new entry's index (the old count, now raised by one).
template <typename T>
std::uint16_t push_slot(Pass2& p, std::vector<T>& stack, std::uint16_t& count);

}  // namespace yorva
