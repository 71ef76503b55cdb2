// The expression keys that both passes' optimisers compare expressions by: an expression
// is serialised into a canonical byte string and the string is interned; equal strings
// get one expression number (1, 2, ... in order of first appearance). A node's string
// names its operator, its type and its operands, an operand that is itself an operator by
// that operand's expression number, so equal subtrees get equal numbers however deep they
// are and however their nodes are shared. A string longer than kMaxKey bytes gets no key.
//
// The pass gives an access type with its node type and tables:
//   static bool is_operator(const Node*), static Node* left(Node*), static Node* right(Node*),
//   static std::uint8_t op(const Node*), static std::uint8_t base_type(const Node*),
//   static bool keyable(const Node*) (false for a node that must never compare equal to
//     another: a call, a volatile read, a node the pass cannot describe),
//   static void describe(const Node*, KeyBytes&) (bytes that set a node apart beyond its
//     operator, type and operands: a leaf's variable or constant, a value's size).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "compiler/TreeWalk.h"

namespace compiler {

using KeyBytes = std::string;

struct ExpressionKey {
  KeyBytes bytes;
  std::uint16_t number = 0;     // 1 up
  std::uint16_t temporary = 0;  // the variable that holds the value, 0 until one is made
  std::uint16_t interned = 0;   // how often the string was interned (saturating)
};

class ExpressionKeyTable {
 public:
  static constexpr std::size_t kBuckets = 2048;
  static constexpr std::size_t kMaxKey = 32768;

  ExpressionKeyTable() : buckets_(kBuckets, kNone) {}

  // The record of the string, made (with the next number) when it is new; null when the
  // string is too long or the numbers are used up.
  ExpressionKey* intern(const KeyBytes& bytes);
  // 0 when the string was never interned.
  std::uint16_t find(const KeyBytes& bytes) const;
  ExpressionKey& by_number(std::uint16_t number) { return keys_[number - 1]; }
  // How many numbers are given.
  std::uint16_t count() const { return static_cast<std::uint16_t>(keys_.size()); }
  void reset();

 private:
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
  static std::size_t bucket_of(const KeyBytes& bytes);
  std::vector<ExpressionKey> keys_;
  std::vector<std::uint32_t> next_;     // chain link per key
  std::vector<std::uint32_t> buckets_;  // first key per bucket
};

enum KeyByte : std::uint8_t { KB_Leaf = 0, KB_Operator = 1, KB_None = 2 };

// The numbers of a function's trees: each node keyed once, children first, without
// recursion. A node that is not keyable, or that reads one, has number 0.
template <class Node, class Access>
class ExpressionKeyer {
 public:
  explicit ExpressionKeyer(ExpressionKeyTable& table) : table_(table) {}

  // The number of an operator node (interned); 0 for a leaf or an unkeyable node.
  std::uint16_t key_node(Node* n) {
    if (!n || !Access::is_operator(n)) return 0;
    auto known = numbers_.find(n);
    if (known != numbers_.end()) return known->second;
    // Nodes keyed before are not walked again.
    TreeWalk<Node, Access> walk(0x40);
    walk.begin(n);
    auto known_node = [&](Node* m) { return m != n && numbers_.count(m) != 0; };
    while (Node* m = walk.next_shallow(known_node))
      if (!numbers_.count(m)) numbers_[m] = intern_operator(m);
    return numbers_[n];
  }
  // The number of a whole tree: its root's, or for a leaf its leaf key's.
  std::uint16_t key_tree(Node* n) {
    if (!n) return 0;
    if (Access::is_operator(n)) return key_node(n);
    if (!Access::keyable(n)) return 0;
    KeyBytes bytes;
    operand(n, bytes);
    ExpressionKey* k = table_.intern(bytes);
    return k ? k->number : 0;
  }
  // Forgets the numbers of the nodes (after the trees were rewritten); the table stays.
  void forget() { numbers_.clear(); }
  ExpressionKeyTable& table() { return table_; }

 private:
  // A leaf's bytes, or an operator operand's number; false when it has none.
  bool operand(Node* n, KeyBytes& bytes) {
    if (!n) {
      bytes.push_back(static_cast<char>(KB_None));
      return true;
    }
    if (!Access::keyable(n)) return false;
    if (Access::is_operator(n)) {
      const std::uint16_t k = numbers_[n];
      if (!k) return false;
      bytes.push_back(static_cast<char>(KB_Operator));
      bytes.push_back(static_cast<char>(k & 0xFF));
      bytes.push_back(static_cast<char>(k >> 8));
      return true;
    }
    bytes.push_back(static_cast<char>(KB_Leaf));
    bytes.push_back(static_cast<char>(Access::base_type(n)));
    described(n, bytes);
    return true;
  }
  // The pass's own bytes, behind their length, so that no two descriptions run together.
  void described(Node* n, KeyBytes& bytes) {
    scratch_.clear();
    Access::describe(n, scratch_);
    bytes.push_back(static_cast<char>(scratch_.size() & 0xFF));
    bytes.push_back(static_cast<char>((scratch_.size() >> 8) & 0xFF));
    bytes += scratch_;
  }
  std::uint16_t intern_operator(Node* n) {
    if (!Access::keyable(n)) return 0;
    KeyBytes bytes;
    bytes.push_back(static_cast<char>(Access::op(n)));
    bytes.push_back(static_cast<char>(Access::base_type(n)));
    described(n, bytes);
    if (!operand(Access::left(n), bytes) || !operand(Access::right(n), bytes)) return 0;
    ExpressionKey* k = table_.intern(bytes);
    return k ? k->number : 0;
  }

  ExpressionKeyTable& table_;
  std::unordered_map<Node*, std::uint16_t> numbers_;
  KeyBytes scratch_;
};

}  // namespace compiler
