// A deterministic automaton over bytes for the compiler's scanners (response-file units,
// C tokens, preprocessor lines). It is built once from the token shapes into a dense
// table, then compressed: bytes that every state treats alike share one class, and a
// step is two table reads (the byte's class, then the state's row). A run takes bytes
// while a transition exists and stops at the first byte without one; it never backs up,
// so the token is whatever the state reached accepts (longest match).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace compiler {

class ByteAutomaton {
 public:
  using State = std::uint16_t;
  static constexpr State kStop = 0;   // no transition
  static constexpr State kStart = 1;  // every run starts here

  // Builder: states are numbered from 1 in the order they are added (state 1 first).
  ByteAutomaton();
  State add_state(std::uint16_t accept = 0);
  void set_accept(State s, std::uint16_t accept);
  void on(State from, unsigned char byte, State to);
  void on_range(State from, unsigned char first, unsigned char last, State to);
  void on_any(State from, std::string_view bytes, State to);
  // Every byte that has no transition from `from` yet goes to `to`.
  void otherwise(State from, State to);
  // Follows (or creates) the chain of states that spells `text` from `from`; the last
  // state gets `accept` unless it already accepts something. Returns the last state.
  State spell(State from, std::string_view text, std::uint16_t accept);
  // Freezes the automaton: computes the byte classes and the compressed rows.
  void compress();

  State step(State s, unsigned char byte) const { return rows_[s * class_count_ + classes_[byte]]; }
  std::uint16_t accept(State s) const { return accept_[s]; }
  State transition(State s, unsigned char byte) const;  // also before compress()
  std::size_t state_count() const { return accept_.size() - 1; }
  std::size_t class_count() const { return class_count_; }

 private:
  std::vector<std::uint16_t> accept_;  // per state; index 0 is the stop state
  std::vector<State> dense_;           // 256 per state while building
  std::uint8_t classes_[256] = {};
  std::vector<State> rows_;            // class_count_ per state
  std::size_t class_count_ = 0;
  bool frozen_ = false;
};

}  // namespace compiler
