// Facts of whole subtrees, each node summed once. A statement's tree shares the nodes of
// the earlier statements whose values it reads, so in a long block the trees grow as deep
// as the block is long: a pass that walked every statement's whole tree would cost the
// square of the block's length. A pass that keeps a subtree's facts instead (what it
// reads, which statements' records it holds, whether it calls) walks each node once and
// passes by the subtrees that cannot hold what it looks for. The facts hold while the
// trees keep their shape; the statement range of the records also covers what is left
// after records were taken away.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "FlowFacts.h"
#include "SemanticStack.h"

namespace yelta {

// The fact of the subtree below `root`, made by `make(node, left, right)` from the node and
// its operands' facts (null for a missing operand; a node that is no operator has none),
// children first, without recursion. Every fact made on the way stays in `memo`.
template <class Fact, class Make>
const Fact& subtree_fact(std::unordered_map<const OperandNode*, Fact>& memo, OperandNode* root, Make make) {
  if (auto known = memo.find(root); known != memo.end()) return known->second;
  std::vector<std::pair<OperandNode*, bool>> stack{{root, false}};
  while (!stack.empty()) {
    auto [n, expanded] = stack.back();
    stack.pop_back();
    if (!n || memo.count(n)) continue;
    const bool hasOperands = n->node_class == NC_Operator;
    if (!expanded && hasOperands) {
      stack.push_back({n, true});
      stack.push_back({n->right, false});
      stack.push_back({n->left, false});
      continue;
    }
    const Fact* left = hasOperands && n->left ? &memo.at(n->left) : nullptr;
    const Fact* right = hasOperands && n->right ? &memo.at(n->right) : nullptr;
    memo.emplace(n, make(n, left, right));
  }
  return memo.at(root);
}

// The range of statement numbers of a subtree's destination records, whether it calls, and
// the range of its nodes' own statement numbers (the statement that first counted each).
struct SubtreeRecords {
  std::uint16_t first = 0xFFFF, last = 0;
  bool calls = false;
  std::uint16_t firstNumbered = 0xFFFF, lastNumbered = 0;
  bool mayAssignAt(std::uint16_t statement) const { return first <= statement && statement <= last; }
  bool mayBeNumbered(std::uint16_t statement) const { return firstNumbered <= statement && statement <= lastNumbered; }
};

class SubtreeRecordTable {
 public:
  const SubtreeRecords& of(OperandNode* root);
  // Nothing below n (n included) calls or carries a record of the statement: a walk for
  // the statement's records and calls need not enter it.
  bool holds_nothing_of(OperandNode* n, std::uint16_t statement) {
    const SubtreeRecords& f = of(n);
    return !f.calls && !f.mayAssignAt(statement);
  }
  // Every node of the tree that may call or carry the statement's records, children first,
  // each once (a node walk with the mark given): the others do nothing for such a walk.
  template <class Visit>
  void for_each_site(OperandNode* root, std::uint16_t statement, std::uint8_t mark, Visit visit) {
    const auto none = [&](OperandNode* n) { return holds_nothing_of(n, statement); };
    NodeWalk walk(mark);
    walk.begin(root);
    while (OperandNode* n = walk.next_shallow(none))
      if (!none(n)) visit(n);
  }

 private:
  std::unordered_map<const OperandNode*, SubtreeRecords> facts_;
};

// The variables a subtree's leaves read, in ascending order, each once. A set that a node
// adds nothing to is shared with its operand (a long block's trees read few variables).
class SubtreeReads {
 public:
  const std::vector<std::uint16_t>& of(OperandNode* root);

 private:
  std::uint32_t unite(const OperandNode* n, const std::uint32_t* left, const std::uint32_t* right);

  std::unordered_map<const OperandNode*, std::uint32_t> index_;
  std::vector<std::vector<std::uint16_t>> sets_{{}};
  std::vector<std::uint16_t> scratch_;
};

}  // namespace yelta
