#include "compiler/ByteAutomaton.h"

#include <cassert>
#include <map>

namespace compiler {

ByteAutomaton::ByteAutomaton() {
  accept_.push_back(0);
  dense_.assign(256, kStop);
}

ByteAutomaton::State ByteAutomaton::add_state(std::uint16_t accept) {
  assert(!frozen_);
  accept_.push_back(accept);
  dense_.resize(dense_.size() + 256, kStop);
  return static_cast<State>(accept_.size() - 1);
}

void ByteAutomaton::set_accept(State s, std::uint16_t accept) { accept_[s] = accept; }

void ByteAutomaton::on(State from, unsigned char byte, State to) {
  assert(!frozen_);
  dense_[from * 256 + byte] = to;
}

void ByteAutomaton::on_range(State from, unsigned char first, unsigned char last, State to) {
  for (unsigned c = first; c <= last; ++c) on(from, static_cast<unsigned char>(c), to);
}

void ByteAutomaton::on_any(State from, std::string_view bytes, State to) {
  for (char c : bytes) on(from, static_cast<unsigned char>(c), to);
}

void ByteAutomaton::otherwise(State from, State to) {
  for (unsigned c = 0; c < 256; ++c)
    if (dense_[from * 256 + c] == kStop) dense_[from * 256 + c] = to;
}

ByteAutomaton::State ByteAutomaton::spell(State from, std::string_view text, std::uint16_t accept) {
  State s = from;
  for (char ch : text) {
    unsigned char c = static_cast<unsigned char>(ch);
    State next = dense_[s * 256 + c];
    if (next == kStop) {
      next = add_state();
      on(s, c, next);
    }
    s = next;
  }
  if (accept_[s] == 0) accept_[s] = accept;
  return s;
}

ByteAutomaton::State ByteAutomaton::transition(State s, unsigned char byte) const {
  return frozen_ ? step(s, byte) : dense_[s * 256 + byte];
}

void ByteAutomaton::compress() {
  assert(!frozen_);
  const std::size_t states = accept_.size();
  // Two bytes share a class when every state sends them to the same place.
  std::map<std::vector<State>, std::uint8_t> seen;
  std::vector<unsigned> representative;
  for (unsigned c = 0; c < 256; ++c) {
    std::vector<State> column(states);
    for (std::size_t s = 0; s < states; ++s) column[s] = dense_[s * 256 + c];
    auto [it, fresh] = seen.emplace(std::move(column), static_cast<std::uint8_t>(seen.size()));
    if (fresh) representative.push_back(c);
    classes_[c] = it->second;
  }
  class_count_ = representative.size();
  rows_.assign(states * class_count_, kStop);
  for (std::size_t s = 0; s < states; ++s)
    for (std::size_t k = 0; k < class_count_; ++k) rows_[s * class_count_ + k] = dense_[s * 256 + representative[k]];
  dense_.clear();
  dense_.shrink_to_fit();
  frozen_ = true;
}

}  // namespace compiler
