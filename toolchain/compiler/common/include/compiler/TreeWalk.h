// The children-first walks over an expression tree that both passes' optimisers share.
// They keep an explicit stack, so a deep tree never recurses, and mark every node they
// return, so a node shared by several parents comes once per walk; the marks are cleared
// when the walk ends. A walk nested in another uses another mark bit. The pass gives its
// node type and a small access type:
//   static Node* left(Node*), static Node* right(Node*), static bool is_operator(const Node*),
//   static bool is_constant(const Node*), static std::uint8_t& marks(Node*).
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace compiler {

// What a walk returns: operator nodes, every node, or every node but constants.
enum class WalkYield { Operators, Nodes, NonConstants };

template <class Node, class Access, WalkYield Yield = WalkYield::Operators>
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
  bool marked(Node* n) const { return Access::marks(n) & mark_; }
  // A child still to be walked before its parent.
  bool pending(Node* n) const {
    if (!n || marked(n)) return false;
    return Yield != WalkYield::Operators || Access::is_operator(n);
  }
  bool yields(const Node* n) const {
    switch (Yield) {
      case WalkYield::Operators: return Access::is_operator(n);
      case WalkYield::NonConstants: return !Access::is_constant(n);
      default: return true;
    }
  }

  template <class Stops>
  Node* advance(Stops stops) {
    while (!stack_.empty()) {
      Node* n = stack_.back();
      stack_.pop_back();
      if (marked(n)) continue;
      bool childless = !Access::is_operator(n);
      if constexpr (!std::is_same_v<Stops, std::nullptr_t>) childless = childless || stops(n);
      if (!childless && (pending(Access::left(n)) || pending(Access::right(n)))) {
        stack_.push_back(n);
        if (pending(Access::right(n))) stack_.push_back(Access::right(n));
        if (pending(Access::left(n))) stack_.push_back(Access::left(n));
        continue;
      }
      Access::marks(n) = static_cast<std::uint8_t>(Access::marks(n) | mark_);
      visited_.push_back(n);
      if (yields(n)) return n;
    }
    clear_marks();
    return nullptr;
  }

  std::uint8_t mark_;
  std::vector<Node*> stack_;
  std::vector<Node*> visited_;
};

// The unmarked walk of the leaves below a root that `wanted` picks: a shared leaf comes
// once per occurrence. Returns the sum of what `visit` returns.
template <class Node, class Access, class Wanted, class Visit>
unsigned for_each_leaf(Node* root, Wanted wanted, Visit visit) {
  unsigned sum = 0;
  std::vector<Node*> stack;
  if (root) stack.push_back(root);
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    if (Access::is_operator(n)) {
      if (Access::right(n)) stack.push_back(Access::right(n));
      if (Access::left(n)) stack.push_back(Access::left(n));
    } else if (wanted(n)) {
      sum += visit(n);
    }
  }
  return sum;
}

}  // namespace compiler
