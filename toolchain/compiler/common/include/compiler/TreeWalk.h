// The children-first walk over the operator nodes of an expression tree that both passes'
// optimisers share. It keeps an explicit stack, so a deep tree never recurses, and marks
// every node it returns, so a node shared by several parents comes once per walk; the
// marks are cleared when the walk ends. A walk nested in another uses another mark bit.
// The pass gives its node type and a small access type:
//   static Node* left(Node*), static Node* right(Node*), static bool is_operator(const Node*),
//   static std::uint8_t& marks(Node*).
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace compiler {

template <class Node, class Access>
class TreeWalk {
 public:
  explicit TreeWalk(std::uint8_t mark = 1) : mark_(mark) {}
  ~TreeWalk() { clear_marks(); }
  TreeWalk(const TreeWalk&) = delete;
  TreeWalk& operator=(const TreeWalk&) = delete;

  // A null root walks nothing.
  void begin(Node* root) {
    clear_marks();
    stack_.clear();
    if (root) stack_.push_back(root);
  }
  Node* next() { return advance(nullptr); }
  // As next, but the nodes that `stops` accepts are returned without their children.
  template <class Stops>
  Node* next_shallow(Stops stops) {
    return advance(stops);
  }
  void clear_marks() {
    for (Node* n : visited_) Access::marks(n) = static_cast<std::uint8_t>(Access::marks(n) & ~mark_);
    visited_.clear();
  }

 private:
  bool pending(Node* n) const { return n && Access::is_operator(n) && !(Access::marks(n) & mark_); }

  template <class Stops>
  Node* advance(Stops stops) {
    while (!stack_.empty()) {
      Node* n = stack_.back();
      stack_.pop_back();
      if (Access::marks(n) & mark_) continue;
      bool leaf_like = !Access::is_operator(n);
      if constexpr (!std::is_same_v<Stops, std::nullptr_t>) leaf_like = leaf_like || stops(n);
      if (!leaf_like && (pending(Access::left(n)) || pending(Access::right(n)))) {
        stack_.push_back(n);
        if (pending(Access::right(n))) stack_.push_back(Access::right(n));
        if (pending(Access::left(n))) stack_.push_back(Access::left(n));
        continue;
      }
      if (!Access::is_operator(n)) continue;
      Access::marks(n) = static_cast<std::uint8_t>(Access::marks(n) | mark_);
      visited_.push_back(n);
      return n;
    }
    clear_marks();
    return nullptr;
  }

  std::uint8_t mark_;
  std::vector<Node*> stack_;
  std::vector<Node*> visited_;
};

}  // namespace compiler
